#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "support/test_world.h"

namespace sw {
namespace {

// Writes down every trigger entry its object is told about, as "name/tag" of the other object.
class EntryLog : public Behaviour {
  public:
    std::vector<std::string> entries;
    [[nodiscard]] const char* typeName() const override { return "EntryLog"; }

  private:
    void onTriggerEnter(SceneObject& other) override { entries.push_back(other.name() + "/" + other.tag()); }
};

SceneObject* staticBox(Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                       bool trigger = false) {
    SceneObject* o = scene.create(name);
    o->transform().setPosition(position);
    o->add<Collider>(Collider::Box{size}, trigger);
    return o;
}

SceneObject* ball(Scene& scene, const std::string& name, glm::vec3 position, float radius = 0.5f) {
    SceneObject* o = scene.create(name);
    o->transform().setPosition(position);
    o->add<Collider>(Collider::Sphere{radius});
    o->add<RigidBody>(2.0f);
    return o;
}

TEST(Physics, TriggerEntersOncePerEntryOnBothObjectsWithTheOthersTag) {
    test::TestWorld world(0.02f);
    SceneObject* gate = nullptr;
    SceneObject* mover = nullptr;
    world.load([&](Scene& s) {
        sw::PhysicsWorld::of(s).setGravity(glm::vec3(0.0f));
        gate = staticBox(s, "Gate", {0, 0, 0}, {1, 4, 4}, true);
        gate->setTag("Finish");
        gate->add<EntryLog>();
        mover = ball(s, "Car", {-5, 0, 0});
        mover->setTag("Player");
        mover->add<EntryLog>();
    });
    auto* body = mover->get<RigidBody>();
    world.frames(1);
    body->setVelocity({10, 0, 0});
    world.advance(1.0f);  // through the gate: inside for several steps, one entry
    EXPECT_GT(mover->transform().position().x, 2.0f);
    EXPECT_EQ(gate->get<EntryLog>()->entries, std::vector<std::string>{"Car/Player"});
    EXPECT_EQ(mover->get<EntryLog>()->entries, std::vector<std::string>{"Gate/Finish"});

    body->setVelocity({-10, 0, 0});  // back through: a second entry
    world.advance(1.0f);
    EXPECT_EQ(gate->get<EntryLog>()->entries.size(), 2u);
    EXPECT_EQ(mover->get<EntryLog>()->entries.size(), 2u);

    // Resting inside a trigger that is switched off and on again counts as entering again.
    body->place({0, 0, 0}, glm::quat(1, 0, 0, 0));
    body->setVelocity({0, 0, 0});
    world.frames(3);
    ASSERT_EQ(gate->get<EntryLog>()->entries.size(), 3u);
    gate->setActive(false);
    world.frames(3);
    gate->setActive(true);
    world.frames(3);
    EXPECT_EQ(gate->get<EntryLog>()->entries.size(), 4u);
}

TEST(Physics, RayCastsRespectLayerMasksTriggersAndTheIgnoredBody) {
    test::TestWorld world(0.02f);
    SceneObject* near2 = nullptr;
    SceneObject* trigger = nullptr;
    SceneObject* mid5 = nullptr;
    SceneObject* far0 = nullptr;
    SceneObject* body = nullptr;
    world.load([&](Scene& s) {
        sw::PhysicsWorld::of(s).setGravity(glm::vec3(0.0f));
        body = ball(s, "Self", {0, 0, 1});
        trigger = staticBox(s, "Zone", {0, 0, 3}, {2, 2, 0.2f}, true);
        near2 = staticBox(s, "Glass", {0, 0, 5}, {2, 2, 0.2f});
        near2->setLayer(PhysicsWorld::kIgnoreRaycastLayer);
        mid5 = staticBox(s, "Wall", {0, 0, 10}, {2, 2, 0.2f});
        mid5->setLayer(5);
        far0 = staticBox(s, "Hill", {0, 0, 20}, {2, 2, 0.2f});
    });
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    const RigidBody* self = body->get<RigidBody>();
    struct Case {
        const char* what;
        PhysicsWorld::RayQuery query;
        float reach;
        SceneObject* expected;
        float distance;
    };
    const Case cases[] = {
        {"default mask: the own body is hit first", {}, 100, body, 0.5f},
        {"ignoring the own body, triggers and layer 2 are passed",
         {PhysicsWorld::kDefaultRaycastLayers, self},
         100,
         mid5,
         9.9f},
        {"all layers reach the layer-2 wall", {PhysicsWorld::kAllLayers, self}, 100, near2, 4.9f},
        {"triggers only when asked", {PhysicsWorld::kAllLayers, self, true}, 100, trigger, 2.9f},
        {"layer 0 only skips layer 5", {PhysicsWorld::layerBit(0), self}, 100, far0, 19.9f},
        {"nothing within reach", {PhysicsWorld::kDefaultRaycastLayers, self}, 9.0f, nullptr, 0},
        {"empty mask hits nothing", {0u, nullptr}, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics.rayCast({0, 0, 0}, {0, 0, 1}, c.reach, c.query);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->body != nullptr, c.expected == body);
    }

    // Rays that are not numbers, or have no direction, hit nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.rayCast({nan, 0, 0}, {0, 0, 1}, 100).has_value());
    EXPECT_FALSE(physics.rayCast({0, 0, 0}, {0, 0, 0}, 100).has_value());
    EXPECT_FALSE(physics.rayCast({0, 0, 0}, {0, 0, 1}, nan).has_value());

    // A static collider moved by game code is found at its new place after the next step; an
    // inactive one is not found at all.
    far0->transform().setPosition({0, 0, 30});
    mid5->setActive(false);
    world.frames(2);
    const auto moved =
        physics.rayCast({0, 0, 0}, {0, 0, 1}, 100, {PhysicsWorld::kDefaultRaycastLayers, self});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->object, far0);
    EXPECT_NEAR(moved->distance, 29.9f, 1e-3f);
}

// Statics are looked at again only after a change that may have moved or switched them: every
// kind of change, on the object or above it, has to be seen.
TEST(Physics, StaticCollidersFollowEveryChangeOfThemOrTheirAncestors) {
    test::TestWorld world(0.02f);
    SceneObject* group = nullptr;
    SceneObject* wall = nullptr;
    SceneObject* other = nullptr;
    world.load([&](Scene& s) {
        sw::PhysicsWorld::of(s).setGravity(glm::vec3(0.0f));
        group = s.create("Group");
        wall = s.create("Wall", group);
        wall->transform().setLocalPosition({0, 0, 10});
        wall->add<Collider>(Collider::Box{{2, 2, 0.2f}});  // 0.1 m thick either side of its centre
        other = s.create("Other");
        other->transform().setPosition({0, 0, 40});
    });
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    Collider* collider = wall->get<Collider>();
    struct Change {
        const char* what;
        std::function<void()> make;
        float distance;  ///< to the wall along +Z from the origin after the next step; < 0 none
    };
    const Change changes[] = {
        {"as built", [] {}, 9.9f},
        {"the parent moved",
         [&] {
             group->transform().setPosition({0, 0, 5});
         },
         14.9f},
        {"the parent switched off", [&] { group->setActive(false); }, -1.0f},
        {"the parent switched on", [&] { group->setActive(true); }, 14.9f},
        {"the collider disabled", [&] { collider->setEnabled(false); }, -1.0f},
        {"the collider enabled", [&] { collider->setEnabled(true); }, 14.9f},
        {"under another parent, keeping its local place", [&] { wall->setParent(other, false); }, 49.9f},
        {"the new parent moved",
         [&] {
             other->transform().setLocalPosition({0, 0, 20});
         },
         29.9f},
        {"the old parent moved: no longer its parent",
         [&] {
             group->transform().setPosition({0, 0, 0});
         },
         29.9f},
        {"the new parent scaled", [&] { other->transform().setLocalScale(glm::vec3(2.0f)); }, 39.8f},
        {"turned a quarter about the vertical",
         [&] { wall->transform().setLocalRotation(glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0))); }, 38.0f},
        {"back at the root, keeping its place in the world", [&] { wall->setParent(nullptr); }, 38.0f},
        {"the old parent switched off: no longer its parent", [&] { other->setActive(false); }, 38.0f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        world.frames(1);
        const auto hit = physics.rayCast({0, 0, 0}, {0, 0, 1}, 100);
        if (c.distance < 0.0f) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, wall);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

TEST(Physics, RayCastsFindTheFacesOfATriangleMesh) {
    // A 20 m square of 2 m tiles rising 1 m per 10 m along +Z, under a moved and scaled object.
    auto ramp = std::make_shared<TriangleMesh>();
    for (int z = 0; z <= 10; ++z) {
        for (int x = 0; x <= 10; ++x)
            ramp->vertices.push_back({x * 2.0f - 10.0f, z * 0.2f, z * 2.0f});
    }
    for (std::uint32_t z = 0; z < 10; ++z) {
        for (std::uint32_t x = 0; x < 10; ++x) {
            const std::uint32_t a = z * 11 + x;
            ramp->indices.insert(ramp->indices.end(), {a, a + 11, a + 1, a + 1, a + 11, a + 12});
        }
    }
    test::TestWorld world(0.02f);
    SceneObject* road = nullptr;
    world.load([&](Scene& s) {
        road = s.create("Road");
        road->transform().setPosition({100, 5, 0});
        road->transform().setLocalScale({1, 2, 1});  // twice as steep
        road->add<Collider>(Collider::Mesh{ramp});
    });
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    for (const float z : {1.0f, 7.3f, 15.0f}) {
        SCOPED_TRACE(z);
        const auto down = physics.rayCast({103, 50, z}, {0, -1, 0}, 100);
        ASSERT_TRUE(down.has_value());
        EXPECT_EQ(down->object, road);
        EXPECT_NEAR(down->point.y, 5.0f + 0.2f * z, 1e-3f);
        const glm::vec3 expected = glm::normalize(glm::vec3(0, 1, -0.2f));
        EXPECT_NEAR(glm::dot(down->normal, expected), 1.0f, 1e-4f);
        // From below the normal faces the other way: the side the ray came from.
        const auto up = physics.rayCast({103, -50, z}, {0, 1, 0}, 100);
        ASSERT_TRUE(up.has_value());
        EXPECT_NEAR(glm::dot(up->normal, expected), -1.0f, 1e-4f);
    }
    EXPECT_FALSE(physics.rayCast({130, 50, 5}, {0, -1, 0}, 100).has_value()) << "beside the mesh";

    // A wheel's ray driven across the ramp and off its side, rocking, with a cache: the very hit
    // it finds without one, to the last bit.
    RayCache cache;
    PhysicsWorld::RayQuery cached;
    cached.cache = &cache;
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        const float z = 0.5f + 0.04f * static_cast<float>(i);
        const glm::vec3 from{92.0f + 0.045f * static_cast<float>(i), 7.0f + 0.2f * z, z};
        const glm::vec3 direction{0.05f * std::sin(0.3f * static_cast<float>(i)), -1.0f, 0.0f};
        const auto plain = physics.rayCast(from, direction, 4.0f);
        const auto kept = physics.rayCast(from, direction, 4.0f, cached);
        SCOPED_TRACE(i);
        ASSERT_EQ(plain.has_value(), kept.has_value());
        if (!plain)
            continue;
        ++hits;
        EXPECT_EQ(kept->object, plain->object);
        EXPECT_TRUE(kept->point == plain->point && kept->normal == plain->normal);
        EXPECT_EQ(kept->distance, plain->distance);
    }
    EXPECT_GT(hits, 300);

    // A mesh with a bad index is left out, with a message naming the object.
    auto broken = std::make_shared<TriangleMesh>(*ramp);
    broken->indices[7] = 999;
    log::Capture capture;
    SceneObject* bad = world.scene().create("Broken");
    bad->add<Collider>(Collider::Mesh{broken});
    world.frames(1);
    EXPECT_NE(capture.text().find("\"Broken\": index 7 points past the 121 vertices"), std::string::npos)
        << capture.text();
}

TEST(Physics, CachedRaysOverAMeshWithAHoleFindWhatUncachedOnesDo) {
    // A square ring of 2 m tiles, 60 m across with a 40 m hole, turned and lifted, over a ground
    // plate: the ring's bounds cover the hole, where a wheel's box holds none of its triangles.
    auto ring = std::make_shared<TriangleMesh>();
    for (int z = 0; z <= 30; ++z) {
        for (int x = 0; x <= 30; ++x)
            ring->vertices.push_back({x * 2.0f - 30.0f, 0.3f * std::sin(0.4f * x), z * 2.0f - 30.0f});
    }
    for (std::uint32_t z = 0; z < 30; ++z) {
        for (std::uint32_t x = 0; x < 30; ++x) {
            if (x >= 5 && x < 25 && z >= 5 && z < 25)
                continue;  // the hole
            const std::uint32_t a = z * 31 + x;
            ring->indices.insert(ring->indices.end(), {a, a + 31, a + 1, a + 1, a + 31, a + 32});
        }
    }
    auto plate = std::make_shared<TriangleMesh>();
    plate->vertices = {{-40, 0, -40}, {40, 0, -40}, {-40, 0, 40}, {40, 0, 40}};
    plate->indices = {0, 2, 1, 1, 2, 3};
    test::TestWorld world(0.02f);
    SceneObject* road = nullptr;
    SceneObject* ground = nullptr;
    world.load([&](Scene& s) {
        road = s.create("Ring");
        road->transform().setPosition({300, 2, -150});
        road->transform().setRotation(glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
        road->add<Collider>(Collider::Mesh{ring});
        ground = s.create("Ground");
        ground->transform().setPosition({300, 0, -150});
        ground->add<Collider>(Collider::Mesh{plate});
    });
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    // Wheels' rays from the hole's middle out over the ring and beyond, and back, each path with a
    // cache of its own, and a camera's long, level ray trailing each.
    int onRing = 0;
    int onGround = 0;
    for (const float heading : {0.0f, 0.9f, 2.2f, 3.9f}) {
        RayCache wheel;
        RayCache camera;
        camera.margin = 2.0f;
        camera.lead = 20.0f;
        // A cache whose box spans more of the ring's grid than it gathers from: the ring is then
        // offered whole, not left out for holding no gathered triangle.
        RayCache wide;
        wide.margin = 12.0f;
        wide.lead = 20.0f;
        for (int i = 0; i < 400; ++i) {
            const float along = 0.12f * static_cast<float>(i < 200 ? i : 400 - i);
            const glm::vec3 from{300.0f + along * std::cos(heading), 3.0f,
                                 -150.0f + along * std::sin(heading)};
            struct Ray {
                glm::vec3 from, direction;
                float length;
                RayCache* cache;
            };
            const Ray rays[] = {
                {from, {0.03f * std::sin(0.2f * static_cast<float>(i)), -1.0f, 0.0f}, 3.5f, &wheel},
                {from, {-std::cos(heading), -0.08f, -std::sin(heading)}, 12.0f, &camera},
                {from, {std::cos(heading), -0.04f, std::sin(heading)}, 40.0f, &wide}};
            for (const Ray& r : rays) {
                PhysicsWorld::RayQuery cached;
                cached.cache = r.cache;
                const auto plain = physics.rayCast(r.from, r.direction, r.length);
                const auto kept = physics.rayCast(r.from, r.direction, r.length, cached);
                SCOPED_TRACE(i);
                ASSERT_EQ(plain.has_value(), kept.has_value());
                if (!plain)
                    continue;
                EXPECT_EQ(kept->object, plain->object);
                EXPECT_TRUE(kept->point == plain->point && kept->normal == plain->normal);
                EXPECT_EQ(kept->distance, plain->distance);
                onRing += plain->object == road;
                onGround += plain->object == ground;
            }
        }
    }
    EXPECT_GT(onRing, 120);
    EXPECT_GT(onGround, 400);
}

TEST(Physics, SleepStopsABodyUntilItIsPlaced) {
    test::TestWorld world(0.02f);
    SceneObject* o = nullptr;
    world.load([&](Scene& s) { o = ball(s, "Ball", {0, 10, 0}); });
    auto* body = o->get<RigidBody>();
    world.advance(0.5f);
    ASSERT_LT(body->velocity().y, -3.0f);

    body->sleep();
    const glm::vec3 asleepAt = body->position();
    EXPECT_TRUE(body->isSleeping());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    world.advance(0.5f);
    EXPECT_TRUE(body->isSleeping());
    EXPECT_EQ(body->position(), asleepAt);
    EXPECT_EQ(o->transform().position(), asleepAt);

    // Placing keeps it still, turned as asked, and lets it fall from there.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    body->place({3, 20, 0}, turned);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_EQ(o->transform().position(), glm::vec3(3, 20, 0));
    world.frames(1);
    EXPECT_LT(body->position().y, 20.0f);
    EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(body->rotation(), turned)), 1.0f, 1e-4f);

    // Game code that sets the transform moves the body too.
    o->transform().setPosition({-4, 30, 0});
    world.frames(1);
    EXPECT_NEAR(body->position().x, -4.0f, 1e-4f);
    EXPECT_LT(body->position().y, 30.0f);
    EXPECT_GT(body->position().y, 29.0f);

    // Not a number is never taken in.
    const float inf = std::numeric_limits<float>::infinity();
    body->setVelocity({inf, 0, 0});
    body->applyImpulse({std::nanf(""), 0, 0}, body->position());
    body->place({inf, 0, 0}, glm::quat(1, 0, 0, 0));
    world.frames(1);
    EXPECT_TRUE(std::isfinite(body->position().x));
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

TEST(Physics, BodiesRestOnStaticGroundAndReportContactsThatBegin) {
    test::TestWorld world;
    SceneObject* o = nullptr;
    SceneObject* ground = nullptr;
    world.load([&](Scene& s) {
        ground = staticBox(s, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        o = ball(s, "Ball", {0, 2, 0});
    });
    std::vector<RigidBody::Collision> hits;
    o->get<RigidBody>()->onCollision = [&](const RigidBody::Collision& c) { hits.push_back(c); };
    world.advance(2.0f);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
    ASSERT_EQ(hits.size(), 1u);  // one landing, however long it rests
    EXPECT_EQ(hits[0].other, ground);
    EXPECT_GT(hits[0].impulse, 2.0f * 5.0f);  // about m·√(2gh) = 2 kg · 5.4 m/s
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
}

TEST(Physics, InterpolatedBodiesTrailTheSimulationByTheUnrunPartOfAStep) {
    for (const bool interpolate : {false, true}) {
        SCOPED_TRACE(interpolate ? "interpolated" : "not interpolated");
        test::TestWorld world(1.0f / 60.0f);
        SceneObject* o = nullptr;
        world.load([&](Scene& s) {
            sw::PhysicsWorld::of(s).setGravity(glm::vec3(0.0f));
            o = ball(s, "Ball", {0, 0, 0});
            o->get<RigidBody>()->interpolate = interpolate;
            o->get<RigidBody>()->linearDamping = 0.0f;
        });
        world.frames(1);  // less than a step: the velocity below acts from the first step on
        o->get<RigidBody>()->setVelocity({1, 0, 0});
        for (int frame = 0; frame < 12; ++frame) {
            world.frames(1);
            const float simulated = o->get<RigidBody>()->position().x;
            const float shown = o->transform().position().x;
            if (!interpolate) {
                EXPECT_FLOAT_EQ(shown, simulated);
                continue;
            }
            // One step behind the clock: between the last two simulated poses.
            const float now = static_cast<float>(world.time().time());
            EXPECT_NEAR(shown, std::max(0.0f, now - 0.02f), 2e-4f);
            EXPECT_LE(shown, simulated + 1e-6f);
            EXPECT_GE(shown, simulated - 0.02f - 1e-6f);
        }
    }
}

TEST(Physics, BodiesLeaveTheWorldWithTheirObjects) {
    test::TestWorld world(0.02f);
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* pad = nullptr;
    world.load([&](Scene& s) {
        staticBox(s, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        pad = staticBox(s, "Pad", {5, 0, 0}, {1, 1, 1}, true);
        a = ball(s, "A", {0, 1, 0});
        b = ball(s, "B", {2, 1, 0});
    });
    world.frames(2);
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    EXPECT_EQ(physics.bodyCount(), 2);
    EXPECT_EQ(physics.colliderCount(), 2);
    world.scene().destroy(a);
    world.scene().destroy(pad);
    b->setActive(false);
    world.frames(2);
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(physics.colliderCount(), 1);
    const glm::vec3 parked = b->transform().position();
    b->setActive(true);
    world.frames(2);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_NEAR(glm::length(b->transform().position() - parked), 0.0f, 0.05f);
}

// Statics destroyed in any order, past the point where the world tidies its list, leave exactly
// the others in it: still found by rays, still moved when their object moves.
TEST(Physics, StaticsDestroyedInAnyOrderLeaveTheOthersInTheWorld) {
    test::TestWorld world(0.02f);
    std::vector<SceneObject*> posts;
    world.load([&](Scene& s) {
        for (int i = 0; i < 30; ++i)
            posts.push_back(
                staticBox(s, "Post" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0}, {1, 1, 1}));
    });
    world.frames(1);
    PhysicsWorld& physics = sw::PhysicsWorld::of(world.scene());
    auto standing = [&](int i) {
        const auto hit = physics.rayCast({static_cast<float>(i) * 3.0f, 5, 0}, {0, -1, 0}, 10);
        return hit.has_value() && hit->object == posts[static_cast<std::size_t>(i)];
    };
    std::vector<bool> gone(posts.size(), false);
    const int order[] = {7, 0, 29, 13, 14, 3, 22, 8, 1, 28, 15, 9, 21, 4};  // past a third, then on
    int left = static_cast<int>(posts.size());
    for (const int i : order) {
        world.scene().destroy(posts[static_cast<std::size_t>(i)]);
        gone[static_cast<std::size_t>(i)] = true;
        --left;
        world.frames(1);
        ASSERT_EQ(physics.colliderCount(), left);
        for (int j = 0; j < static_cast<int>(posts.size()); ++j)
            ASSERT_EQ(standing(j), !gone[static_cast<std::size_t>(j)]) << "post " << j << " after " << i;
    }
    // One of those left moved: the world follows it.
    posts[5]->transform().setPosition({0, 0, 40});
    world.frames(1);
    const auto hit = physics.rayCast({0, 5, 40}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, posts[5]);
    EXPECT_FALSE(standing(5));
}

}  // namespace
}  // namespace sw
