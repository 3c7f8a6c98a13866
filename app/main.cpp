// sideways: the game. With no argument it opens the menu in a window; with --headless and a
// script it is the automation interface that tests and tools drive.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/launch.h"
#include "app/process_stats.h"
#include "engine/platform/heap_return.h"
#include "engine/platform/software_renderer.h"

// Turns the command line into one LaunchOptions and hands it to launch(), whose result becomes the
// exit status. The start mark and the environment change come first, ahead of the parsing. Options
// write straight into the struct's fields, so a field whose option is absent keeps its default.
// Bad values are refused here with status 2, before a store or window is opened.
int main(int argc, char** argv) {
    app::markProcessStart();
    // Before any other thread starts: the environment is not safe to change once they run.
    sw::configureSoftwareRenderer();
    sw::returnFreedHeapSooner();
    app::LaunchOptions options;
    CLI::App cli{"Sideways, a car-drifting game", "sideways"};
    cli.add_flag("--headless", options.headless, "Run without a window (fixed frame time, nothing drawn)");
    // Counts only with --script, which otherwise runs headless; --headless wins over it, and
    // --bench ignores both.
    cli.add_flag("--window", options.window, "Keep the window when a script runs");
    // Kept so that, after parsing, an empty name can be told from an option not given.
    CLI::Option* store = cli.add_option("--store", options.storePath,
                                        "Saved-state database (default: $XDG_DATA_HOME/sideways/prefs.db)");
    cli.add_option("--script", options.script, "Automation script to run, or - for standard input");
    cli.add_option("--frame-time", options.frameTime,
                   "Seconds per frame when headless, above 0 and at most 1")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                double v = 0.0;
                // NaN passes every comparison of a range check, so it is asked for by name.
                if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v <= 0.0 || v > 1.0)
                    return "the frame time must be a number of seconds above 0 and at most 1, not " + text;
                // An empty string tells CLI11 the value is accepted; any other text is the error
                // shown.
                return {};
            },
            "(0, 1]"))
        ->capture_default_str();
    cli.add_option("--scene", options.scene, "Scene to start in, by name or build index (default: the menu)");
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers")->capture_default_str();
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen instead of a 1280x720 window");
    cli.add_option(
           "--size", options.size,
           "Window and offscreen picture size WxH in pixels, 320 ... 7680 by 240 ... 4320 (default 1280x720)")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // launch() falls back to 1280x720 when parseSize() gives nothing, so without this
                // check a mistyped size would pass unnoticed: 640x480 is accepted, 300x480 is too
                // narrow.
                return app::parseSize(text)
                           ? std::string()
                           : "the size must be WxH, 320 ... 7680 by 240 ... 4320, not " + text;
            },
            "WxH"));
    cli.add_flag("--no-sound", options.noSound, "Open no sound device");
    cli.add_flag("--gles", options.gles,
                 "Draw on an OpenGL ES 3.0 context (the phones' API) instead of OpenGL 3.3 core");
    cli.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame and exit (after the script, or after the first frame)");
    // launch() pins level minus one, so 1 pins 0; the field's default 0 means the saved level
    // stays.
    cli.add_option("--quality", options.quality,
                   "Graphics quality level 1 ... 4 for this run (default: the saved one)")
        ->check(CLI::Range(1, 4));
    cli.add_option(
        "--bench", options.bench,
        "Benchmark and print one JSON line: render (frame times of a race), startup (cold start to "
        "the first frame)");
    // With zero frames benchRender() would have no timings to average and would return 1.
    cli.add_option("--bench-frames", options.benchFrames, "Frames that --bench render times")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option(
        "--record", options.record,
        "Record the run's first race (frame times, the player's inputs each physics step) to FILE");
    // A replay is taken before everything else in launch(), so --bench or --script beside it
    // starts nothing.
    cli.add_option("--replay", options.replay,
                   "Simulate a recorded race again, headless, and print how it compares with the recording")
        ->check(CLI::ExistingFile);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A bad command line is malformed input, as a malformed script line is.
        const int code = cli.exit(e);
        // --help also arrives as a ParseError, with code 0; CLI11's various error codes all become
        // 2.
        return code == 0 ? 0 : 2;
    }
    // launch() reads an empty path as the default store, so a script passing an unset variable
    // would otherwise change the player's own saved state.
    if (store->count() > 0 && options.storePath.empty()) {
        std::cerr << "--store: the file name is empty\n";
        return 2;
    }
    // After a signal the status is 128 plus its number: 130 for SIGINT.
    return app::launch(options);
}
