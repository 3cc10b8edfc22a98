// Finding objects by name, tag and component type: the answers follow every change of
// the scene, in creation order, and a look-up allocates no more than its answer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

// Allocations counted while a test asks for it (the whole program's operator new).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every plain form is replaced together (the aligned ones are left to the runtime, which
// pairs them itself): memory must come and go through the same allocator.
namespace {
void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// (GCC sees only the free of what it thinks came from new, not the malloc above.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Marker : Component {};
struct Beacon : Marker {};  // found as a marker too
struct Other : Component {};

template <class F>
long AllocationsOf(F&& f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* o : objects) out.push_back(o->name());
    return out;
}

template <class T>
std::vector<std::string> NamesOfType(Scene& s, bool includeInactive = false) {
    std::vector<std::string> out;
    for (T* t : s.FindObjectsOfType<T>(includeInactive)) out.push_back(t->gameObject().name());
    return out;
}

using List = std::vector<std::string>;

TEST(SceneIndex, AnswersFollowNamesTagsActivityComponentsAndDestructionInCreationOrder) {
    TestWorld w;
    Scene& s = w.scene;
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b");
    GameObject& c = s.CreateObject("c", &b.transform());
    a.SetTag("Rock");
    c.SetTag("Rock");
    a.AddComponent<Marker>();
    c.AddComponent<Beacon>();
    EXPECT_EQ(NamesOfType<Marker>(s), (List{"a", "c"}));  // the first look-up reads the scene
    // Added after the first look-up, to an older object: still in creation order.
    b.AddComponent<Marker>();
    GameObject& d = s.CreateObject("d");
    d.AddComponent<Beacon>();
    d.SetTag("Rock");
    EXPECT_EQ(NamesOfType<Marker>(s), (List{"a", "b", "c", "d"}));
    EXPECT_EQ(NamesOfType<Beacon>(s), (List{"c", "d"}));
    EXPECT_EQ(NamesOfType<Other>(s), List{});
    EXPECT_EQ(Names(s.FindGameObjectsWithTag("Rock")), (List{"a", "c", "d"}));

    // Renamed, retagged, switched off (with its child), a component removed.
    a.SetName("z");
    c.SetTag("Ice");
    b.SetActive(false);
    s.Destroy(d.GetComponent<Beacon>());
    EXPECT_EQ(s.Find("a"), nullptr);
    EXPECT_EQ(s.Find("z"), &a);
    EXPECT_EQ(s.Find("c"), nullptr);
    EXPECT_EQ(Names(s.FindGameObjectsWithTag("Rock")), (List{"z", "d"}));
    EXPECT_EQ(s.FindWithTag("Ice"), nullptr);
    EXPECT_EQ(NamesOfType<Marker>(s), (List{"z"}));
    EXPECT_EQ(NamesOfType<Marker>(s, true), (List{"z", "b", "c"}));
    c.SetTag("Rock");  // back in its old place
    b.SetActive(true);
    EXPECT_EQ(Names(s.FindGameObjectsWithTag("Rock")), (List{"z", "c", "d"}));
    EXPECT_EQ(s.FindWithTag("Rock"), &a);

    // Destroyed: gone at once from the answers, and from the lists when the frame ends.
    s.Destroy(&b);
    EXPECT_EQ(Names(s.FindGameObjectsWithTag("Rock")), (List{"z", "d"}));
    w.Step();
    GameObject& e = s.CreateObject("c");
    e.AddComponent<Marker>();
    e.SetTag("Rock");
    EXPECT_EQ(s.Find("c"), &e);
    EXPECT_EQ(NamesOfType<Marker>(s), (List{"z", "c"}));
    EXPECT_EQ(Names(s.FindGameObjectsWithTag("Rock")), (List{"z", "d", "c"}));
    std::vector<GameObject*> seen;
    s.ForEachNamed("c", [&](GameObject& o) { seen.push_back(&o); });
    EXPECT_EQ(seen, std::vector<GameObject*>{&e});
}

TEST(SceneIndex, ALookUpAmongAThousandObjectsAllocatesOnlyItsAnswer) {
    TestWorld w;
    Scene& s = w.scene;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = s.CreateObject("thing" + std::to_string(i % 10));
        o.AddComponent<Other>();
        if (i % 5 == 0) {
            o.AddComponent<Marker>();
            o.SetTag("Rock");
        }
    }
    w.Step();
    size_t found = 0;
    EXPECT_EQ(s.FindObjectsOfType<Marker>().size(), 200u);  // the first look-up reads the scene
    // A vector of 200 grows about eight times; one allocation per object would be 200.
    EXPECT_LE(AllocationsOf([&] { found = s.FindObjectsOfType<Marker>().size(); }), 10);
    EXPECT_EQ(found, 200u);
    EXPECT_LE(AllocationsOf([&] { found = s.FindGameObjectsWithTag("Rock").size(); }), 10);
    EXPECT_EQ(found, 200u);
    found = 0;
    EXPECT_EQ(AllocationsOf([&] {
                  s.ForEachOfType<Marker>([&](Marker&) { ++found; });
                  s.ForEachWithTag("Rock", [&](GameObject&) { ++found; });
                  s.ForEachNamed("thing3", [&](GameObject&) { ++found; });
                  found += s.Find("thing9") != nullptr;
                  found += s.FindObjectOfType<Marker>() != nullptr;
                  found += s.AnyWithTag("Rock");
              }),
              0);
    EXPECT_EQ(found, 200u + 200u + 100u + 3u);
}

}  // namespace
