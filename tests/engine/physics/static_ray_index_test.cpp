#include "engine/physics/static_ray_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/physics_records.h"
#include "engine/physics/ray_walk.h"

namespace sw::physics_detail {
namespace {

// Writes down the statics it is handed and takes each one's entry into its bounds as a hit, so
// that the reach shrinks along the ray as it does when real shapes are hit.
struct Recorder : RayWalk {
    Recorder(const btVector3& f, const btVector3& t, const PhysicsWorld::RayQuery& q) : RayWalk(f, t, q) {}
    bool process(const btBroadphaseProxy* proxy) override {
        handed.push_back(proxy->m_uniqueId);
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 1.0f;
        if (btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max) &&
            proxy->m_uniqueId % 3 != 0) {  // every third one is passed through, as a trigger is
            m_lambda_max = std::max(enter, 0.0f);
        }
        return true;
    }
    std::vector<int> handed;
};

// One index's statics: a collision object and a broadphase proxy each.
struct Statics {
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
    std::vector<std::unique_ptr<ColliderRecord>> records;
    StaticRayIndex index;

    void add(const btVector3& low, const btVector3& high) {
        auto object = std::make_unique<btCollisionObject>();
        auto proxy = std::make_unique<btBroadphaseProxy>(low, high, object.get(), 1, 1);
        proxy->m_uniqueId = static_cast<int>(proxies.size());
        object->setBroadphaseHandle(proxy.get());
        auto record = std::make_unique<ColliderRecord>();
        record->object = std::move(object);
        index.add(*record);
        proxies.push_back(std::move(proxy));
        records.push_back(std::move(record));
    }
    void move(std::size_t i, const btVector3& by) {
        proxies[i]->m_aabbMin += by;
        proxies[i]->m_aabbMax += by;
        index.moved(*records[i]);
    }
};

// The grid must hand the statics over exactly as the tree walk does: the same ones in the same
// order, so that the nearest hit and the winner between two at the same distance stay the tree's,
// also after statics moved (a little, or far out of their cells) or left the world.
TEST(StaticRayIndex, HandsOverWhatTheTreeWalkDoesInItsOrder) {
    Statics grid;
    Statics tree;
    tree.index.setGridEnabled(false);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-250.0f, 250.0f);
    std::uniform_real_distribution<float> small(0.2f, 3.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<btVector3, btVector3>> boxes;
    for (int i = 0; i < 1500; ++i) {
        const btVector3 at(place(random), 0.3f * place(random) / 25.0f, place(random));
        btVector3 half(small(random), small(random), small(random));
        const float kind = unit(random);
        if (kind < 0.25f)
            half.setX(half.x() * 15.0f);  // barrier pieces, long and thin
        else if (kind < 0.27f)
            half *= 80.0f;  // scenery over many cells
        else if (kind < 0.35f && !boxes.empty())
            boxes.push_back(boxes[static_cast<std::size_t>(i) / 2]);  // the very same bounds twice
        if (boxes.size() == static_cast<std::size_t>(i))
            boxes.emplace_back(at - half, at + half);
    }
    boxes.emplace_back(btVector3(-400, -1, -400), btVector3(400, 0, 400));  // the ground under all
    for (const auto& [low, high] : boxes) {
        grid.add(low, high);
        tree.add(low, high);
    }

    const PhysicsWorld::RayQuery query;
    auto compare = [&](const char* stage) {
        SCOPED_TRACE(stage);
        std::uniform_real_distribution<float> reach(0.3f, 4.0f);
        std::uniform_real_distribution<float> lean(-0.4f, 0.4f);
        for (int i = 0; i < 6000; ++i) {
            btVector3 from(place(random), 2.0f + place(random) / 50.0f, place(random));
            if (i % 5 == 0) {  // from a box's very edge
                const auto& box = boxes[static_cast<std::size_t>(i) % boxes.size()];
                from.setX(box.first.x());
                from.setZ(box.second.z());
            }
            btVector3 direction(lean(random), -1.0f, lean(random));  // a wheel's short, steep ray
            float length = reach(random);
            if (i % 7 == 0) {  // a camera's ray, level and longer
                direction = btVector3(lean(random), lean(random) * 0.2f, 1.0f);
                length = 2.0f + 30.0f * unit(random);
            } else if (i % 11 == 0) {
                length = 300.0f;  // long enough for the tree walk either way
            } else if (i % 13 == 0) {
                direction = btVector3(0, -1, 0);  // straight down: no X or Z to the ray at all
            }
            const btVector3 to = from + direction.normalized() * length;
            Recorder a(from, to, query);
            Recorder b(from, to, query);
            grid.index.rayTest(a);
            tree.index.rayTest(b);
            ASSERT_EQ(a.handed, b.handed) << "ray " << i;
        }
    };
    // Wheels' rays along paths, each with a cache of its own: what lies round the ray is
    // gathered once and reused while the ray stays in its box, and must be handed over exactly
    // as the tree walk hands it, also after statics moved or left (the cache must notice).
    Statics cached;
    for (const auto& [low, high] : boxes)
        cached.add(low, high);
    std::vector<RayCache> caches(6);
    std::vector<btVector3> wheels(caches.size());
    for (std::size_t k = 0; k < wheels.size(); ++k) {
        caches[k].margin = 0.3f + 0.5f * static_cast<float>(k);
        wheels[k] = btVector3(place(random), 1.0f, place(random));
    }
    auto comparePaths = [&](const char* stage) {
        SCOPED_TRACE(stage);
        std::uniform_real_distribution<float> step(-0.6f, 0.6f);
        std::uniform_real_distribution<float> lean(-0.3f, 0.3f);
        for (int i = 0; i < 6000; ++i) {
            const std::size_t k = static_cast<std::size_t>(i) % wheels.size();
            wheels[k] += btVector3(step(random) + 0.3f, 0.05f * step(random), step(random));
            if (std::abs(wheels[k].x()) > 260.0f || std::abs(wheels[k].z()) > 260.0f)
                wheels[k] = btVector3(place(random), 1.0f, place(random));
            const btVector3 from = wheels[k];
            const btVector3 to = from + btVector3(lean(random), -1.0f, lean(random)).normalized() * 1.2f;
            PhysicsWorld::RayQuery withCache;
            withCache.cache = &caches[k];
            Recorder a(from, to, withCache);
            Recorder b(from, to, query);
            cached.index.rayTest(a, caches[k]);
            tree.index.rayTest(b);
            ASSERT_EQ(a.handed, b.handed) << "ray " << i;
        }
    };
    compare("as built");
    comparePaths("as built");
    for (std::size_t i = 0; i < 300; i += 3) {
        const btVector3 by = i % 2 == 0 ? btVector3(0.05f, 0.02f, -0.05f) : btVector3(60.0f, 0.0f, -35.0f);
        grid.move(i, by);
        tree.move(i, by);
        cached.move(i, by);
    }
    compare("after some moved");
    comparePaths("after some moved");
    for (std::size_t i = 400; i < 700; i += 2) {
        grid.index.remove(*grid.records[i]);
        tree.index.remove(*tree.records[i]);
        cached.index.remove(*cached.records[i]);
    }
    compare("after some left");
    comparePaths("after some left");
}

// A wheel standing still keeps its cache; a static slid under it a little (within its cells, so
// nothing is built again) or taken away must be seen on the next ray all the same.
TEST(StaticRayIndex, ACachedRayFollowsStaticsThatMoveOrLeave) {
    Statics cached;
    Statics tree;
    tree.index.setGridEnabled(false);
    for (Statics* s : {&cached, &tree}) {
        s->add({-50, -1, -50}, {50, 0, 50});           // the ground
        s->add({2.7f, 0, -0.5f}, {3.3f, 0.8f, 0.5f});  // a kerb beside the wheel's box
        // Others 8 m wide: cells of about 10 m, the kerb's from x = 0.05 to 10.06.
        for (int i = 0; i < 40; ++i)
            s->add({-48.0f + 2.4f * i, 0, 30}, {-40.0f + 2.4f * i, 1, 31});
    }
    RayCache cache;
    cache.margin = 0.5f;
    const btVector3 from(2.0f, 1.0f, 0.0f);
    const btVector3 to(2.0f, -0.5f, 0.0f);
    auto handed = [&](const char* stage) {
        SCOPED_TRACE(stage);
        PhysicsWorld::RayQuery query;
        query.cache = &cache;
        Recorder a(from, to, query);
        Recorder b(from, to, query);
        cached.index.rayTest(a, cache);
        tree.index.rayTest(b);
        EXPECT_EQ(a.handed, b.handed);
        return std::find(a.handed.begin(), a.handed.end(), 1) != a.handed.end();
    };
    EXPECT_FALSE(handed("first"));
    for (Statics* s : {&cached, &tree})
        s->move(1, {-1.0f, 0, 0});
    EXPECT_TRUE(handed("the kerb under the wheel"));
    for (Statics* s : {&cached, &tree})
        s->index.remove(*s->records[1]);
    EXPECT_FALSE(handed("the kerb gone"));
}

}  // namespace
}  // namespace sw::physics_detail
