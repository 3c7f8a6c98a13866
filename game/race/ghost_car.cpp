#include "game/race/ghost_car.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {
namespace {

/// s the ghost stays at its finish before it goes (a race) or drives again (watching).
constexpr float kLinger = 1.5f;

}  // namespace

void GhostCar::describe(sw::Fields& f) const {
    f.add("watch", watch);
    f.add("level", level);
    f.add("shown", shown);
    f.add("clock", clock);
    f.add("lapTime", lapTime);
    f.add("car", static_cast<const sw::SceneObject*>(car));
}

void GhostCar::start() {
    sw::Store& store = engine().store();
    if (!watch && store.readInt(keys::GhostActive) != 0)
        return;
    const int n = level != 0 ? level : scene().buildIndex();
    const std::string key = keys::ghostLap(n);
    const std::string text = store.readString(key);
    if (text.empty())
        return;
    std::string problem;
    lap_ = GhostLap::decode(text, problem);
    if (!lap_) {
        sw::log::warning(key + " holds " + problem + "; no ghost is shown");
        return;
    }
    if (looks.empty())
        return;
    lapTime = lap_->lapTime;
    const auto look = static_cast<std::size_t>(lap_->vehicle) < looks.size() ? lap_->vehicle : 0;
    const GhostLap::Pose first = lap_->poseAt(0.0f);
    car = scene().instantiate(looks[static_cast<std::size_t>(look)], first.position, first.rotation,
                              "Ghost Car");
    makeSeeThrough(*car);
    shown = true;
    if (watch) {
        // The chase and trackside views follow the ghost, there being no car of the player's.
        if (VehicleCamera* camera = VehicleCamera::manage) {
            camera->target = car;
            // Framed as a race car's chase view is; and no trackside point is chosen yet, so the
            // first trackside view picks one near the ghost rather than the track's origin.
            camera->distance = 7.0f;
            camera->height = 1.6f;
            camera->angle = 14.0f;
            camera->farCameraView = false;
            camera->farCameraPosition = first.position + glm::vec3(0.0f, 1.0e4f, 0.0f);
        }
        if (titleText != nullptr)
            titleText->setText(GameUI::FormatSeconds(lapTime));
    }
}

void GhostCar::makeSeeThrough(sw::SceneObject& root) {
    // One shared see-through material, no shadow either way: the ghost costs a few blended draws.
    sw::render::Material& ghost =
        engine().materials().obtain("Ghost Car", "Standard", [](sw::render::Material& m) {
            m.setColor("_Color", {0.55f, 0.85f, 1.0f, 1.0f});
            m.setColor("_EmissionColor", {0.12f, 0.25f, 0.35f, 1.0f});
            m.setFloat("_Transparency", 0.38f);
        });
    if (auto* r = root.get<sw::render::MeshRenderer>()) {
        r->setSharedMaterial(&ghost);
        r->castShadows = false;
        r->receiveShadows = false;
    }
    for (sw::SceneObject* child : root.children())
        makeSeeThrough(*child);
}

// After the updates, so it reads the race clock this frame has reached.
void GhostCar::lateUpdate() {
    if (!shown || car == nullptr)
        return;
    const float dt = engine().time().deltaTime();
    if (watch) {
        clock += dt;
        if (clock > lapTime + kLinger)
            clock = 0.0f;
    } else {
        const GameUI* race = GameUI::manage;
        const sw::VehicleController* player = AIControl::CurrentVehicle;
        const AIVehicle* driver = player != nullptr ? player->object().get<AIVehicle>() : nullptr;
        if (race != nullptr && race->gameFinished) {
            clock += dt;  // the player's clock has stopped; the ghost finishes its own lap
        } else if (race != nullptr && race->gameStarted && driver != nullptr) {
            clock = driver->playerCurrentTime;
        } else {
            clock = 0.0f;
        }
        car->setActive(clock <= lapTime + kLinger);
    }
    if (watch && clockText != nullptr)
        clockText->setText("Lap: " + GameUI::FormatSeconds(std::min(clock, lapTime)));
    const GhostLap::Pose pose = lap_->poseAt(clock);
    car->transform().setPosition(pose.position);
    car->transform().setRotation(pose.rotation);
}

}  // namespace game
