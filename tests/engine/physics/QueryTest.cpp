// The overlap-circle query: what it reports and what it leaves out.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

using namespace engine;
using physics_support::PhysicsTest;

namespace {

// Three colliders of different kinds, built anew for each test. The members are public because the
// case table takes pointers to them through Overlap's name, which a derived test class may not do
// with protected members.
class Overlap : public PhysicsTest {
public:
    void SetUp() override {
        // The order of creation matters: the test of the full list expects the results in this
        // order.
        rock = &Ball("rock", {0, 0}, 0.5f);                // dynamic
        wall = &Box("wall", {3, 0}, {0.5f, 0.5f}, false);  // static polygon
        gem = &Ball("gem", {0, 3}, 0.5f, false);
        gem->GetComponent<Collider2D>()->SetTrigger(true);
    }
    GameObject *rock = nullptr, *wall = nullptr, *gem = nullptr;
};

TEST_F(Overlap, FindsWhatTheCircleTouches) {
    struct Case {
        Vector2 center;
        float radius;
        QueryTriggers triggers;
        // A pointer to member rather than an object, so a row names the fixture's field and the
        // object is looked up in the running test.
        GameObject* Overlap::*expected;  // null member: nothing
    };
    const Case cases[] = {
        {{0.9f, 0}, 0.5f, QueryTriggers::Include, &Overlap::rock},      // 0.9 apart, radii add to 1
        {{1.1f, 0}, 0.5f, QueryTriggers::Include, nullptr},             // a gap of 0.1
        {{2.45f, 0.2f}, 0.1f, QueryTriggers::Include, &Overlap::wall},  // inside the square's edge
        {{2.3f, 0.7f}, 0.1f, QueryTriggers::Include, nullptr},          // off its corner
        {{0, 3.4f}, 0.2f, QueryTriggers::Include, &Overlap::gem},
        {{0, 3.4f}, 0.2f, QueryTriggers::Ignore, nullptr},
        {{0, 0}, 0, QueryTriggers::Include, &Overlap::rock},  // a point
        {{0, 0}, -1, QueryTriggers::Include, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.center.x << "," << c.center.y << " r " << c.radius);
        Collider2D* hit = World().OverlapCircle(c.center, c.radius, c.triggers);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr);
        } else {
            // ASSERT leaves the test on a miss, so the next line cannot dereference null.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(&hit->gameObject(), this->*c.expected);
        }
    }
}

TEST_F(Overlap, AllReportsEveryColliderOldestFirst) {
    // Oldest first is not nearest first: the wall's corner is 1.41 away and the rock's edge 1.62,
    // yet the rock leads.
    auto all = Physics2D::OverlapCircleAll({1.5f, 1.5f}, 2.2f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->gameObject(), rock);
    EXPECT_EQ(&all[1]->gameObject(), wall);
    EXPECT_EQ(&all[2]->gameObject(), gem);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 1.5f}, 2.2f, QueryTriggers::Ignore).size(), 2u);
    // The single query gives the oldest of the hits, the same one that heads the list.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 1.5f}, 2.2f), rock->GetComponent<Collider2D>());
}

TEST_F(Overlap, LeavesOutDisabledAndDestroyedColliders) {
    // An asteroid checks its spot with its own collider switched off.
    rock->GetComponent<Collider2D>()->SetEnabled(false);
    // No step runs in this test, so each change has to show in the very next query.
    EXPECT_EQ(World().OverlapCircle({0, 0}, 0.2f), nullptr);
    rock->GetComponent<Collider2D>()->SetEnabled(true);
    EXPECT_NE(World().OverlapCircle({0, 0}, 0.2f), nullptr);

    w.scene.Destroy(wall);  // still there until the frame ends
    // The wall's object still exists here, but a query must already skip what is waiting to be
    // destroyed.
    EXPECT_EQ(World().OverlapCircle({3, 0}, 0.2f), nullptr);
    rock->SetActive(false);
    EXPECT_EQ(World().OverlapCircle({0, 0}, 0.2f), nullptr);
}

TEST_F(Overlap, SeesTransformsMovedThisFrame) {
    wall->transform().SetPosition({5, 0});
    rock->transform().SetPosition({-2, 0});
    // No step has run since the moves, so the query itself has to work from the current
    // transforms, both for a bare collider and for one with a body.
    EXPECT_EQ(World().OverlapCircle({3, 0}, 0.2f), nullptr);
    EXPECT_EQ(&World().OverlapCircle({5, 0}, 0.2f)->gameObject(), wall);
    EXPECT_EQ(&World().OverlapCircle({-2, 0}, 0.2f)->gameObject(), rock);
}

TEST_F(Overlap, NoWorldNoHits) {
    testing_support::TestWorld empty;
    // The fixture's own world has the rock at this very spot, so an empty answer also shows that
    // the static calls do not look there while `empty` exists.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 10), nullptr);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 10).empty());
}

}  // namespace
