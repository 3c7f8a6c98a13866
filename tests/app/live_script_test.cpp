/*
 * Talks to a running game the way an outside tool would: it sends script lines through LiveGame
 * and reads the JSON answers one line at a time. Answers come in the order of the dump commands,
 * so each readLine must match the next dump sent. After quit or a bad line, finish gives the exit
 * status, and the log explains failures. Tests that need no dialogue use runGame, some with two
 * runs on one store to see what was saved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/live_game.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// Without --scene the game starts in the menu.
std::vector<std::string> menuRun(const test::TempDir& dir) {
    return {"--headless", "--store", (dir / "prefs.db").string()};
}

// An empty line, as when no answer came, becomes a null value. The contains checks then fail and
// show the game's log, where parsing the empty text would throw.
Json parse(const std::string& line) {
    return line.empty() ? Json() : Json::parse(line);
}

TEST(LiveScript, AToolReadsEachAnswerBeforeItSendsTheNextLine) {
    test::TempDir dir;
    test::LiveGame game(menuRun(dir), dir / "log.txt");
    // frames prints nothing, so the first line read belongs to the dump.
    game.send("frames 2\ndump scene\n");
    // The pipe is still open: the answer comes as the line is run, not at the end of input.
    const Json scene = parse(game.readLine());
    ASSERT_TRUE(scene.contains("scene")) << game.log();
    EXPECT_EQ(scene["scene"]["name"], "menu");

    game.send("prefs set GameScore int 42\ndump store\n");
    const Json store = parse(game.readLine());
    ASSERT_TRUE(store.contains("store")) << game.log();
    EXPECT_EQ(store["store"]["GameScore"], Json::parse(R"({"int":42})"));

    game.send("quit\n");
    EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(LiveScript, AMalformedLineEndsTheRunAtThatLineWithItsNumber) {
    test::TempDir dir;
    test::LiveGame game(menuRun(dir), dir / "log.txt");
    game.send("dump scene\n");
    ASSERT_FALSE(game.readLine().empty()) << game.log();
    game.send("\n# a comment counts as a line\nfly away\ndump scene\n");
    EXPECT_EQ(game.finish(), 2);
    EXPECT_NE(game.log().find("script line 4"), std::string::npos) << game.log();
    EXPECT_EQ(game.readLine(1.0), "") << "nothing runs after the malformed line";
}

TEST(LiveScript, AScriptFileIsStillCheckedWholeBeforeItRuns) {
    test::TempDir dir;
    std::ofstream(dir / "script.txt") << "prefs set GameScore int 5\nframes 1\nfly away\n";
    auto run = test::runGame({"--headless", "--scene", "level1", "--store", (dir / "prefs.db").string(),
                              "--script", (dir / "script.txt").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("script line 3"), std::string::npos) << run.err;
    auto after = test::runGame({"--headless", "--scene", "level1", "--store", (dir / "prefs.db").string()},
                               "dump store\n");
    EXPECT_EQ(after.lines(), std::vector<std::string>{R"({"store":{}})"});
}

// A tool that reads PLAY's rectangle from `dump ui` and presses its middle, with the mouse or
// a finger, in the coordinates `dump ui` gives (pixels from the bottom-left corner).
struct Press {
    const char* name;
    const char* down;  ///< printf form with the x and y of the point
    const char* up;
};

class PressOnPlay : public ::testing::TestWithParam<Press> {};

TEST_P(PressOnPlay, OpensTheLevelPanel) {
    const Press press = GetParam();
    test::TempDir dir;
    test::LiveGame game(menuRun(dir), dir / "log.txt");
    game.send("frames 3\ndump ui\n");
    const Json ui = parse(game.readLine());
    ASSERT_TRUE(ui.contains("ui")) << game.log();
    // Stays null when no button named Play is listed, and the check for its rectangle then fails
    // with the whole list shown.
    Json play;
    for (const Json& e : ui["ui"]) {
        if (e["name"] == "Play" && e["kind"] == "button")
            play = e;
    }
    ASSERT_TRUE(play.contains("rect")) << ui.dump();
    EXPECT_EQ(play["usable"], true);
    // The rectangle is x, y, width and height, so 100, 40, 200, 60 has its middle at 200, 70.
    const double x = play["rect"][0].get<double>() + play["rect"][2].get<double>() / 2;
    const double y = play["rect"][1].get<double>() + play["rect"][3].get<double>() / 2;
    char down[128], up[128];
    // The format comes from the parameter and may use at most two doubles, x then y. The mouse's
    // "button up 1" uses neither, which is allowed: printf ignores surplus arguments.
    std::snprintf(down, sizeof down, press.down, x, y);
    std::snprintf(up, sizeof up, press.up, x, y);
    // The frame between down and up lets the game see the press before its release; the three
    // after it give the panel time to open.
    game.send(std::string(down) + "\nframes 1\n" + up +
              "\nframes 3\ndump object \"Level Panel\"\ndump scene\n");
    const Json panel = parse(game.readLine());
    const Json scene = parse(game.readLine());
    ASSERT_TRUE(panel.contains("object")) << game.log();
    EXPECT_EQ(panel["object"]["activeInHierarchy"], true);
    // The panel opens inside the menu; no other scene is loaded.
    EXPECT_EQ(scene["scene"]["name"], "menu");

    game.send("quit\n");
    EXPECT_EQ(game.finish(), 0) << game.log();
}

// GoogleTest builds the test names from Press::name, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(LiveScript, PressOnPlay,
                         ::testing::Values(Press{"Mouse", "pointer %.2f %.2f\nbutton down 1", "button up 1"},
                                           Press{"Touch", "touch down 1 %.2f %.2f", "touch up 1 %.2f %.2f"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LiveScript, ControlsUnderAModalShadeAreReportedCoveredAndNotUsable) {
    test::TempDir dir;
    auto run = test::runGame(menuRun(dir), "frames 3\ntap @SettingActive(true)\nframes 2\ndump ui\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Looking up a button that was not listed adds a null entry, so the comparisons below fail
    // instead of throwing. If two buttons share a name, the later one is kept.
    std::map<std::string, Json> byName;
    const Json ui = Json::parse(run.lines().at(0));
    for (const Json& e : ui["ui"]) {
        if (e["kind"] == "button")
            byName[e["name"].get<std::string>()] = e;
    }
    // The main menu's PLAY still shows under the settings card's shade; ERASE lies on the card.
    EXPECT_EQ(byName["Play"]["visible"], true);
    EXPECT_EQ(byName["Play"]["covered"], true);
    EXPECT_EQ(byName["Play"]["usable"], false);
    EXPECT_EQ(byName["Erase"]["covered"], false);
    EXPECT_EQ(byName["Erase"]["usable"], true);
}

}  // namespace

namespace {

struct SettingsCase {
    const char* prefs;  ///< script lines written before the menu is reloaded
    const char* key;
    const char* expected;  ///< JSON of the value `dump settings` shows under the key
};

class DumpSettings : public ::testing::TestWithParam<SettingsCase> {};

// Two runs share one store: the first writes the values and quits, the second reports what the
// game made of them at its start. Empty prefs show the defaults.
TEST_P(DumpSettings, ShowsWhatTheGameApplies) {
    const SettingsCase c = GetParam();
    test::TempDir dir;
    // The menu applies the saved settings at its start: write them, then start it again.
    auto run = test::runGame(menuRun(dir), std::string("frames 1\n") + c.prefs + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto shown = test::runGame(menuRun(dir), "frames 2\ndump settings\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const Json settings = Json::parse(shown.lines().at(0))["settings"];
    // Compares parsed values, not text, so the spacing and the order of the keys do not matter.
    EXPECT_EQ(settings[c.key], Json::parse(c.expected)) << settings.dump();
}

// QualitySettings holds the level index plus 1, so 1 gives level 0, "Low", while a missing key
// gives level 3. The "…Active" keys are inverted: VibrationActive 1 must show vibration as false,
// and AudioActive 1 brings the volume to 0.
INSTANTIATE_TEST_SUITE_P(
    LiveScript, DumpSettings,
    ::testing::Values(SettingsCase{"", "quality", R"({"level":3,"name":"Ultra"})"},
                      SettingsCase{"prefs set QualitySettings int 1\n", "quality",
                                   R"({"level":0,"name":"Low"})"},
                      SettingsCase{"", "listenerVolume", "1.0"},
                      SettingsCase{"prefs set AudioActive int 1\n", "listenerVolume", "0.0"},
                      SettingsCase{"prefs set MusicActive int 1\n", "musicMuted", "true"},
                      SettingsCase{"", "controlMode", R"("Buttons")"},
                      SettingsCase{"prefs set ControlMode string Accel\n", "controlMode", R"("Accel")"},
                      SettingsCase{"prefs set VibrationActive int 1\n", "vibration", "false"},
                      SettingsCase{"", "driftAssist", "true"},
                      SettingsCase{"prefs set DriftAssistOff int 1\n", "driftAssist", "false"},
                      SettingsCase{"", "ghost", "true"},
                      SettingsCase{"prefs set GhostActive int 1\n", "ghost", "false"}));

}  // namespace
