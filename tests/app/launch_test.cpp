/*
 * Starts the game with different options and surroundings, and checks how it opens, refuses to
 * start, takes pictures and closes. The stores lie in temporary folders. Two tests change
 * environment variables of the test process itself, because the game inherits them when runGame
 * starts it; they must undo the change afterwards, or later tests would run under it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "support/run_game.h"
#include "support/xvfb.h"

namespace {

TEST(Launch, WithoutADisplayTheWindowedGameSaysWhatToDo) {
    const test::TempDir dir;
    // No display at all: the game must not quietly draw into SDL's offscreen driver.
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the variable is removed.
    // Whether it was set at all is still told by the null test on display.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const test::GameRun run = test::runGame({"--no-sound", "--store", (dir / "prefs.db").string()});
    if (display != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Xvfb"), std::string::npos) << run.err;
}

TEST(Launch, HeadlessScriptsTakeScreenshotsAndDumpMaterials) {
    const test::TempDir dir;
    const std::filesystem::path png = dir / "script.png";
    const std::filesystem::path last = dir / "last.png";
    // Takes one picture by script command and one by option. The script's last line fails on
    // purpose, so this also shows that a failed run still writes its last frame.
    const test::GameRun run =
        test::runGame({"--headless", "--store", (dir / "prefs.db").string(), "--screenshot", last.string()},
                      "frames 3\nscreenshot " + png.string() + "\ndump material No Such Material\n");
    EXPECT_EQ(run.exitCode, 3) << "a missing material is a missing target";
    std::string problem;
    const auto image = sw::render::Image::readPng(png.string(), problem);
    ASSERT_FALSE(image.empty()) << problem;
    // No --size is given, so this is the default frame size.
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.height(), 720);
    EXPECT_TRUE(std::filesystem::exists(last)) << "--screenshot writes the last frame when the script ends";

    const test::GameRun bad =
        test::runGame({"--headless", "--store", (dir / "prefs.db").string()}, "screenshot\n");
    EXPECT_EQ(bad.exitCode, 2) << "screenshot needs a file name";
}

// The sound device's thread reads the engine's mixer until the device closes; closing it after the
// engine had gone crashed some windowed quits.
TEST(Launch, WindowedGamesWithSoundQuitCleanly) {
    const test::Xvfb xvfb;
    if (xvfb.display().empty())
        GTEST_SKIP() << "no Xvfb on this machine";
    const test::TempDir dir;
    // SDL's dummy driver still runs the audio thread that pulls from the mixer.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Whether closing goes wrong depends on the timing between two threads, so one run proves
    // little. Six runs of 5 to 10 frames move the moment of quitting.
    for (int i = 0; i < 6; ++i) {
        const test::GameRun run = test::runGame({"--window", "--store", (dir / "prefs.db").string()},
                                                "frames " + std::to_string(5 + i) + "\nquit\n");
        EXPECT_EQ(run.exitCode, 0) << "run " << i << ": " << run.err;
    }
    unsetenv("SDL_AUDIODRIVER");
    // SQLite removes its write-ahead log when the last connection closes in order, so a file left
    // here would mean that the store was not closed.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-wal")) << "the store was closed properly";
}

}  // namespace

namespace {

TEST(Launch, BadOptionsAreRefusedWithAMessage) {
    const test::TempDir dir;
    const std::string store = (dir / "prefs.db").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // NaN makes ordered comparisons false, so it can slip through a range check that stops 1e300
    // and 0; it needs its own case. The sizes cover a missing height, a picture too small, a
    // negative width and one far too large.
    const Case cases[] = {
        {{"--headless", "--store", store, "--frame-time", "nan"}, "frame time"},
        {{"--headless", "--store", store, "--frame-time", "1e300"}, "frame time"},
        {{"--headless", "--store", store, "--frame-time", "0"}, "frame time"},
        {{"--headless", "--store", "", "--script", "/dev/null"}, "--store"},
        {{"--headless", "--store", store, "--script", dir.path().string()}, "it is a folder"},
        {{"--headless", "--store", store, "--size", "1280"}, "the size must be WxH"},
        {{"--headless", "--store", store, "--size", "100x100"}, "the size must be WxH"},
        {{"--headless", "--store", store, "--size", "-1x720"}, "the size must be WxH"},
        {{"--headless", "--store", store, "--size", "99999999x720"}, "the size must be WxH"},
    };
    for (const Case& c : cases) {
        const test::GameRun run = test::runGame(c.args);
        // The message shows the last option and its value, so each case needs at least five
        // arguments.
        EXPECT_EQ(run.exitCode, 2) << c.args[3] << " " << c.args[4] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The options must be refused before the store is opened, as opening would leave a file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(store)) << "nothing started";
}

TEST(Launch, HeadlessScreenshotWithoutAScriptIsTheFirstFrame) {
    const test::TempDir dir;
    const std::filesystem::path png = dir / "first.png";
    // With no script to end it, the run has to finish by itself after the picture.
    const test::GameRun run =
        test::runGame({"--headless", "--store", (dir / "prefs.db").string(), "--screenshot", png.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
