// The game's screens on phones of every common shape: 4:3, 16:9 and 20:9 (a tall phone held
// sideways, 2400×1080). Every control and every text of the screen lies inside the picture and
// is drawn large enough to read, and the coin balance leaves the cards beside it free; the pictures
// stay in the shot folder for looking at.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_shot.h"

namespace {

struct Shape {
    const char* size;
    int width, height;
};
constexpr Shape kShapes[] = {{"1440x1080", 1440, 1080}, {"1920x1080", 1920, 1080}, {"2400x1080", 2400, 1080}};

struct Screen {
    const char* name;
    std::string script;
    std::vector<std::string> args;
    /// Images that must not lie over each other, by name.
    std::vector<std::pair<std::string, std::string>> apart = {};
};

const Screen kScreens[] = {
    {"menu", "frames 30", {}},
    {"garage", "frames 5\ntap @CurrentPanel(1)\nframes 30", {}, {{"Coin Bar", "Finish Dark"}}},
    {"settings", "frames 5\ntap @SettingActive(true)\nframes 30", {}, {{"Coin Bar", "Settings Card"}}},
    {"erase-question", "frames 5\ntap @SettingActive(true)\ntap @Show(EraseConfirm)\nframes 10", {}},
    {"race-hud", "wait 6", {"--scene", "1"}},
};

bool overlap(const std::vector<float>& a, const std::vector<float>& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// The elements of the last `dump ui` that a player sees.
std::vector<nlohmann::json> shown(const test::Shot& shot) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : shot.run.lines()) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("ui"))
            continue;
        out.clear();
        for (const nlohmann::json& e : j["ui"]) {
            if (!e.value("visible", false) || !e.contains("rect"))
                continue;
            const std::string kind = e.value("kind", "");
            const bool control =
                kind == "button" || kind == "toggle" || kind == "slider" || kind == "dropdown";
            const bool words = kind == "text" && !e.value("text", "").empty();
            if (control || words)
                out.push_back(e);
        }
    }
    return out;
}

TEST(ScreenShapes, EveryControlAndTextIsInsideTheScreenAndReadable) {
    for (const Shape& shape : kShapes) {
        // The layout is scaled by the narrower of the two ratios to its 1920×1080 reference.
        const float scale = std::min(shape.width / 1920.0f, shape.height / 1080.0f);
        for (const Screen& screen : kScreens) {
            const std::string name = std::string(screen.name) + "-" + shape.size;
            SCOPED_TRACE(name);
            std::vector<std::string> args = screen.args;
            args.insert(args.end(), {"--size", shape.size});
            const test::Shot shot = test::shootScreen(name, screen.script + "\ndump ui", args);
            ASSERT_EQ(shot.image.width(), shape.width);
            ASSERT_EQ(shot.image.height(), shape.height);
            const std::vector<nlohmann::json> elements = shown(shot);
            ASSERT_GT(elements.size(), 5u);
            for (const auto& [first, second] : screen.apart) {
                const nlohmann::json a = shot.ui(first, "image"), b = shot.ui(second, "image");
                ASSERT_TRUE(a.is_object() && b.is_object()) << first << ", " << second;
                EXPECT_FALSE(
                    overlap(a["rect"].get<std::vector<float>>(), b["rect"].get<std::vector<float>>()))
                    << first << " lies over " << second;
            }
            for (const nlohmann::json& e : elements) {
                const auto r = e["rect"].get<std::vector<float>>();
                ASSERT_EQ(r.size(), 4u);
                const std::string what = e.value("name", "") + " (" + e.value("kind", "") + ")";
                EXPECT_GE(r[0], -0.5f) << what << " sticks out on the left";
                EXPECT_GE(r[1], -0.5f) << what << " sticks out at the bottom";
                EXPECT_LE(r[0] + r[2], shape.width + 0.5f) << what << " sticks out on the right";
                EXPECT_LE(r[1] + r[3], shape.height + 0.5f) << what << " sticks out at the top";
                if (e.value("kind", "") == "text") {
                    EXPECT_GE(e.value("fontSize", 0) * scale, 16.0f) << what << " is too small to read";
                }
            }
        }
    }
}

}  // namespace
