/*
 * Plays level 1 headless from command scripts and checks the JSON dumps that the run prints. A
 * script is handed to test::runGame, its output lines are parsed in order, and the checks pick a
 * dump by its position, so adding a dump command to a script shifts the indexes after it. Timing
 * is counted in frames of 1/60 s, and a tap takes two of them, one down and one up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

// The preferences file lies in the caller's temporary directory, so a run does not pick up values
// saved by another test.
std::vector<std::string> level1(const test::TempDir& dir) {
    return {"--headless", "--store", (dir / "prefs.db").string(), "--scene", "1"};
}

/// The dumps of a run, in order.
std::vector<Json> dumps(const test::GameRun& run) {
    // Each line holds one JSON document; a line that is not JSON makes parse throw, which fails
    // the test.
    std::vector<Json> out;
    for (const std::string& line : run.lines())
        out.push_back(Json::parse(line));
    return out;
}

/// The entry of the UI element with that name and kind in a `dump ui`.
Json element(const Json& dump, const std::string& name, const std::string& kind = "text") {
    for (const Json& e : dump.at("ui")) {
        if (e.at("name") == name && e.at("kind") == kind)
            return e;
    }
    // This failure does not stop the test; the empty object lets the caller's value() calls fall
    // back to their defaults.
    ADD_FAILURE() << "no " << kind << " \"" << name << "\" in the dump";
    return Json::object();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(GameUIScenario, TheCountdownOfAnAutopilotRaceShowsEachNumberOnItsSecond) {
    test::TempDir dir;
    // Frame n ends at n / 60 s; the autopilot takes over after the first frame.
    const auto run = test::runGame(level1(dir),
                                   "frames 1\nautopilot on\n"
                                   "frames 58\ndump ui\n"            // 59
                                   "frames 1\ndump ui\n"             // 60: 1 s
                                   "frames 60\ndump ui\n"            // 2 s
                                   "frames 60\ndump ui\n"            // 3 s
                                   "frames 59\ndump race\n"          // 239
                                   "frames 1\ndump ui\ndump race\n"  // 4 s
                                   "frames 60\ndump ui\n"            // 5 s
                                   "frames 1\ndump ui\n"             // the first frame after 5 s
                                   "wait 3\ndump race\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto d = dumps(run);
    ASSERT_EQ(d.size(), 10u);
    struct Step {
        std::size_t dump;
        const char* text;
        bool visible;
    };
    // Dumps 4, 6 and 9 are race dumps and have no label to check. The text stays "START" after the
    // countdown, so the last step differs only in being hidden.
    const Step steps[] = {{0, "", true},      {1, "3", true},     {2, "2", true},     {3, "1", true},
                          {5, "START", true}, {7, "START", true}, {8, "START", false}};
    for (const Step& s : steps) {
        SCOPED_TRACE("dump " + std::to_string(s.dump));
        const Json label = element(d[s.dump], "Start Time");
        EXPECT_EQ(label.value("text", "?"), s.text);
        // The default is the opposite of what is expected, so a missing field fails.
        EXPECT_EQ(label.value("visible", !s.visible), s.visible);
    }
    EXPECT_EQ(element(d[1], "Start Time").value("fontSize", 0), 200);
    // Dump 4 is frame 239 and dump 6 is frame 240, which pins the start to one frame.
    EXPECT_EQ(d[4]["race"]["gameStarted"], false);
    EXPECT_EQ(d[6]["race"]["gameStarted"], true) << "the race starts with \"START\"";
    EXPECT_NEAR(d[6]["race"]["playerCurrentTime"].get<double>(), 1.0 / 60.0, 1e-6)
        << "the clock runs from the frame that shows \"START\"";
    const Json& racing = d[9]["race"];
    // The clock has run 62 frames by frame 301, and 3 s of waiting bring it to about 4.03 s.
    EXPECT_GT(racing["playerCurrentTime"].get<double>(), 3.9);
    EXPECT_GT(racing["speed"].get<double>(), 20.0) << "the autopilot drives once the race has started";
}

TEST(GameUIScenario, PausingDuringTheCountdownFreezesItAndResumingContinues) {
    test::TempDir dir;
    // "3" shows at frame 60; the pause takes effect with the tap's release in frame 92, so 28
    // frames of the second step are left.
    const auto run = test::runGame(level1(dir),
                                   "frames 90\ntap @PauseGame\ndump race\n"
                                   "wait 3\ndump ui\ndump race\n"
                                   "tap @ResumeGame\nframes 27\ndump ui\n"
                                   "frames 1\ndump ui\ndump race\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto d = dumps(run);
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["race"]["gamePaused"], true);
    EXPECT_EQ(d[0]["race"]["timeScale"], 0.0);
    // Without the freeze, the 3 s wait would have run on to frame 272, past the "START" of frame
    // 240.
    const Json frozen = element(d[1], "Start Time");
    EXPECT_EQ(frozen["text"], "3");
    EXPECT_EQ(frozen["visible"], false) << "the pause panel is all that shows";
    EXPECT_EQ(element(d[1], "Resume", "button")["visible"], true);
    EXPECT_EQ(d[2]["race"]["gameStarted"], false);
    // The resume takes hold with its release; 27 of the 28 remaining frames have passed here, and
    // the next one brings "2".
    EXPECT_EQ(element(d[3], "Start Time")["text"], "3");
    EXPECT_EQ(element(d[3], "Start Time")["visible"], true);
    EXPECT_EQ(element(d[3], "Resume", "button")["visible"], false);
    EXPECT_EQ(element(d[4], "Start Time")["text"], "2");
    EXPECT_EQ(d[5]["race"]["timeScale"], 1.0);
    EXPECT_EQ(d[5]["race"]["gamePaused"], false);
}

TEST(GameUIScenario, RestartFromThePausePanelReloadsTheRaceOnceAndUnpaused) {
    test::TempDir dir;
    // Fade 1.5 s + 0.4 s + at least 1.8 s of the bar: the old race is still there after 3.4 s.
    const auto run = test::runGame(level1(dir),
                                   "frames 300\ntap @PauseGame\n"
                                   "tap @RestartGame\ntap @RestartGame\ndump race\n"
                                   "wait 3.4\ndump race\n"
                                   "until GameUI.gameRest false 2\ndump race\ndump ui\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto d = dumps(run);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["race"]["gameRest"], true);
    EXPECT_EQ(d[0]["race"]["timeScale"], 1.0) << "the restart runs the clock again at once";
    // The pause flag outlives the press; it is the reloaded scene that has it clear.
    EXPECT_EQ(d[0]["race"]["gamePaused"], true);
    EXPECT_EQ(d[1]["race"]["gameRest"], true) << "not reloaded sooner than the bar allows";
    const Json& fresh = d[2]["race"];
    EXPECT_EQ(fresh["sceneIndex"], 1);
    EXPECT_EQ(fresh["gamePaused"], false);
    EXPECT_EQ(fresh["gameStarted"], false);
    EXPECT_EQ(fresh["timeScale"], 1.0);
    EXPECT_EQ(element(d[3], "Resume", "button")["visible"], false);
    EXPECT_EQ(element(d[3], "Loading Bar", "image")["visible"], false);
    // One load starts the run and one comes from the restart, so a second transition would make it
    // three.
    EXPECT_EQ(count(run.err, "scene \"level1\" (1) loaded"), 2) << "two presses, one transition";
}

}  // namespace
