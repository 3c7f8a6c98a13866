#include "content/automation/settings_commands.h"

#include "engine/audio/audio_source.h"
#include "engine/automation/script_runner.h"
#include "engine/core/json_number.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/menu/main_menu.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "vehicle/player_controls.h"

namespace content {
namespace {

using Json = nlohmann::ordered_json;

/// The music source of the active scene: the menu's or the race's; nullptr when it has none.
const sw::audio::AudioSource* sceneMusic(sw::Engine& engine) {
    sw::Scene* scene = engine.scene();
    if (scene == nullptr)
        return nullptr;
    for (const game::MainMenu* menu : scene->behavioursOf<game::MainMenu>()) {
        if (menu->menuMusic != nullptr)
            return menu->menuMusic;
    }
    for (const game::GameUI* race : scene->behavioursOf<game::GameUI>()) {
        if (race->sounds.music != nullptr)
            return race->sounds.music;
    }
    return nullptr;
}

}  // namespace

Json dumpSettings(sw::Engine& engine) {
    namespace keys = game::keys;
    sw::Store& store = engine.store();
    const auto& quality = engine.graphics().quality();
    Json settings;
    settings["quality"] = {{"level", quality.levelIndex()}, {"name", quality.current().name}};
    settings["listenerVolume"] = sw::jsonNumber(engine.audio().listenerVolume());
    settings["listenerPaused"] = engine.audio().paused();
    // What the music source does now; with no music playing, what the next scene will apply.
    const sw::audio::AudioSource* music = sceneMusic(engine);
    settings["musicMuted"] = music != nullptr ? music->mute : store.readInt(keys::MusicActive) != 0;
    // Start-up stores "Buttons" when the key is empty, so an empty mode is shown as the menu
    // will make it.
    const std::string mode = store.readString(keys::ControlMode);
    settings["controlMode"] = mode.empty() ? std::string(keys::controlMode::Buttons) : mode;
    settings["sensitivity"] =
        sw::jsonNumber(sw::PlayerControls::usableSensitivity(store.readFloat(keys::Sensitivity)));
    settings["vibration"] = store.readInt(keys::VibrationActive) == 0;
    settings["driftAssist"] = store.readInt(keys::DriftAssistOff) == 0;
    settings["ghost"] = store.readInt(keys::GhostActive) == 0;
    return {{"settings", settings}};
}

void addSettingsCommands(sw::automation::ScriptRunner& runner) {
    using sw::automation::ScriptLine;
    using sw::automation::ScriptRunner;
    runner.addCommand(
        "dump settings",
        [](const ScriptLine& l) { return ScriptRunner::expectWords(l, 2, 2, "dump settings"); },
        [&runner](const ScriptLine&) {
            runner.emit(dumpSettings(runner.engine()));
            return static_cast<int>(ScriptRunner::kOk);
        });
}

}  // namespace content
