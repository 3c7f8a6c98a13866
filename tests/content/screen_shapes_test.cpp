// The game's screens on phones of every common shape: 4:3, 16:9 and 20:9 (a tall phone held
// sideways, 2400×1080). Every control and every text of the screen lies inside the picture and
// is drawn large enough to read, and the coin balance leaves the cards beside it free; the pictures
// stay in the shot folder for looking at.
#include <algorithm>
#include <ostream>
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

const std::string kGarage = "frames 5\ntap @CurrentPanel(1)\nframes 5\n";
// A lap of level 1 driven by the autopilot, to its finish.
const std::string kLap = "wait 4\nautopilot on\nuntil GameUI.gameFinished true 240\n";
const std::string kCustomise = kGarage + "tap @CustomizeVehicle\nframes 5\n";

const Screen kScreens[] = {
    {"menu", "frames 30", {}},
    {"garage", "frames 5\ntap @CurrentPanel(1)\nframes 30", {}, {{"Coin Bar", "Finish Dark"}}},
    {"settings", "frames 5\ntap @SettingActive(true)\nframes 30", {}, {{"Coin Bar", "Settings Card"}}},
    {"erase-question", "frames 5\ntap @SettingActive(true)\ntap @Show(EraseConfirm)\nframes 10", {}},
    {"levels", "frames 5\ntap @CurrentPanel(2)\nframes 10", {}, {{"Coin Bar", "Level 6"}}},
    {"car-notice", kGarage + "tap @NextVehicle\ntap @BuyVehicle\nframes 10", {}},
    {"power-ups", kGarage + "tap @OpenPowerUps\nframes 10", {}, {{"Coin Bar", "Power-Ups Card"}}},
    {"customise", kCustomise + "frames 10", {}, {{"Coin Bar", "Paint Studio"}}},
    {"smoke-palette", kCustomise + "tap @ActiveSmokeColor\nframes 10", {}},
    {"paint-shop", kCustomise + "tap @OpenPaintShop\nframes 10", {}},
    {"paint-notice", kCustomise + "tap @OpenPaintShop\ntap @renk5\ntap @renkBuy\nframes 10", {}},
    {"wheel-shop", kCustomise + "tap @OpenWheelShop\nframes 10", {}},
    {"paint-studio", kCustomise + "tap @OpenPaintStudio\nuntil scene paintStudio 20\nframes 10", {}},
    {"race-hud", "wait 6", {"--scene", "1"}},
    {"race-paused", "wait 6\ntap @PauseGame\nframes 5", {"--scene", "1"}},
    {"free-drive", "wait 6", {"--scene", "13"}},
    {"bonus-offer", kLap + "wait 3", {"--scene", "1"}},
    {"results", kLap + "wait 3\ntap @pasgec\nframes 30", {"--scene", "1"}},
};

// A case's name in the test list, not its bytes.
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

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

class ScreenShapes : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenShapes, EveryControlAndTextIsInsideTheScreenAndReadable) {
    const Screen& screen = GetParam();
    for (const Shape& shape : kShapes) {
        // The layout is scaled by the narrower of the two ratios to its 1920×1080 reference.
        const float scale = std::min(shape.width / 1920.0f, shape.height / 1080.0f);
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
            EXPECT_FALSE(overlap(a["rect"].get<std::vector<float>>(), b["rect"].get<std::vector<float>>()))
                << first << " lies over " << second;
        }
        // Two controls a finger can reach never lie over each other: a tap meant for one would
        // press the other.
        std::vector<const nlohmann::json*> usable;
        for (const nlohmann::json& e : elements) {
            if (e.value("usable", false))
                usable.push_back(&e);
        }
        for (std::size_t i = 0; i < usable.size(); ++i) {
            for (std::size_t k = i + 1; k < usable.size(); ++k) {
                EXPECT_FALSE(overlap((*usable[i])["rect"].get<std::vector<float>>(),
                                     (*usable[k])["rect"].get<std::vector<float>>()))
                    << (*usable[i]).value("name", "") << " lies over " << (*usable[k]).value("name", "");
            }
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

// One case a screen, so that the screens run side by side.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& shot) {
                             std::string name = shot.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
