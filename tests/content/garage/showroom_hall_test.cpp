// The garage's showroom as a player sees it on entering: the car on its turntable in a lit room.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_shot.h"

namespace {

using sw::render::Image;

glm::vec3 mean(const Image& img, int x0, int y0, int x1, int y1) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2, ++n)
            sum += glm::vec3(img.pixel(x, y));
    }
    return sum / static_cast<float>(std::max(n, 1));
}

float brightness(glm::vec3 c) {
    return (c.x + c.y + c.z) / 3.0f;
}

float chroma(glm::vec3 c) {
    return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
}

TEST(ShowroomHall, TheCarStandsInALitRoom) {
    const Image img = test::shootGame("showroom-hall", "frames 5\ntap @CurrentPanel(1)\nframes 10");
    ASSERT_FALSE(img.empty());

    // Behind the car, between two light panels: the backdrop, a grey studio wall (no sky) that
    // the light catches more near the floor than high up.
    const glm::vec3 high = mean(img, 600, 20, 700, 40), low = mean(img, 600, 200, 700, 220);
    EXPECT_LT(chroma(high), 0.05f) << high.x << " " << high.y << " " << high.z;
    EXPECT_LT(chroma(low), 0.05f) << low.x << " " << low.y << " " << low.z;
    EXPECT_GT(brightness(low), brightness(high) + 0.08f);

    // The light panels round the backdrop glow above the car's roof, much lighter than the wall.
    int lit = 0, n = 0;
    for (int y = 100; y < 250; ++y) {
        for (int x = 420; x < 960; ++x, ++n) {
            const glm::vec3 c(img.pixel(x, y));
            lit += std::min({c.x, c.y, c.z}) > 0.55f ? 1 : 0;
        }
    }
    EXPECT_GT(static_cast<float>(lit) / static_cast<float>(n), 0.02f) << "light panels on the backdrop";

    // The floor right of the turntable: slabs with dark joints between them, and polished, so that
    // a panel's light shows in it.
    std::vector<float> floor;
    for (int y = 300; y < 420; ++y) {
        for (int x = 930; x < 1260; ++x)
            floor.push_back(brightness(glm::vec3(img.pixel(x, y))));
    }
    std::sort(floor.begin(), floor.end());
    const float p10 = floor[floor.size() / 10], median = floor[floor.size() / 2];
    EXPECT_LT(p10, median - 0.03f) << "joints darker than the slabs";
    EXPECT_GT(floor.back(), median + 0.2f) << "a light panel mirrored in the floor";
}

// The paint studio, opened from the garage's customisation view, paints the car in the same hall.
TEST(ShowroomHall, ThePaintStudioStandsInTheSameHall) {
    const test::Shot shot = test::shootScreen(
        "paint-studio-hall",
        "frames 5\ntap @CurrentPanel(1)\nframes 5\ntap @CustomizeVehicle\n"
        "tap @OpenPaintStudio\nuntil scene paintStudio 20\nframes 30\ndump object Backdrop");
    ASSERT_FALSE(shot.image.empty());
    bool backdrop = false;
    for (const std::string& line : shot.run.lines())
        backdrop = backdrop || line.find(R"("name":"Backdrop")") != std::string::npos;
    EXPECT_TRUE(backdrop) << "the hall's backdrop is in the studio";
    // Light panels of the backdrop glow behind the car, right of the editor's panel.
    int lit = 0, n = 0;
    for (int y = 150; y < 300; ++y) {
        for (int x = 500; x < 1000; ++x, ++n) {
            const glm::vec3 c(shot.image.pixel(x, y));
            lit += std::min({c.x, c.y, c.z}) > 0.55f ? 1 : 0;
        }
    }
    EXPECT_GT(static_cast<float>(lit) / static_cast<float>(n), 0.02f) << "light panels behind the car";
}

}  // namespace
