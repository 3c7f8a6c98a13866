#include "content/scenes/race_extras.h"

#include "content/hud/bonus_panel.h"
#include "content/hud/power_up_controls.h"
#include "content/hud/race_map.h"
#include "content/tracks/pickup_placement.h"
#include "engine/core/scene.h"
#include "engine/render/depth_of_field.h"
#include "game/cameras/lerp_dof.h"
#include "game/pickups/araba_game_manager.h"
#include "game/pickups/notice_timer.h"
#include "game/race/game_ui.h"

namespace content {
namespace {

constexpr float kMarkerHeight = 4.5f;  ///< m above the finish line

void buildDepthOfField(sw::Scene& scene) {
    sw::SceneObject* camera = scene.mainCamera();
    if (camera == nullptr)
        return;
    // A slow breath of focus far down the road; the car, a few metres ahead, stays sharp.
    auto* dof = camera->add<sw::render::DepthOfField>();
    dof->focalLength = 30.0f;
    dof->focalSize = 36.0f;
    dof->aperture = 0.3f;
    dof->maxBlur = 3.0f;
    auto* swing = camera->add<game::lerpDOF>();
    swing->lerpTo = 22.0f;
    swing->Optimizer = 0.5f;
}

}  // namespace

void buildRaceExtras(sw::Scene& scene, const TrackData& data, const BuiltTrack& track) {
    scene.create("Game Manager")->add<game::arabaGameManager>();
    buildDepthOfField(scene);

    sw::SceneObject* markerPoint = nullptr;
    if (track.finish != nullptr) {
        markerPoint = scene.create("Finish Marker Point", track.finish);
        markerPoint->transform().setLocalPosition({0.0f, kMarkerHeight, 0.0f});
    }
    buildRaceMap(scene, markerPoint);

    const auto controllers = scene.behavioursOf<game::GameUI>();
    game::GameUI* ui = controllers.empty() ? nullptr : controllers.front();
    if (ui != nullptr)
        buildPowerUpControls(scene, *ui);
    // The race controller's coin notice serves the pickups too; it carries the timer that hides it.
    if (ui != nullptr && ui->kazandinParaA != nullptr &&
        ui->kazandinParaA->get<game::NoticeTimer>() == nullptr)
        ui->kazandinParaA->add<game::NoticeTimer>();
    placePickups(scene, data, ui != nullptr ? ui->kazandinParaA : nullptr,
                 ui != nullptr ? ui->kazandinPara : nullptr);
    buildBonusPanel(scene);
}

}  // namespace content
