#include "content/vehicles/vehicle_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/garage/car_model.h"
#include "content/scenes/build_list.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_world.h"

namespace content {
namespace {

// The race car's tyres are cut coarser than the showroom's (a race shows a wheel a few dozen
// pixels across) but are just as large.
TEST(VehicleTemplates, TheRaceCarsWheelsAreCutCoarserThanTheShowroomsAndAsLarge) {
    test::TestWorld world;
    sw::Scene& scene = world.loadFrom(buildList(), 1);
    world.frames(2);
    sw::SceneObject* car = scene.find("Player Vehicle");
    ASSERT_NE(car, nullptr);
    // Rims face +X: a part's size is its reach from the axle in the YZ plane.
    const auto reach = [](const sw::render::Mesh& m) {
        float r = 0.0f;
        for (const auto& v : m.vertices())
            r = std::max(r, std::hypot(v.position.y, v.position.z));
        return r;
    };
    int wheels = 0;
    for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
        if (!r->object().isDescendantOf(*car) || r->object().name() != "Tyre")
            continue;
        ++wheels;
        const sw::render::Mesh& raced = *r->mesh();
        const float radius = reach(raced);
        const float width = raced.boundsMax().x - raced.boundsMin().x;
        const auto shown = sw::render::MeshFactory::tyre(radius, width);  // as the showroom cuts it
        EXPECT_LT(raced.triangleCount(), shown->triangleCount() * 3 / 4);
        EXPECT_NEAR(reach(*shown), radius, 1e-4f) << "as large";
        EXPECT_NEAR(shown->boundsMax().x - shown->boundsMin().x, width, 1e-4f) << "as wide";
    }
    EXPECT_EQ(wheels, 4 * 6) << "a tyre on each wheel, in each of the six sets";
}

}  // namespace
}  // namespace content
