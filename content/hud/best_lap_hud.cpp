/*
 * Lays out the replay screen and leaves its moving parts to others: the ghost receives pointers to
 * the two texts that change, and the buttons reach the camera and the caller's way back.
 */
#include "content/hud/best_lap_hud.h"

#include <utility>

#include "content/garage/menu_kit.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ghost_car.h"

namespace content {

using namespace menu_style;

void buildBestLapHud(sw::Scene& scene, game::GhostCar& ghost, std::function<void()> back) {
    MenuKit kit(scene);
    sw::SceneObject* canvas = scene.create("Best Lap UI");
    sw::ui::CanvasSettings fit;
    fit.shrinkToFit = true;
    canvas->add<sw::ui::Canvas>(fit);
    kit.text("Best Lap Title", canvas, kTopLeft, {60.0f, -40.0f}, {900.0f, 90.0f}, "BEST LAP", 64);
    // The ghost gets this pointer and the clock's, so both texts must outlive its use of them. The
    // wording set here stands until something rewrites it.
    ghost.titleText =
        kit.text("Best Lap Time", canvas, kTopLeft, {60.0f, -130.0f}, {900.0f, 70.0f}, "NO BEST LAP YET", 44);
    ghost.titleText->setColor(kAccent);
    ghost.clockText = kit.text("Best Lap Clock", canvas, kTopLeft, {60.0f, -200.0f}, {900.0f, 70.0f}, "", 44);
    kit.button("Best Lap View", canvas, kTopRight, {-320.0f, -40.0f}, {240.0f, 100.0f}, "VIEW")
        ->bind("CameraSwitch", [] {
            // Looked up at each press rather than captured, so a press without a camera does
            // nothing.
            if (game::VehicleCamera* camera = game::VehicleCamera::manage)
                camera->CameraSwitch();
        });
    kit.backButton("Best Lap Back", canvas, kTopRight, {-40.0f, -40.0f}, {240.0f, 100.0f}, "BACK",
                   kAccentDark)
        ->bind("BackToMenu", std::move(back));
}

}  // namespace content
