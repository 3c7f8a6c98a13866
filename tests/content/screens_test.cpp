// Pictures of the game's screens, taken through the automation interface and checked for what a
// person looking at them would expect. Each screen is one call of shootGame; the pictures stay in
// $SIDEWAYS_SHOTS (or the test's temporary folder) for looking at.
#include <gtest/gtest.h>

#include "support/game_shot.h"

namespace {

glm::vec3 mean(const sw::render::Image& img, int x0, int y0, int x1, int y1) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4, ++n)
            sum += glm::vec3(img.pixel(x, y));
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

TEST(Screens, RaceDuringTheCountdown) {
    const sw::render::Image img = test::shootGame("race-countdown", "wait 1.5", {"--scene", "1"});
    ASSERT_FALSE(img.empty());
    EXPECT_GT(test::colourSpread(img), 0.1f) << "a scene, not a blank screen";
    const glm::vec3 sky = mean(img, 300, 200, 980, 220);
    EXPECT_GT(sky.z, sky.x + 0.1f) << "sky above the horizon";
    const glm::vec3 road = mean(img, 200, 680, 400, 715);
    EXPECT_LT(road.z, sky.z) << "the road below is darker than the sky";
}

TEST(Screens, MainMenu) {
    const sw::render::Image img = test::shootGame("menu", "frames 30");
    ASSERT_FALSE(img.empty());
    EXPECT_GT(test::colourSpread(img), 0.1f) << "the menu's car and panels, not a blank screen";
}

TEST(Screens, PaintShopShowsThePreviewedPaint) {
    const std::string open =
        "frames 5\ntap @CurrentPanel(1)\nframes 10\ntap @CustomizeVehicle\nframes 10\n"
        "tap @OpenPaintShop\nframes 10\n";
    const sw::render::Image first = test::shootGame("garage-paint-1", open + "tap @renk1\nframes 10");
    const sw::render::Image fifth = test::shootGame("garage-paint-5", open + "tap @renk5\nframes 10");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(fifth.empty());
    // The car stands in the middle of the screen, above the swatches.
    const glm::vec3 a = mean(first, 560, 280, 720, 380), b = mean(fifth, 560, 280, 720, 380);
    EXPECT_GT(glm::length(a - b), 0.1f) << "another paint, another car";
}

}  // namespace
