/*
 * Checks how parent and child transforms combine: world values worked out through a chain,
 * placement kept or reset on reparenting, activity taken from the parent, and sibling order. Each
 * test builds a small hierarchy in its own TestWorld, sets local values and compares the world
 * values read back. Angles are in degrees, counter-clockwise in the x-y plane.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesGoThroughARotatedAndScaledChain) {
    TestWorld w;
    auto& root = w.scene.CreateObject("root");
    root.transform().SetLocalPosition({10, 0, 1});
    root.transform().SetLocalRotation(90);
    root.transform().SetLocalScale({2, 3, 1});
    auto& mid = w.scene.CreateObject("mid", &root.transform());
    mid.transform().SetLocalPosition({1, 1, 0});
    mid.transform().SetLocalRotation(-90);
    auto& leaf = w.scene.CreateObject("leaf", &mid.transform());
    leaf.transform().SetLocalPosition({1, 0, 2});

    // mid: scale (2,3) then rotate 90: (1,1) -> (2,3) -> (-3,2), plus (10,0).
    ExpectNear(mid.transform().position(), {7, 2, 1});
    // leaf: (1,0) in mid -> rotate -90 -> (0,-1), plus (1,1) -> (1,0) in root -> scale (2,0)
    // -> rotate 90 -> (0,2), plus (10,0).
    ExpectNear(leaf.transform().position(), {10, 2, 3});
    EXPECT_NEAR(leaf.transform().rotation(), 0, 1e-4f);
    // The plain product of the local scales is expected: mid's turn of -90 does not swap 2 and 3,
    // although a step along leaf's x axis really covers 3 world units.
    ExpectNear(leaf.transform().lossyScale(), {2, 3, 1});

    // Setting a world position lands there and round-trips through the chain.
    leaf.transform().SetPosition({5, -4, 0});
    ExpectNear(leaf.transform().position(), {5, -4, 0});
    ExpectNear(mid.transform().InverseTransformPoint(mid.transform().TransformPoint({0.5f, 0.25f, 0})),
               {0.5f, 0.25f, 0});
    leaf.transform().SetRotation(30);
    EXPECT_NEAR(leaf.transform().rotation(), 30, 1e-4f);
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPlacement) {
    TestWorld w;
    auto& a = w.scene.CreateObject("a");
    a.transform().SetLocalPosition({5, 5, 0});
    a.transform().SetLocalRotation(45);
    a.transform().SetLocalScale({2, 2, 1});
    auto& b = w.scene.CreateObject("b");
    b.transform().SetLocalPosition({1, 2, 0});
    b.transform().SetLocalRotation(10);

    // With true, the local values are worked out anew to undo a's: rotation 10 - 45 = -35, scale 1
    // / 2 = 0.5.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 0});
    EXPECT_NEAR(b.transform().rotation(), 10, 1e-4f);
    ExpectNear(b.transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(a.transform().childCount(), 1);

    auto& c = w.scene.CreateObject("c");
    c.transform().SetLocalPosition({1, 0, 0});
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().localPosition(), {1, 0, 0});
    // With false, the local (1,0) is read under a: scaled to (2,0), turned 45 to
    // (1.41421,1.41421), plus (5,5).
    ExpectNear(c.transform().position(), {5 + 1.41421f, 5 + 1.41421f, 0});

    // Moving a child under its own descendant is refused.
    a.transform().SetParent(&c.transform());
    // c is a's child by now, so accepting it as a's parent would close a loop.
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    TestWorld w;
    auto& p = w.scene.CreateObject("p");
    p.SetActive(false);
    auto& c = w.scene.CreateObject("c");
    c.transform().SetParent(&p.transform());
    // Its own flag stays on; only the state combined with the parent's goes off.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    TestWorld w;
    auto& p = w.scene.CreateObject("p");
    auto& a = w.scene.CreateObject("a", &p.transform());
    auto& b = w.scene.CreateObject("b", &p.transform());
    a.transform().SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

}  // namespace
