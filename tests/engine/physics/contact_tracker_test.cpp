#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_records.h"
#include "support/test_world.h"

namespace sw::physics_detail {
namespace {

// Triggers a car enters in one sub-step are reported in the order they came into the world
// (their proxies' numbers), not in the order their collision objects lie in memory: the game
// reacts to each entry in turn, so one race must not play out differently in another build.
// Here the objects lie in memory in the opposite order to the one they came in.
TEST(ContactTracker, EntriesOfOneStepFollowTheOrderObjectsCameIn) {
    test::TestWorld world;
    world.load([](Scene&) {});
    constexpr int kGates = 6;
    std::array<btCollisionObject, kGates + 1> objects;
    std::array<btBroadphaseProxy, kGates + 1> proxies{};
    std::array<Entry, kGates + 1> entries;
    std::vector<SceneObject*> owners;
    btSphereShape shape(0.5f);
    for (int i = 0; i <= kGates; ++i) {
        owners.push_back(world.scene().create(i < kGates ? "Gate" + std::to_string(i) : std::string("Car")));
        proxies[i].m_uniqueId = 100 - i;  // the last in memory came in first
        objects[i].setBroadphaseHandle(&proxies[i]);
        objects[i].setCollisionShape(&shape);
        entries[i] = Entry{owners.back(), nullptr, nullptr, i < kGates};
        objects[i].setUserPointer(&entries[i]);
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    for (int i = 0; i < kGates; ++i) {
        // Half the manifolds name the car first, as Bullet may.
        btPersistentManifold* m = i % 2 == 0 ? dispatcher.getNewManifold(&objects[i], &objects[kGates])
                                             : dispatcher.getNewManifold(&objects[kGates], &objects[i]);
        m->addManifoldPoint(btManifoldPoint({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, -0.01f));
    }
    ContactTracker tracker;
    tracker.scan(dispatcher);
    const auto reported = tracker.takeTriggerEntries();
    ASSERT_EQ(reported.size(), static_cast<std::size_t>(kGates));
    for (int k = 0; k < kGates; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(reported[static_cast<std::size_t>(k)].first,
                  owners[static_cast<std::size_t>(kGates - 1 - k)]);
        EXPECT_EQ(reported[static_cast<std::size_t>(k)].second, owners[kGates]);
    }
    // Still inside on the next sub-step: no entry again.
    tracker.scan(dispatcher);
    EXPECT_TRUE(tracker.takeTriggerEntries().empty());
    for (int i = 0; i <= kGates; ++i)
        objects[i].setBroadphaseHandle(nullptr);
}

}  // namespace
}  // namespace sw::physics_detail
