#include "app/bench_modes.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/process_stats.h"
#include "content/automation/race_commands.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_backend.h"
#include "engine/runtime/engine.h"

namespace app {

// Frames of the race scene at the chosen quality, timed on the wall clock; one JSON line out.
// The autopilot drives, so the frames are those of a race: the car moving, the view streaking
// and smoke behind the wheels.
int benchRender(sw::Engine& engine, sw::SdlBackend& backend, int race, int frames,
                const std::atomic<int>& interrupted) {
    // A player comes to a race from the menu, the run's first scene, after a while in it (its
    // programs built): the race's first frame then builds the race's programs, and the peak of
    // memory is the one a player's run reaches.
    if (race != engine.scenes().activeIndex()) {
        constexpr int kMenuFrames = 40;
        for (int i = 0; i < kMenuFrames && !interrupted; ++i)
            engine.tick();
        engine.scenes().loadImmediately(race);
    }
    const auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    };
    auto firstStart = std::chrono::steady_clock::now();
    engine.tick();
    // The frame that built the race's programs stayed behind the loading screen; the first race
    // frame is the first one shown.
    double loadingFrameMs = 0.0;
    if (backend.renderer().stats().loadedPrograms) {
        loadingFrameMs = since(firstStart);
        firstStart = std::chrono::steady_clock::now();
        engine.tick();
    }
    const double firstRaceFrameMs = since(firstStart);
    const int programsAtFirstFrame = backend.renderer().stats().shaderVariants;
    // Every frame from the countdown on, for the worst of them and what each of those did.
    struct Frame {
        int index;
        double ms;
        double cpuMs;  ///< all threads: about the median's when a hitch is the machine's, not ours
        int programs;
        bool blurred;
    };
    std::vector<Frame> all;
    double worstMs = 0.0;
    const auto timedTick = [&] {
        const int programsBefore = backend.renderer().stats().shaderVariants;
        const double cpu0 = cpuMilliseconds();
        const auto t0 = std::chrono::steady_clock::now();
        engine.tick();
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worstMs = std::max(worstMs, spent);
        all.push_back({static_cast<int>(all.size()), spent, cpuMilliseconds() - cpu0,
                       backend.renderer().stats().shaderVariants - programsBefore,
                       backend.renderer().stats().motionBlurred});
        return spent;
    };
    for (int i = 0; i < 29; ++i)
        timedTick();  // targets made, countdown running
    const bool driving = content::setAutopilot(true);
    // Past the countdown and up to speed before the clock starts: counted in frames, each a fixed
    // step of game time, so the timed frames are the same stretch of the lap however fast this
    // machine draws (counted on the wall clock, a quicker run began its timing further round).
    // The countdown's own frames (the car held at the line, nothing streaking) are timed on the
    // way, for comparison.
    constexpr int kLeadInFrames = 300 - 29;  ///< with the 29 above: 5 s at 1/60 s a frame
    constexpr int kCountdownFrames = 150 - 29;
    double countdownMs = 0.0;
    for (int i = 0; driving && i < kLeadInFrames && !engine.quitRequested() && !interrupted; ++i) {
        const double spent = timedTick();
        if (i < kCountdownFrames)
            countdownMs += spent;
    }
    const double countdownFps = countdownMs > 0.0 ? kCountdownFrames * 1000.0 / countdownMs : 0.0;
    std::vector<double> ms, sharp, blurred;
    ms.reserve(static_cast<std::size_t>(frames));
    long long drawCalls = 0, triangles = 0;
    const double cpuStart = cpuMilliseconds();
    for (int i = 0; i < frames && !engine.quitRequested() && !interrupted; ++i) {
        ms.push_back(timedTick());
        (backend.renderer().stats().motionBlurred ? blurred : sharp).push_back(ms.back());
        drawCalls += backend.renderer().stats().drawCalls;
        triangles += backend.renderer().stats().triangles;
    }
    if (ms.empty())
        return 1;
    // Steadier than the wall clock on a shared machine: the work the frames took, all threads.
    const double cpuPerFrame = (cpuMilliseconds() - cpuStart) / static_cast<double>(ms.size());
    // Where the time goes: a few frames more, each stage of the renderer waited for.
    backend.renderer().setProfiling(true);
    nlohmann::ordered_json stages = nlohmann::ordered_json::object();
    std::map<std::string, double> sums;
    constexpr int kProfiled = 20;
    for (int i = 0; i < kProfiled; ++i) {
        engine.tick();
        for (const auto& [name, stageMs] : backend.renderer().stats().stageMs)
            sums[name] += stageMs / kProfiled;
    }
    backend.renderer().setProfiling(false);
    for (const auto& [name, stageMs] : sums)
        stages[name] = stageMs;
    // And what each material's draws cost, slowest first, in frames of their own (waiting for
    // every draw slows the stages down).
    backend.renderer().setDrawProfiling(true);
    std::map<std::string, double> drawSums;
    for (int i = 0; i < kProfiled; ++i) {
        engine.tick();
        for (const auto& [name, drawMs] : backend.renderer().stats().drawMs)
            drawSums[name] += drawMs / kProfiled;
    }
    backend.renderer().setDrawProfiling(false);
    std::vector<std::pair<std::string, double>> byCost(drawSums.begin(), drawSums.end());
    std::sort(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    nlohmann::ordered_json draws = nlohmann::ordered_json::object();
    for (const auto& [name, drawMs] : byCost)
        draws[name] = drawMs;
    // The five slowest frames from the countdown on, counted from its first frame.
    std::sort(all.begin(), all.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    nlohmann::ordered_json hitches = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < std::min<std::size_t>(all.size(), 5); ++i) {
        hitches.push_back({{"frame", all[i].index},
                           {"ms", all[i].ms},
                           {"cpuMs", all[i].cpuMs},
                           {"programsBuilt", all[i].programs},
                           {"blurred", all[i].blurred}});
    }
    // The peak so far is a race's that was never paused; a player pauses, and the pause's blur
    // and panel are drawn then for the first time. Once, after every timed frame, for a figure of
    // its own.
    const double unpausedPeakMB = peakMemoryMB();
    const double unpausedHeapMB = heapInUseMB();
    // Each frame from the press that pauses to the last one after the press that resumes: the
    // pause's blur and panel, and the race coming back, are first drawn here.
    double worstPauseMs = 0.0;
    const int programsBeforePause = backend.renderer().stats().shaderVariants;
    const auto pausedTick = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        engine.tick();
        worstPauseMs = std::max(worstPauseMs, since(t0));
    };
    const auto pressEscape = [&] {
        engine.queueInput([](sw::Input& in) { in.setKey(sw::Key::Escape, true); });
        pausedTick();
        engine.queueInput([](sw::Input& in) { in.setKey(sw::Key::Escape, false); });
        pausedTick();
    };
    pressEscape();
    const bool paused = content::dumpRace(engine)["race"].value("gamePaused", false);
    constexpr int kPausedFrames = 30;
    for (int i = 0; i < kPausedFrames && !interrupted; ++i)
        pausedTick();
    pressEscape();
    for (int i = 0; i < kPausedFrames && !interrupted; ++i)
        pausedTick();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const auto pct = [&](double p) {
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    };
    const auto n = static_cast<double>(ms.size());
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double sharpMs = median(sharp), blurredMs = median(blurred);
    nlohmann::ordered_json out = {
        {"bench", "render"},
        {"scene", engine.scenes().activeName()},
        {"quality", engine.graphics().quality().current().name},
        {"size", {engine.graphics().screenSize().x, engine.graphics().screenSize().y}},
        {"display", backend.window().offscreen() ? "offscreen" : "window"},
        {"context", backend.renderer().contextVersion()},
        {"driving", driving},
        {"frames", ms.size()},
        {"fps", 1000.0 / mean},
        {"countdownFps", countdownFps},
        {"frameMs", {{"mean", mean}, {"p50", pct(0.5)}, {"p95", pct(0.95)}, {"max", sorted.back()}}},
        {"cpuMsPerFrame", cpuPerFrame},
        // Frames whose view went through the motion blur against those that did not (medians).
        {"sharpMs", sharpMs},
        {"blurredMs", blurredMs},
        {"blurredShare", static_cast<double>(blurred.size()) / n},
        {"blurredOverSharp", sharpMs > 0.0 && blurredMs > 0.0 ? blurredMs / sharpMs : 1.0},
        {"loadingFrameMs", loadingFrameMs},
        {"firstRaceFrameMs", firstRaceFrameMs},
        {"worstAfterCountdownMs", worstMs},
        {"worstAfterCountdownOverMedian", worstMs / pct(0.5)},
        {"programsAfterFirstFrame", backend.renderer().stats().shaderVariants - programsAtFirstFrame},
        {"drawCallsPerFrame", static_cast<double>(drawCalls) / n},
        {"trianglesPerFrame", static_cast<double>(triangles) / n},
        {"shaderVariants", backend.renderer().stats().shaderVariants},
        {"peakMemoryMB", unpausedPeakMB},
        {"paused", paused},
        // Against the race's median frame: a driver building its state for the blur shows here.
        {"worstPauseFrameMs", worstPauseMs},
        {"worstPauseFrameOverMedian", worstPauseMs / pct(0.5)},
        {"programsBuiltPaused", backend.renderer().stats().shaderVariants - programsBeforePause},
        {"pausedPeakMemoryMB", peakMemoryMB()},
        {"heapMB", unpausedHeapMB},
        {"stageMs", stages},
        {"drawMs", draws},
        {"hitches", hitches},
    };
    std::cout << out.dump() << std::endl;
    return 0;
}

void benchStartup(sw::Engine& engine, sw::SdlBackend& window, const StartupTimes& times) {
    engine.tick();
    const double firstFrameMs = millisecondsSinceStart();
    // The first frame may show the UI alone, the 3D view coming in over the next frames (each
    // building its programs) behind a veil that then lifts: the whole scene shows from the frame
    // the veil starts lifting, and is fully in from the frame it is gone.
    double wholeSceneMs = firstFrameMs, fadedInMs = firstFrameMs;
    int framesToWholeScene = 1;
    constexpr int kMostFrames = 600;
    for (int frame = 1; frame < kMostFrames && window.renderer().stats().veil >= 1.0f; ++frame) {
        engine.tick();
        wholeSceneMs = millisecondsSinceStart();
        ++framesToWholeScene;
    }
    for (int frame = 1; frame < kMostFrames && window.renderer().stats().veil > 0.0f; ++frame) {
        engine.tick();
        fadedInMs = millisecondsSinceStart();
    }
    nlohmann::ordered_json out = {{"bench", "startup"},
                                  {"scene", engine.scenes().activeName()},
                                  {"display", window.window().offscreen() ? "offscreen" : "window"},
                                  {"sound", window.soundOpen()},
                                  {"firstFrameMs", firstFrameMs},
                                  {"wholeSceneMs", wholeSceneMs},
                                  {"framesToWholeScene", framesToWholeScene},
                                  {"fadedInMs", fadedInMs},
                                  // The way there: process start to the engine, window and
                                  // renderer open, scene built; the rest is the first frame.
                                  {"engineReadyMs", times.engineReadyMs},
                                  {"windowReadyMs", times.windowReadyMs},
                                  {"sceneBuiltMs", times.sceneBuiltMs},
                                  {"peakMemoryMB", peakMemoryMB()}};
    std::cout << out.dump() << std::endl;
}

}  // namespace app
