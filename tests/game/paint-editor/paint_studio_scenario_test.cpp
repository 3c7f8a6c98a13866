// The paint studio as a player reaches it: from the garage's customisation view, editing the car
// on the stand through the panel's controls, with the orbit camera held while the panel shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "support/game_shot.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// Exceptions are turned off in the parse, so a line that is not JSON gives a discarded value,
// which is no object and is skipped. The print order is kept, and the test below picks dumps by
// position.
std::vector<Json> dumps(const test::GameRun& run, const std::string& kind) {
    std::vector<Json> out;
    for (const std::string& line : run.lines()) {
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.contains(kind))
            out.push_back(j[kind]);
    }
    return out;
}

/// Share of the pixels in a rectangle (origin top-left) that are clearly blue.
float blueShare(const sw::render::Image& img, int x0, int y0, int x1, int y1) {
    // Takes every second pixel both ways, so the rectangle used below, 280 by 120, gives 140 × 60
    // = 8400 samples. The right and bottom edges are excluded, and a rectangle without samples
    // gives 0 instead of dividing by zero.
    int blue = 0, all = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2, ++all) {
            const glm::vec4 p = img.pixel(x, y);
            // Blue must lead red by more than 0.15 and green by more than 0.05. A pixel of (0.1,
            // 0.2, 0.9) counts; an even grey does not, however bright.
            if (p.z > p.x + 0.15f && p.z > p.y + 0.05f)
                ++blue;
        }
    }
    return all > 0 ? static_cast<float>(blue) / static_cast<float>(all) : 0.0f;
}

// Gives 14 + 3 = 17 dump commands in a fixed order. The script runs them twice, and the test pairs
// the results by position, so a paint added here changes the 17 and the 34 there.
std::string paints() {
    std::string s;
    for (int n = 1; n <= 14; ++n)
        s += "dump material Car Paint " + std::to_string(n) + "\n";
    for (int v = 0; v < 3; ++v)
        s += "dump material Vehicle " + std::to_string(v) + " Paint\n";
    return s;
}

TEST(PaintStudioScenario, AnEditPaintsTheStudioCarOnlyAndTheOrbitWaitsForThePanelToClose) {
    const test::TempDir dir;
    const std::string before = (test::shotFolder() / "paint-studio-before.png").string();
    const std::string after = (test::shotFolder() / "paint-studio-after.png").string();
    // The paints are dumped before leaving for the studio and again once back in the menu. Between
    // them the camera is dumped three times: panel open, after the drag and scroll, and after the
    // same scroll with the panel closed.
    const std::string script =
        "frames 3\n" + paints() +
        "tap @CurrentPanel(1)\ntap @CustomizeVehicle\ntap @OpenPaintStudio\n"
        "until scene paintStudio 5\nwait 3\nscreenshot " +
        before +
        "\n"
        "tap @set_Color(5)\nwait 1.2\nscreenshot " +
        after +
        "\n"
        // Drag and scroll over the view while the panel shows.
        "dump fields MyCamera\npointer 1000 300\nbutton down 1\nframes 1\npointer 1100 200\n"
        "frames 1\npointer 1200 100\nframes 1\nbutton up 1\nscroll -3\nframes 2\n"
        "dump fields MyCamera\n"
        // The panel closed: the same scroll zooms.
        "tap @set_Settings\nscroll -3\nframes 2\ndump fields MyCamera\n"
        "tap @BackToGarage\nuntil scene menu 5\nframes 2\n" +
        paints();
    const test::GameRun run = test::runGame({"--headless", "--store", (dir / "prefs.db").string()}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<Json> materials = dumps(run, "material");
    // Has to stop the test on a wrong count, because the loop reads up to index 33. Dump i from
    // before the visit is compared with dump i + 17 from after it.
    ASSERT_EQ(materials.size(), 34u);
    for (std::size_t i = 0; i < 17; ++i)
        EXPECT_EQ(materials[i], materials[i + 17]) << materials[i]["name"] << " changed";

    const std::vector<Json> camera = dumps(run, "fields");
    ASSERT_EQ(camera.size(), 3u);
    // Each dump of the fields is a list, and the values are taken from its first entry.
    const Json open = camera[0][0]["values"], dragged = camera[1][0]["values"],
               closed = camera[2][0]["values"];
    EXPECT_FALSE(open["Rotation.GetInput"].get<bool>());
    EXPECT_EQ(dragged["Rotation.RoationMinMax"][1], open["Rotation.RoationMinMax"][1])
        << "no pitch from the drag";
    // The timer has to keep growing through the drag; had the drag been taken as input, it would
    // have started over.
    EXPECT_GT(dragged["Rotation.idleTimer"].get<float>(), open["Rotation.idleTimer"].get<float>())
        << "the drag did not count as turning";
    EXPECT_EQ(dragged["Rotation.desiredDistance"], open["Rotation.desiredDistance"]) << "no zoom";
    EXPECT_TRUE(closed["Rotation.GetInput"].get<bool>());
    // A scroll of -3 increases the distance, so the camera moves away. The scroll is the one that
    // had no effect while the panel was open, which shows that the panel was what held it back.
    EXPECT_GT(closed["Rotation.desiredDistance"].get<float>(), open["Rotation.desiredDistance"].get<float>());

    std::string problem;
    const sw::render::Image first = sw::render::Image::readPng(before, problem);
    const sw::render::Image second = sw::render::Image::readPng(after, problem);
    ASSERT_FALSE(first.empty() || second.empty()) << problem;
    // The car on the stand, right of the panel.
    const float blueBefore = blueShare(first, 520, 330, 800, 450);
    const float blueAfter = blueShare(second, 520, 330, 800, 450);
    // The two limits lie well apart: of 8400 samples, fewer than 252 may be blue before the tap
    // and more than 1260 must be after it.
    EXPECT_LT(blueBefore, 0.03f);
    EXPECT_GT(blueAfter, 0.15f) << "the body took the blue swatch";
}

}  // namespace
