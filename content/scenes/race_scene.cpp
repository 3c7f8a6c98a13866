/*
 * Defines the race level, free drive and best-lap scenes, each as a name, a load step and a build
 * step. The load step only reads a track file into a PreparedRace, which travels in a std::any to
 * the build step that creates the objects from it. Both builders start with buildPlace and stop
 * when it returns nothing, so what follows can count on a loaded track.
 */
#include "content/scenes/race_scene.h"

#include <optional>

#include "content/hud/best_lap_hud.h"
#include "content/hud/race_hud.h"
#include "content/scenes/menu_scene.h"
#include "content/scenes/race_extras.h"
#include "content/tracks/track_builder.h"
#include "content/tracks/track_data.h"
#include "content/tracks/track_theme.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/motion_blur.h"
#include "engine/runtime/engine.h"
#include "game/cameras/camera_shake.h"
#include "game/cameras/vehicle_camera.h"
#include "game/menu/best_lap_offer.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui.h"
#include "game/race/ghost_car.h"
#include "game/race/ghost_recorder.h"
#include "game/state/scene_names.h"

namespace content {
namespace {

// What the loading thread prepares for a race scene: its track, or why it cannot be driven.
struct PreparedRace {
    // Empty after a failed load; buildPlace tests this, not the error text, to decide whether the
    // scene can go on.
    std::optional<TrackData> track;
    std::string error;
};

// The sky, sun and fog of the track's theme.
void dressEnvironment(sw::render::Environment& env, const TrackTheme& theme) {
    env.skyZenith = theme.skyZenith;
    env.skyHorizon = theme.skyHorizon;
    env.groundColor = glm::vec3(theme.ground);
    env.fogColor = theme.fogColor;
    env.fogDensity = theme.fogDensity;
    env.sunDirection = theme.sunDirection;
    env.sunColor = theme.sunColor;
    env.sunIntensity = theme.sunIntensity;
    env.ambientIntensity = theme.ambientIntensity;
    env.flareStrength = theme.flareStrength;
}

void buildCamera(sw::Scene& scene) {
    sw::SceneObject* camera = scene.create("Main Camera");
    camera->setTag("MainCamera");
    camera->add<sw::render::Camera>();
    camera->add<sw::render::BlurEffect>()->setEnabled(false);
    camera->add<sw::render::MotionBlur>();
    auto* chase = camera->add<game::VehicleCamera>();
    // The mask holds just the barrier layer's bit, so objects on other layers do not count in the
    // chase view's line-of-sight test.
    chase->lineOfSightMask = sw::PhysicsWorld::layerBit(kBarrierLayer);
    camera->add<game::CameraShake>();  // after the chase view, which places the camera it nudges
}

// The camera, the themed sky and ground, and the track itself. A track that cannot be driven never
// reaches play: the error is logged and the menu comes back, and nothing is returned.
std::optional<BuiltTrack> buildPlace(sw::Scene& scene, PreparedRace& prepared) {
    // Camera and environment come before the track is checked, so a scene that is about to fall
    // back to the menu has them too.
    buildCamera(scene);
    // The track's field reaches the fog all round.
    auto* env = scene.create("Environment")->add<sw::render::Environment>();
    env->groundToHorizon = true;
    if (!prepared.track) {
        sw::log::error(prepared.error);
        scene.engine().scenes().load(0);
        return std::nullopt;
    }
    // The track is dereferenced only from here on, after the check above has ruled out an empty
    // one.
    dressEnvironment(*env, trackTheme(prepared.track->theme));
    return buildTrack(scene, *prepared.track);
}

// Builds a scene to drive in. `timed` decides only whether the ghost's recorder and car are added:
// race levels pass true, free drive false.
void buildRace(sw::Scene& scene, PreparedRace& prepared, bool timed) {
    const std::optional<BuiltTrack> built = buildPlace(scene, prepared);
    if (!built)
        return;
    const BuiltTrack& track = *built;
    // Must exist before buildRaceExtras, which looks the controller up in the scene: with none
    // found it leaves out the power-up controls and places the pickups without a coin notice.
    scene.create("Race Controller")->add<game::GameUI>();
    buildRaceHud(scene, prepared.track->stars);
    auto* setup = scene.create("Race Setup")->add<game::AIControl>();
    setup->controlMode = sw::ControlMode::Mobile;
    setup->firstAINode = track.firstNode;
    setup->startPoint = track.startPoint;
    setup->CarsPrefabs = raceVehicleTemplates();
    if (timed) {
        // After the set-up, so the player's car exists when these first look for it.
        sw::SceneObject* ghost = scene.create("Ghost");
        ghost->add<game::GhostRecorder>();
        ghost->add<game::GhostCar>()->looks = carLookTemplates();
    }
    buildRaceExtras(scene, *prepared.track, track);
}

// Replays a lap instead of racing: the place is the same, but there is no race controller, car
// set-up or extras, just a ghost in watch mode and its own HUD.
void buildBestLap(sw::Scene& scene, PreparedRace& prepared, int level,
                  const std::shared_ptr<MenuEntry>& back) {
    if (!buildPlace(scene, prepared))
        return;
    auto* ghost = scene.create("Best Lap")->add<game::GhostCar>();
    ghost->watch = true;
    ghost->level = level;
    ghost->looks = carLookTemplates();
    sw::Engine* engine = &scene.engine();
    // Captures `back` by value, so the shared entry lives as long as the callback. It is written
    // before the menu is loaded, and left out when the caller gave none.
    buildBestLapHud(scene, *ghost, [engine, back] {
        if (back)
            *back = MenuEntry::Levels;
        engine->scenes().load(0);
    });
}

// A failed read does not stop the load: loadTrack puts the reason in `error`, and buildPlace deals
// with it later. The std::any must hold exactly a PreparedRace, since the build steps' any_cast
// throws on another type.
std::any prepareTrack(const std::string& file) {
    PreparedRace prepared;
    prepared.track = loadTrack(trackFolder() / file, prepared.error);
    return prepared;
}

}  // namespace

// Pads to two digits: 7 gives "level07.track.json", 12 gives "level12.track.json".
std::string levelTrackFile(int level) {
    const std::string number = std::to_string(level);
    return "level" + std::string(number.size() < 2 ? "0" : "") + number + ".track.json";
}

// The scene's name is not padded as the file's is: level 7 is scene "level7" but reads
// "level07.track.json".
sw::SceneDefinition raceSceneDefinition(int level) {
    return {
        "level" + std::to_string(level),
        [level](sw::LoadProgress&) { return prepareTrack(levelTrackFile(level)); },
        [](sw::Scene& s, std::any& prepared) { buildRace(s, std::any_cast<PreparedRace&>(prepared), true); }};
}

sw::SceneDefinition bestLapSceneDefinition(int level, std::shared_ptr<MenuEntry> back) {
    return {game::BestLapOffer::sceneName(level),
            [level](sw::LoadProgress&) { return prepareTrack(levelTrackFile(level)); },
            [level, back](sw::Scene& s, std::any& prepared) {
                buildBestLap(s, std::any_cast<PreparedRace&>(prepared), level, back);
            }};
}

sw::SceneDefinition freeDriveSceneDefinition() {
    return {std::string(game::scenes::kFreeDrive),
            [](sw::LoadProgress&) { return prepareTrack(kFreeDriveTrackFile); },
            [](sw::Scene& s, std::any& prepared) {
                buildRace(s, std::any_cast<PreparedRace&>(prepared), false);
            }};
}

}  // namespace content
