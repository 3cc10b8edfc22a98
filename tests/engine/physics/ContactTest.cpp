// Contact callbacks: what arrives, on which objects, in which step, and what game code
// may do inside them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision2D.h"

using namespace engine;
using physics_support::PhysicsTest;

namespace {

struct Entry {
    int step;
    std::string who, what, other;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.step << " " << e.who << " " << e.what << " " << e.other << "}";
}

// Notes every contact callback; `onEnter` lets a test act inside one.
struct ContactLog : Component {
    std::vector<Entry>* log = nullptr;
    const int* step = nullptr;
    std::string tagName;  // tells two logs on one object apart
    std::function<void(ContactLog&, const Collision2D&)> onEnter;
    std::function<void(ContactLog&, Collider2D&)> onTrigger;
    std::function<void(ContactLog&, const Collision2D&)> onStay;
    Collision2D lastEnter;

    std::string Who() const { return tagName.empty() ? name() : name() + "/" + tagName; }
    // The step counter ticks after the physics module, so this step is the next count.
    int Now() const { return *step + 1; }
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastEnter = c;
        log->push_back({Now(), Who(), "enter", c.gameObject->name()});
        if (onEnter) onEnter(*this, c);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        EXPECT_GE(c.contactCount, 1);
        log->push_back({Now(), Who(), "stay", c.gameObject->name()});
        if (onStay) onStay(*this, c);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        log->push_back({Now(), Who(), "trigger", other.gameObject().name()});
        if (onTrigger) onTrigger(*this, other);
    }
};

// Pushes its body along x every fixed step, so a contact lasts.
struct Pusher : Component {
    float force = 0;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddForce({force, 0});
    }
};

class Contacts : public PhysicsTest {
protected:
    ContactLog& Log(GameObject& o, const std::string& tag = {}) {
        auto& l = o.AddComponent<ContactLog>();
        l.log = &log;
        l.step = &counter.steps;
        l.tagName = tag;
        return l;
    }
    std::vector<Entry> Of(const std::string& who) const {
        std::vector<Entry> out;
        for (auto& e : log)
            if (e.who == who) out.push_back(e);
        return out;
    }
    std::vector<Entry> log;
};

TEST_F(Contacts, EnterOnTheFirstStepThenStayOncePerStepOnBothSides) {
    GameObject& ball = Ball("ball", {0, 0}, 0.25f);
    GameObject& wall = Box("wall", {1, 0}, {0.25f, 1}, false);
    Body(ball).SetVelocity({10, 0});
    ball.AddComponent<Pusher>().force = 20;
    Log(ball);
    Log(wall);
    StepPhysics(10);

    auto b = Of("ball"), wl = Of("wall");
    ASSERT_GE(b.size(), 3u);
    int first = b[0].step;
    EXPECT_EQ(b[0], (Entry{first, "ball", "enter", "wall"}));
    EXPECT_EQ(wl[0], (Entry{first, "wall", "enter", "ball"}));
    // One stay per later step, none on the step of the enter.
    ASSERT_EQ(b.size(), static_cast<size_t>(10 - first + 1));
    ASSERT_EQ(wl.size(), b.size());
    for (size_t i = 1; i < b.size(); ++i) {
        EXPECT_EQ(b[i], (Entry{first + static_cast<int>(i), "ball", "stay", "wall"}));
        EXPECT_EQ(wl[i], (Entry{first + static_cast<int>(i), "wall", "stay", "ball"}));
    }
}

TEST_F(Contacts, CollisionTellsEachSideAboutTheOther) {
    GameObject& ball = Ball("ball", {0, 0}, 0.25f);
    GameObject& wall = Box("wall", {1, 0}, {0.25f, 1}, false);
    Body(ball).SetVelocity({10, 0});
    ContactLog& bl = Log(ball);
    ContactLog& wlog = Log(wall);
    StepPhysics(10);

    const Collision2D& seenByBall = bl.lastEnter;
    EXPECT_EQ(seenByBall.gameObject, &wall);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);  // the wall is a bare collider
    EXPECT_EQ(seenByBall.collider, wall.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.otherCollider, ball.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.otherRigidbody, &Body(ball));
    ASSERT_GE(seenByBall.contactCount, 1);
    EXPECT_NEAR(seenByBall.GetContact(0).point.x, 0.75f, 0.02f);  // on the wall's face
    EXPECT_NEAR(seenByBall.GetContact(0).normal.x, -1, 1e-4f);    // from the wall toward the ball
    EXPECT_NEAR(seenByBall.relativeVelocity.x, -10, 1e-3f);       // the wall's minus the ball's, at impact

    const Collision2D& seenByWall = wlog.lastEnter;
    EXPECT_EQ(seenByWall.gameObject, &ball);
    EXPECT_EQ(seenByWall.rigidbody, &Body(ball));
    EXPECT_NEAR(seenByWall.GetContact(0).normal.x, 1, 1e-4f);
    EXPECT_NEAR(seenByWall.relativeVelocity.x, 10, 1e-3f);
    EXPECT_EQ(seenByWall.GetContact(5).point, Vector2(0, 0));  // out of range reads empty
}

TEST_F(Contacts, TriggerEnterArrivesOnceOnBothAndDoesNotBlock) {
    GameObject& ball = Ball("ball", {0, 0}, 0.1f);
    GameObject& gem = Ball("gem", {1, 0}, 0.2f, false);
    gem.GetComponent<Collider2D>()->SetTrigger(true);
    Body(ball).SetVelocity({10, 0});
    Log(ball);
    Log(gem);
    StepPhysics(12);  // through and past the gem

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].step, log[1].step);
    EXPECT_EQ(Of("ball"), (std::vector<Entry>{{log[0].step, "ball", "trigger", "gem"}}));
    EXPECT_EQ(Of("gem"), (std::vector<Entry>{{log[0].step, "gem", "trigger", "ball"}}));
    EXPECT_GT(ball.transform().position().x, 1.5f);
    EXPECT_NEAR(Body(ball).velocity().x, 10, 1e-4f);
}

TEST_F(Contacts, ColliderOnAChildAlsoTellsTheBodysObject) {
    GameObject& rig = w.scene.CreateObject("rig");
    rig.AddComponent<Rigidbody2D>();
    GameObject& shield = w.scene.CreateObject("shield", &rig.transform());
    shield.transform().SetLocalPosition({0.5f, 0, 0});
    shield.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    GameObject& wall = Box("wall", {2, 0}, {0.25f, 1}, false);
    Body(rig).SetVelocity({10, 0});
    Log(rig);
    Log(shield);
    Log(wall);
    StepPhysics(10);

    EXPECT_EQ(shield.GetComponent<Collider2D>()->attachedRigidbody(), &Body(rig));
    ASSERT_FALSE(Of("shield").empty());
    ASSERT_FALSE(Of("rig").empty());
    EXPECT_EQ(Of("shield")[0].what, "enter");
    EXPECT_EQ(Of("rig")[0].what, "enter");
    // The wall sees the body's object as the other side.
    EXPECT_EQ(Of("wall")[0].other, "rig");
    EXPECT_NEAR(rig.transform().position().x, 2 - 0.25f - 0.25f - 0.5f, 0.02f);  // stopped by the child's shape
}

TEST_F(Contacts, ObjectDestroyedInItsOwnCallbackHearsNothingMore) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    Box("left", {0.6f, 0}, {0.25f, 1}, false);  // two walls hit in the same step
    Box("right", {0.6f, 0}, {0.25f, 1}, false);
    GameObject& probe = Ball("probe", {0, 3}, 0.25f);  // far away, untouched
    Body(rock).SetVelocity({20, 0});
    ContactLog& first = Log(rock, "first");
    Log(rock, "second");
    first.onEnter = [](ContactLog& self, const Collision2D&) { self.scene().Destroy(&self.gameObject()); };
    Log(*w.scene.Find("left"));
    Log(*w.scene.Find("right"));
    Ref<GameObject> gone = &rock;
    StepPhysics(6);

    auto heard = Of("rock/first");
    ASSERT_EQ(heard.size(), 1u);  // the second wall's enter and every stay were skipped
    EXPECT_TRUE(Of("rock/second").empty());
    // Both walls heard the rock: the contact happened.
    ASSERT_EQ(Of("left").size(), 1u);
    ASSERT_EQ(Of("right").size(), 1u);
    EXPECT_FALSE(gone);
    StepPhysics(3);
    EXPECT_EQ(Of("left").size(), 1u);
    EXPECT_EQ(probe.transform().position(), Vector3(0, 3, 0));
}

TEST_F(Contacts, BodyMadeStaticInACallbackStopsAfterTheDispatch) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    GameObject& ice = Ball("ice", {1, 0}, 0.25f);
    Body(rock).SetVelocity({10, 0});
    ContactLog& l = Log(ice);
    l.onEnter = [](ContactLog& self, const Collision2D& c) {
        Rigidbody2D* own = self.GetComponent<Rigidbody2D>();
        own->SetBodyType(RigidbodyType2D::Static);
        own->AddForce({1000, 0});  // ignored: it is static now
        c.rigidbody->AddForce({-500, 0});
    };
    StepPhysics(4);
    ASSERT_EQ(Of("ice").size(), 1u);
    EXPECT_EQ(Body(ice).bodyType(), RigidbodyType2D::Static);
    Vector3 at = ice.transform().position();
    StepPhysics(20);
    EXPECT_EQ(ice.transform().position(), at);
    EXPECT_EQ(Body(ice).velocity(), Vector2(0, 0));
    EXPECT_LT(Body(rock).velocity().x, 0);  // the push after the dispatch sent it back
}

TEST_F(Contacts, ColliderDisabledInACallbackLeavesItsContacts) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    GameObject& ice = Box("ice", {1, 0}, {0.25f, 0.25f}, false);
    Body(rock).SetVelocity({10, 0});
    ContactLog& l = Log(ice);
    l.onEnter = [](ContactLog& self, const Collision2D&) { self.GetComponent<Collider2D>()->SetEnabled(false); };
    Log(rock);
    StepPhysics(4);
    ASSERT_EQ(Of("ice").size(), 1u);
    EXPECT_FALSE(ice.GetComponent<Collider2D>()->isSimulated());

    // The hit stopped the rock; sent on, it passes where the ice was, with no stays.
    Body(rock).SetVelocity({10, 0});
    StepPhysics(12);
    EXPECT_EQ(Of("rock").size(), 1u);
    EXPECT_EQ(Of("ice").size(), 1u);
    EXPECT_GT(rock.transform().position().x, 1.5f);

    // Enabled again, it collides again.
    ice.GetComponent<Collider2D>()->SetEnabled(true);
    Body(rock).SetVelocity({-10, 0});
    StepPhysics(12);
    EXPECT_EQ(Of("rock").size(), 2u);
    EXPECT_NEAR(rock.transform().position().x, 1.5f, 0.02f);
}

TEST_F(Contacts, BodiesCreatedInACallbackJoinAfterIt) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    GameObject& ice = Ball("ice", {1, 0}, 0.25f, false);
    Body(rock).SetVelocity({10, 0});
    GameObject* chip = nullptr;
    ContactLog& l = Log(ice);
    l.onEnter = [&](ContactLog& self, const Collision2D& c) {
        Scene::BuildScope build(self.scene());
        chip = &self.scene().CreateObject("chip");
        chip->transform().SetPosition(c.GetContact(0).point + Vector2(0, 2));
        auto& rb = chip->AddComponent<Rigidbody2D>();
        chip->AddComponent<CircleCollider2D>().SetRadius(0.05f);
        rb.AddForce({0, 400});
    };
    StepPhysics(6);
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->GetComponent<Collider2D>()->isSimulated());
    EXPECT_GT(chip->transform().position().y, 2.05f);
    EXPECT_GT(Body(*chip).velocity().y, 1);
}

// Grows the ice a little every step, as the cold does.
struct Freezer : Component {
    void FixedUpdate() override {
        float s = transform().localScale().x + 0.002f;
        transform().SetLocalScale({s, s, 1});
    }
};

TEST_F(Contacts, ReshapingWhileTouchingGoesOnRatherThanBeginsAgain) {
    // A chip pressed on the ice while the ice grows, with a pickup inside it.
    GameObject& ice = Box("ice", {0, 0}, {0.5f, 0.5f});
    Body(ice).SetKinematic(true);
    GameObject& chip = Ball("chip", {-0.75f, 0}, 0.2f);
    chip.AddComponent<Pusher>().force = 30;
    GameObject& gem = Ball("gem", {0.3f, 0}, 0.1f);  // inside the ice, a trigger
    gem.GetComponent<Collider2D>()->SetTrigger(true);
    ice.AddComponent<Freezer>();
    Log(ice);
    Log(chip);
    StepPhysics(15);

    auto heard = Of("chip");
    ASSERT_GE(heard.size(), 10u);
    EXPECT_EQ(heard[0].what, "enter");
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i].what, "stay") << i;
    int triggers = 0;
    for (auto& e : Of("ice")) triggers += e.what == "trigger";
    EXPECT_EQ(triggers, 1);
    EXPECT_GT(ice.transform().localScale().x, 1.02f);
    EXPECT_LT(chip.transform().position().x, -0.7f - 0.01f);  // the growing face pushed it
}

TEST_F(Contacts, ChangesInsideCallbacksWaitUntilEveryContactOfTheStepIsTold) {
    // A row pressed against a wall: three stays every step. The first one heard makes
    // every body static, which in Box2D would drop the contacts the others still need.
    std::vector<GameObject*> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(&Box("box" + std::to_string(i), {0.5f * static_cast<float>(i), 0}, {0.24f, 0.24f}));
        Log(*row.back());
    }
    row[0]->AddComponent<Pusher>().force = 50;
    Box("wall", {1.5f, 0}, {0.24f, 1}, false);
    StepPhysics(5);
    ASSERT_EQ(log.back().what, "stay");
    int before = static_cast<int>(log.size());
    bool done = false;
    for (GameObject* o : row)
        o->GetComponent<ContactLog>()->onStay = [&](ContactLog&, const Collision2D&) {
            if (done) return;
            done = true;
            for (GameObject* b : row) {
                Body(*b).SetBodyType(RigidbodyType2D::Static);
                b->GetComponent<Collider2D>()->SetBounciness(1);
            }
        };
    StepPhysics();
    // Every pair still heard its stay, with its points: both sides of the two pairs of
    // boxes, and the last box against the (unlogged) wall.
    int stays = 0;
    for (size_t i = static_cast<size_t>(before); i < log.size(); ++i) stays += log[i].what == "stay";
    EXPECT_EQ(stays, 5);
    for (GameObject* o : row) EXPECT_EQ(Body(*o).bodyType(), RigidbodyType2D::Static);
    Vector3 at = row[0]->transform().position();
    StepPhysics(3);
    EXPECT_EQ(row[0]->transform().position(), at);
}

}  // namespace
