/*
 * Holds MeshShape to Bullet's own btBvhTriangleMeshShape, both set over one mesh and one MeshTree,
 * so that a difference can only come from how each walks the tree and hands triangles on. First,
 * moving boxes are put to both shapes and what Recorder wrote down is compared triangle by
 * triangle. Then a body slides over each shape in a Bullet world of its own, and the two motions
 * must agree to the bit. The shape's counters, walks() and cleared(), show that its shortcuts were
 * really taken while the results stayed equal.
 */
#include "engine/physics/mesh_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/mesh_tree.h"

namespace sw::physics_detail {
namespace {

// Every triangle handed over, with its coordinates to the bit.
struct Recorder : btTriangleCallback {
    struct Met {
        int part = 0;
        int index = 0;
        float corners[9] = {};
        bool operator==(const Met& o) const {
            // memcmp is stricter than == on floats: 0.0 and -0.0 count as different.
            return part == o.part && index == o.index && std::memcmp(corners, o.corners, sizeof corners) == 0;
        }
    };
    void processTriangle(btVector3* triangle, int part, int index) override {
        Met m{part, index, {}};
        for (int j = 0; j < 3; ++j) {
            // Only x, y and z are kept; the fourth float of a btVector3 is no part of the corner.
            for (int k = 0; k < 3; ++k)
                m.corners[3 * j + k] = triangle[j][k];
        }
        met.push_back(m);
    }
    std::vector<Met> met;
};

// A hilly 80 × 50 m sheet of 1 m squares with a steep bank: boxes of cars' size on it meet a few
// triangles each, and the tree is deep.
struct HillySheet {
    static constexpr int kX = 80;
    static constexpr int kZ = 50;
    HillySheet() {
        for (int z = 0; z <= kZ; ++z) {
            for (int x = 0; x <= kX; ++x) {
                const float fx = static_cast<float>(x);
                const float fz = static_cast<float>(z);
                const float bank = x > 60 ? 0.8f * (fx - 60.0f) : 0.0f;
                vertices.insert(vertices.end(),
                                {fx, 1.5f * std::sin(0.15f * fx) * std::cos(0.2f * fz) + bank, fz});
            }
        }
        for (int z = 0; z < kZ; ++z) {
            for (int x = 0; x < kX; ++x) {
                // A row holds kX + 1 = 81 vertices, so square (0, 0) gives triangles 0, 81, 1 and
                // 1, 81, 82, which share the diagonal from 1 to 81 and both face up.
                const int a = z * (kX + 1) + x;
                indices.insert(indices.end(), {a, a + kX + 1, a + 1, a + 1, a + kX + 1, a + kX + 2});
            }
        }
        // The array keeps pointers into both vectors and copies nothing, so neither may grow from
        // here on.
        mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size() / 3), vertices.data(), static_cast<int>(3 * sizeof(float)));
        // The shape comes before the tree because its local bounds set the range the tree is
        // quantized over.
        shape = std::make_unique<MeshShape>(mesh.get());
        tree.buildQuantized(*mesh, shape->getLocalAabbMin(), shape->getLocalAabbMax());
        shape->useTree(&tree);
        // Bullet's own walk over the very same tree.
        whole = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, false);
        // Bullet takes a tree from outside only while the shape has none, hence the false for
        // building one above. The shape does not own this tree and will not delete it.
        whole->setOptimizedBvh(&tree);
    }
    ~HillySheet() {
        // Both shapes point at the tree and the mesh, so they go first. The order of the members
        // below gives the same when they are destroyed in reverse; keep it so.
        shape.reset();
        whole.reset();
    }
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    MeshTree tree;
    std::unique_ptr<MeshShape> shape;
    std::unique_ptr<btBvhTriangleMeshShape> whole;
};

// A car-sized box along a path: a centre and a half size that turns with the heading.
struct Box {
    btVector3 low;
    btVector3 high;
};
Box carBox(float x, float y, float z, float heading) {
    const float c = std::abs(std::cos(heading));
    const float s = std::abs(std::sin(heading));
    // Axis-aligned bounds of a 4.4 × 1.8 m footprint: heading 0 gives half sizes of 2.2 in x and
    // 0.9 in z, a quarter turn swaps them. Without the abs above, a negative cosine would make low
    // exceed high.
    const btVector3 half(2.2f * c + 0.9f * s, 0.8f, 2.2f * s + 0.9f * c);
    const btVector3 centre(x, y, z);
    return {centre - half, centre + half};
}

TEST(MeshShape, HandsOverWhatBulletsWholeTreeWalkDoesInItsOrder) {
    HillySheet sheet;
    // These live through all the paths, so the same callback object comes back to the shape step
    // after step; the expected Recorder is new each time.
    std::vector<Recorder> callers(30);  // more callers than the shape keeps boxes for
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    struct Path {
        const char* name;
        float speed;  ///< m a step
        int callers;  ///< taking turns, one step each
    };
    const Path paths[] = {{"slow", 0.05f, 1},
                          {"car at 30 m/s, 120 steps a second", 0.25f, 1},
                          {"fast", 2.5f, 1},
                          {"two parts taking turns", 0.25f, 2},
                          {"crowd", 0.25f, 30}};
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        const std::uint64_t walksBefore = sheet.shape->walks();
        int steps = 0;
        int met = 0;
        for (int i = 0; i < 600; ++i) {
            const int caller = i % p.callers;
            // With two callers, step 5 is caller 1 on its turn 2: t = 2 × 0.25 + 3 = 3.5. Callers
            // thus follow the same course 3 m apart.
            const float t = static_cast<float>(i / p.callers) * p.speed + static_cast<float>(caller) * 3.0f;
            // Round and round the sheet, over the bank and off its edges, going up and down.
            const float heading = 0.02f * t;
            // x swings between -8 and 88 on a sheet that runs from 0 to 80. Near the middle it
            // changes by 48 × 0.02 = 0.96 m for each metre of t, so speed is close to real metres
            // a step.
            const float x = 40.0f + 48.0f * std::sin(heading) + jitter(random);
            const float z = 25.0f + 22.0f * std::cos(0.7f * heading);
            // The sheet's own height formula plus a swing of 0.6 m, less than the box's half
            // height of 0.8 m, so the box keeps straddling the surface at its centre.
            const float y = 1.5f * std::sin(0.15f * x) * std::cos(0.2f * z) +
                            (x > 60 ? 0.8f * (x - 60.0f) : 0.0f) + 0.6f * std::sin(0.1f * t);
            const Box box = carBox(x, y, z, heading);
            Recorder expected;
            sheet.whole->processAllTriangles(&expected, box.low, box.high);
            Recorder& got = callers[static_cast<std::size_t>(caller)];
            got.met.clear();
            sheet.shape->processAllTriangles(&got, box.low, box.high);
            // This has to stop the test on a mismatch, as the loop below indexes both lists by the
            // one size.
            ASSERT_EQ(got.met.size(), expected.met.size()) << "step " << i;
            for (std::size_t k = 0; k < got.met.size(); ++k)
                ASSERT_TRUE(got.met[k] == expected.met[k]) << "step " << i << ", triangle " << k;
            met += static_cast<int>(expected.met.size());
            ++steps;
        }
        EXPECT_GT(met, steps);  // the boxes do meet triangles, mostly several
        // The counter runs on over all the paths, so only the difference belongs to this one.
        const std::uint64_t walks = sheet.shape->walks() - walksBefore;
        // Under 200 walks for 600 steps means a walk serves more than three queries on average.
        // The fast path and the crowd are held to equal results only.
        if (p.speed < 1.0f && p.callers <= 2) {
            EXPECT_LT(walks, static_cast<std::uint64_t>(steps / 3));  // the kept leaves are used
        }
    }
}

TEST(MeshShape, ABoxOutsideTheMeshMeetsNothing) {
    HillySheet sheet;
    Recorder got;
    sheet.shape->processAllTriangles(&got, btVector3(-50, -50, -50), btVector3(-40, -40, -40));
    // In y and z this box overlaps the sheet's range; x alone rules it out.
    sheet.shape->processAllTriangles(&got, btVector3(200, 0, 0), btVector3(210, 5, 5));
    EXPECT_TRUE(got.met.empty());
    // Then one that reaches the sheet, for the same caller.
    sheet.shape->processAllTriangles(&got, btVector3(10, -5, 10), btVector3(11, 5, 11));
    Recorder expected;
    sheet.whole->processAllTriangles(&expected, btVector3(10, -5, 10), btVector3(11, 5, 11));
    // The recorder was not cleared, so the counts also agree only if the two boxes outside added
    // nothing.
    EXPECT_EQ(got.met.size(), expected.met.size());
    EXPECT_FALSE(got.met.empty());
}

// A Bullet world with the sheet as a static and one body of the given boxes (centre, half size)
// sliding and tumbling over it.
struct World {
    // Order matters here: the dispatcher is built from the configuration, and the world from
    // pointers to the four members above it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    btCompoundShape compound;
    std::unique_ptr<btRigidBody> body;
    World(btCollisionShape& sheet, const std::vector<std::pair<btVector3, btVector3>>& parts, bool alone) {
        ground.setCollisionShape(&sheet);
        // Turned and shifted, so queries must pass through the sheet's own frame. The body's start
        // at (-10, 2.5, 20) becomes about (14.7, 4.5, 20.2) there, some 5 m above the surface.
        ground.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(-30, -2, 5)));
        world.addCollisionObject(&ground);
        for (const auto& [centre, half] : parts) {
            boxes.push_back(std::make_unique<btBoxShape>(half));
            compound.addChildShape(btTransform(btQuaternion(btVector3(1, 0, 0), 0.1f), centre),
                                   boxes.back().get());
        }
        // Alone, the body is the first box itself, without the offset and the 0.1 rad tilt it has
        // as a child of the compound.
        btCollisionShape* shape = alone ? static_cast<btCollisionShape*>(boxes.front().get()) : &compound;
        btVector3 inertia;
        shape->calculateLocalInertia(1200.0f, inertia);
        body = std::make_unique<btRigidBody>(1200.0f, nullptr, shape, inertia);
        body->setWorldTransform(
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(-10, 2.5f, 20)));
        body->setLinearVelocity(btVector3(9, 0, 3));
        body->setAngularVelocity(btVector3(0.3f, 1.2f, -0.2f));
        // Keeps the body simulated for the whole run, even if it comes to rest.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
    }
    ~World() {
        // The body and the ground are declared after the world and so are destroyed before it;
        // left in, the world's destructor would reach for objects already gone.
        world.removeRigidBody(body.get());
        world.removeCollisionObject(&ground);
    }
};

TEST(MeshShape, ABodyOverItMovesExactlyAsOverBulletsOwnShape) {
    HillySheet sheet;
    const std::pair<btVector3, btVector3> chassis{btVector3(0, 0, 0), btVector3(0.9f, 0.4f, 2.2f)};
    const std::pair<btVector3, btVector3> cabin{btVector3(0, 0.6f, -0.3f), btVector3(0.7f, 0.3f, 1.0f)};
    struct Case {
        const char* name;
        std::vector<std::pair<btVector3, btVector3>> parts;
        bool alone;  ///< the body's shape is the box itself, not a compound
    };
    const Case cases[] = {{"a box", {chassis}, true},
                          {"one box in a compound", {chassis}, false},
                          {"two boxes", {chassis, cabin}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World ours(*sheet.shape, c.parts, c.alone);
        World bullets(*sheet.whole, c.parts, c.alone);
        // The three cases share one sheet, so its count carries over from case to case.
        const std::uint64_t clearedBefore = sheet.shape->cleared();
        int touching = 0;
        for (int step = 0; step < 900; ++step) {
            // With 0 as the most sub-steps Bullet runs exactly one step of the time given, with no
            // remainder carried over; 900 of them make 7.5 s.
            ours.world.stepSimulation(1.0f / 120.0f, 0, 1.0f / 120.0f);
            bullets.world.stepSimulation(1.0f / 120.0f, 0, 1.0f / 120.0f);
            const btTransform& a = ours.body->getWorldTransform();
            const btTransform& b = bullets.body->getWorldTransform();
            float pa[16];
            float pb[16];
            a.getOpenGLMatrix(pa);
            b.getOpenGLMatrix(pb);
            // Compared to the bit, since a different set or order of contacts can change the
            // solver's rounding and then grow; the first step to differ is the one reported.
            ASSERT_EQ(std::memcmp(pa, pb, sizeof pa), 0) << "step " << step;
            const btVector3 va = ours.body->getLinearVelocity();
            const btVector3 vb = bullets.body->getLinearVelocity();
            ASSERT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << "step " << step;
            for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m) {
                // A manifold can exist with no contact points while only bounds overlap. The break
                // counts a step once, however many manifolds touch.
                if (ours.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0) {
                    ++touching;
                    break;
                }
            }
        }
        EXPECT_GT(touching, 100);                                // it lands and slides
        // Equal motion would also hold if no triangle were ever cleared, so the count has to rise
        // as well.
        EXPECT_GT(sheet.shape->cleared(), clearedBefore + 100);  // and triangles are spared
    }
}

}  // namespace
}  // namespace sw::physics_detail
