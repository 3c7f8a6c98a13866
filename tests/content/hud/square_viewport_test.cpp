/*
 * Compares two separate layouts, the minimap camera's viewport and the arrow image placed by the
 * UI system, at three widths of the same height, so that one cannot move without the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/build_list.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace {

// The race's round minimap on every phone shape: square in pixels, at the right-hand edge, with the
// car's arrow at its centre.
TEST(RaceMinimap, StaysSquareWithTheCarsArrowAtItsCentreFrom4To3To21To9) {
    for (const glm::ivec2 size : {glm::ivec2(1440, 1080), glm::ivec2(1920, 1080), glm::ivec2(2520, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        test::TestWorld world;
        world.engine().graphics().setScreenSize(size);
        world.loadFrom(content::buildList(), 1);
        world.frames(2);
        const auto* map = world.scene().findAny("MiniMap Camera")->get<sw::render::Camera>();
        // Holds x, y, width and height in pixels.
        const glm::vec4 r = map->pixelRect();
        EXPECT_NEAR(r.z, r.w, 1.0f) << "square";
        EXPECT_GT(r.w, size.y * 0.2f);
        // Leaves a margin of at least one percent of the width: on a 1920 screen the map must end
        // by 1900.8.
        EXPECT_LE(r.x + r.z, size.x * 0.99f);
        const auto* arrow = world.scene().findAny("MiniMap Car")->get<sw::ui::Image>();
        const auto placed = world.engine().ui().placementOf(*arrow);
        ASSERT_TRUE(placed);
        const glm::vec2 centre = placed->centre();
        // The tolerance of 1.5 pixels leaves room for rounding.
        EXPECT_NEAR(centre.x, r.x + r.z * 0.5f, 1.5f);
        EXPECT_NEAR(centre.y, r.y + r.w * 0.5f, 1.5f);
    }
}

}  // namespace
