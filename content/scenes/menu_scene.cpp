#include "content/scenes/menu_scene.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "content/garage/garage_extras.h"
#include "content/garage/garage_return.h"
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "content/garage/showroom.h"
#include "content/scenes/race_scene.h"
#include "content/scenes/showroom_bars.h"
#include "content/tracks/track_data.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "game/garage/renk_secme.h"
#include "game/garage/teker_secme.h"
#include "game/menu/game_manager_menu.h"
#include "game/menu/main_menu.h"
#include "game/race/format_seconds_script.h"
#include "vehicle/vehicle_catalogue.h"

namespace content {
namespace {

/// The camera rig, looking at the car from its front left; the menu turns it about the car.
sw::SceneObject* buildRig(sw::Scene& scene, const Showroom& showroom) {
    sw::SceneObject* rig = scene.create("Menu");
    const glm::vec3 pivot = showroom.vehicleRoot->transform().position();
    rig->transform().setPosition(pivot + glm::vec3(-3.3f, 1.5f, 4.0f));
    rig->transform().lookAt(pivot + glm::vec3(0.0f, 0.45f, 0.0f));
    sw::SceneObject* cameraObject = scene.create("Main Camera", rig);
    // Turned a little left of the car, so that the car stands right of the menu's buttons however
    // the rig turns.
    cameraObject->transform().setLocalEulerAngles({0.0f, -9.0f, 0.0f});
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->add<sw::render::Camera>();
    camera->fieldOfView = 60.0f;
    return rig;
}

void wireVehicles(game::MainMenu& menu, const Showroom& showroom) {
    const auto& list = sw::VehicleCatalogue::cars();
    for (std::size_t i = 0; i < showroom.cars.size(); ++i) {
        const ShowroomCar& car = showroom.cars[i];
        game::MainMenu::VehicleSetting v;
        v.name = std::string(list[i].name);
        v.price = list[i].price;
        v.vehicle = car.vehicle;
        v.wheelSmokes = car.wheelSmokes;
        v.ringMat = car.ringMat;
        v.smokeMat = car.smokeMat;
        v.rearWheels = car.rearWheels;
        menu.vehicleSetting.push_back(v);
        // Erase-all greys the rims.
        menu.allRestMaterials.push_back(car.ringMat);
    }
}

/// Each level's place as its track file names it, in capitals; empty for a track that cannot be read
/// (the race itself says why).
std::vector<std::string> levelPlaces(int levels) {
    std::vector<std::string> places;
    for (int level = 1; level <= levels; ++level) {
        std::string error;
        const std::optional<TrackData> track = loadTrack(trackFolder() / levelTrackFile(level), error);
        std::string place = track ? track->name : std::string();
        std::transform(place.begin(), place.end(), place.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        places.push_back(place);
    }
    return places;
}

void buildMusic(sw::Scene& scene, game::MainMenu& menu) {
    auto* music = scene.create("Menu Music")->add<sw::audio::AudioSource>();
    music->setClip(scene.engine().audio().sounds().get("menuMusic"));
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.6f;
    menu.menuMusic = music;
}

}  // namespace

void buildMenuScene(sw::Scene& scene, const MenuSceneOptions& options) {
    const Showroom showroom = buildShowroom(scene);

    sw::SceneObject* rig = buildRig(scene, showroom);
    auto* menu = rig->add<game::MainMenu>();
    rig->add<game::FormatSecondsScript>();
    menu->vehicleRoot = showroom.vehicleRoot;
    wireVehicles(*menu, showroom);
    if (!ShowroomBars::fill(*menu))
        rig->add<ShowroomBars>()->menu = menu;
    auto* manager = scene.create("Game Manager")->add<game::GameManagerMenu>();
    sw::SceneObject* garage = scene.create("Garage");
    auto* paints = garage->add<game::RenkSecme>();
    auto* wheels = garage->add<game::TekerSecme>();

    MenuKit kit(scene);
    sw::SceneObject* canvas = scene.create("Menu UI");
    // The whole layout on every phone shape, 4:3 to 21:9.
    sw::ui::CanvasSettings fit;
    fit.shrinkToFit = true;
    canvas->add<sw::ui::Canvas>(fit);
    // Creation order is draw order: the panels, then the balance, settings, notices, fade and loading.
    buildMainPanel(kit, canvas, *menu, *manager);
    buildShowroomPanel(kit, canvas, showroom, *menu, *manager, *paints, *wheels);
    const int levels = std::max(options.levels, 1);
    buildLevelPanel(kit, canvas, *menu, levels, levelPlaces(levels));
    buildSettingsPanel(kit, canvas, *menu);
    buildMenuOverlays(kit, canvas, *menu, *manager);
    buildGarageExtras(kit, canvas, *menu);
    buildMusic(scene, *menu);
    if (options.entry != MenuEntry::MainPanel) {
        auto* back = scene.create("Garage Return")->add<GarageReturn>();
        back->menu = menu;
        back->levels = options.entry == MenuEntry::Levels;
    }
}

}  // namespace content
