/*
 * Records a race to a file and re-runs one from it. When recording, a listener on scene loads adds
 * a recorder to the first race scene, and finish() stamps what it gathered with the build's hash
 * and saves it. When replaying, the file's saved values, seed and frame times are put into a fresh
 * store, engine and backend, and the same recorder, in replay mode, supplies the figures compared
 * at the end. Both paths must set their listener before the race scene loads.
 */
#include "app/race_replay.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "content/scenes/build_list.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/replay_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/race_recorder.h"

namespace app {
namespace {

/// Scenes with a race clock: the levels (free drive and the menu have none).
bool isRace(const sw::Scene& scene) {
    // Searching backwards from position 0 can only match at the start, so "level1" passes and "my
    // level" does not.
    return scene.name().rfind("level", 0) == 0;
}

/// A folder of its own under the system's temp folder, removed when the object goes.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sideways-replay-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the writable copy. On failure path_ stays
        // empty, which callers must test for.
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder() {
        // With an error code, a failed removal is dropped rather than thrown from the destructor.
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

// A 64-bit FNV-1a hash: XOR the byte in, then multiply, wrapping on overflow. If the file can't be
// opened the loop never runs and the starting value is returned.
std::string buildId() {
    std::ifstream exe("/proc/self/exe", std::ios::binary);
    std::uint64_t h = 0xcbf29ce484222325ull;
    char buf[1 << 16];
    while (exe) {
        exe.read(buf, sizeof buf);
        // The last block is usually short and sets the stream's fail state, yet its bytes still
        // count; gcount tells how many there are.
        for (std::streamsize i = 0; i < exe.gcount(); ++i) {
            // Without the cast, a byte such as 0xff in a signed char would sign-extend and flip
            // the upper bits too.
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 0x100000001b3ull;
        }
    }
    // Sixteen zero-padded hex digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

RaceRecordingSession::RaceRecordingSession(sw::Engine& engine, std::filesystem::path file, std::uint64_t seed)
    : file_(std::move(file)) {
    recording_.seed = seed;
    // The listener captures this, so the session has to stay in place for as long as scenes can
    // load.
    engine.scenes().setLoadedListener([this](sw::Scene& scene) {
        if (started_ || !isRace(scene))
            return;
        started_ = true;
        // Last in the scene: its first start runs after the set-up has made the player's car.
        scene.create("Race Recorder")->add<game::RaceRecorder>(game::RaceRecorder::Mode::Record, recording_);
    });
}

bool RaceRecordingSession::finish() {
    if (!started_) {
        sw::log::error("--record " + file_.string() + ": no race was driven, nothing is written");
        return false;
    }
    recording_.build = buildId();
    std::string problem;
    if (!recording_.save(file_, problem)) {
        sw::log::error("--record: " + problem);
        return false;
    }
    sw::log::info("recorded " + std::to_string(recording_.steps.size()) + " physics steps to " +
                  file_.string());
    return true;
}

// Status 2 also covers a scene this build lacks, and 1 a store that can't be opened or a race that
// never started; the JSON line is printed only after a completed re-run.
int replayRace(const LaunchOptions& options) {
    std::string problem;
    auto recording = game::RaceRecording::load(options.replay, problem);
    if (!recording) {
        sw::log::error("--replay: " + problem);
        return 2;
    }
    const std::string build = buildId();
    if (recording->build != build) {
        sw::log::warning("--replay: recorded by another build (" + recording->build + ", this is " + build +
                         "); it may not re-run exactly");
    }
    // Declared before the store, so on every return the store is destroyed before its folder is
    // removed.
    ScratchFolder scratch;
    sw::Store store;
    if (scratch.path().empty() || !store.open(scratch.path() / "prefs.db", problem)) {
        sw::log::error("--replay: no store to run on: " + problem);
        return 1;
    }
    // The saved state as the race found it.
    for (const auto& [key, value] : recording->store) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            store.writeInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            store.writeFloat(key, *f);
        else
            store.writeString(key, std::get<std::string>(value));
    }

    std::vector<sw::ReplayBackend::Frame> frames;
    for (const auto& f : recording->frames)
        frames.push_back({f.seconds, f.timeScale});
    sw::ReplayBackend backend(std::move(frames));
    sw::Engine::Options engineOptions;
    engineOptions.seed = recording->seed;
    engineOptions.repeatableLoads = true;
    nlohmann::ordered_json report;
    bool identical = false;
    {
        // The inner block destroys the engine before the store it runs on is closed. The backend
        // gets its clock afterwards because the engine's constructor needs the backend first.
        sw::Engine engine(store, backend, engineOptions);
        backend.setClock(engine.time());
        engine.scenes().setBuildList(content::buildList());
        // The index alone is not enough: the scene at that place must also bear the recorded name.
        if (recording->level >= static_cast<int>(engine.scenes().buildList().size()) ||
            engine.scenes().buildList()[static_cast<std::size_t>(recording->level)].name !=
                recording->scene) {
            sw::log::error("--replay: this build has no scene \"" + recording->scene + "\" at " +
                           std::to_string(recording->level));
            return 2;
        }
        game::RaceRecorder* replay = nullptr;
        engine.scenes().setLoadedListener([&](sw::Scene& scene) {
            // Only the first load of the level gets a recorder; a later load leaves the pointer as
            // it is.
            if (replay == nullptr && scene.buildIndex() == recording->level)
                replay = scene.create("Race Recorder")
                             ->add<game::RaceRecorder>(game::RaceRecorder::Mode::Replay, *recording);
        });
        engine.scenes().loadImmediately(recording->level);
        while (!engine.quitRequested())
            engine.tick();
        if (replay == nullptr) {
            sw::log::error("--replay: the race scene did not start");
            return 1;
        }
        const bool sameSteps = static_cast<std::size_t>(replay->steps) == recording->steps.size();
        // Exact equality on purpose, with no tolerance: a faithful re-run gives the same bits.
        identical = replay->firstDifferentStep < 0 && sameSteps && replay->lapTime == recording->lapTime &&
                    replay->driftCoins == recording->driftCoins;
        // A differing step is reported as it is. If the compared steps agree but the counts don't,
        // it is the first index one side lacks: 900 steps against 1000 gives 900. Null means the
        // steps all matched.
        const nlohmann::ordered_json firstDifferent =
            replay->firstDifferentStep >= 0 ? nlohmann::ordered_json(replay->firstDifferentStep)
            : sameSteps                     ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(std::min<std::size_t>(
                              static_cast<std::size_t>(replay->steps), recording->steps.size()));
        report = {{"file", options.replay},
                  {"scene", recording->scene},
                  {"sameBuild", recording->build == build},
                  {"identical", identical},
                  {"firstDifferentStep", firstDifferent},
                  {"frames", backend.framesPlayed()},
                  {"steps", replay->steps},
                  {"recordedSteps", recording->steps.size()},
                  {"lapTime", replay->lapTime},
                  {"recordedLapTime", recording->lapTime},
                  {"driftCoins", replay->driftCoins},
                  {"recordedDriftCoins", recording->driftCoins}};
    }
    store.close();
    std::cout << nlohmann::ordered_json{{"replay", report}}.dump() << std::endl;
    if (!identical) {
        // Null here leaves only the lap time or the coins to differ.
        sw::log::error("--replay: the re-run differs from the recording" +
                       (report["firstDifferentStep"].is_null()
                            ? std::string(" in its lap time or drift coins")
                            : " from physics step " + report["firstDifferentStep"].dump() + " on"));
    }
    return identical ? 0 : 1;
}

}  // namespace app
