// MainMenu: the showroom: the turntable, the vehicle on show, buying and colours.
#include "game/menu/main_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menu/main_menu_look.h"
#include "game/race/format_seconds_script.h"
#include "game/race/time_text.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_catalogue.h"

namespace game {

using namespace main_menu_look;

// --- showroom -------------------------------------------------------------------------------------

void MainMenu::update() {
    // Runs once a frame. The record is looked up once and may be null; then only the vehicle's own
    // parts are skipped, while the loading transition and the turntable still get their turn.
    const float dt = engine().time().deltaTime();
    VehicleSetting* r = shownRecord();
    if (r != nullptr)
        spinPreview(*r, dt);
    transition_.loadingRule();
    if (r != nullptr)
        showVehicleInfo(*r);
    turnTable(dt);
}

void MainMenu::spinPreview(VehicleSetting& r, float dt) {
    // The key is read on each call, so a change made elsewhere shows on the next frame without any
    // notice being sent.
    if (engine().store().readInt(keys::donsunmu) == 1) {
        if (r.rearWheels != nullptr) {
            sw::Transform& wheels = r.rearWheels->transform();
            // Multiplying on the right turns the wheels about their own X axis, whatever way the
            // car faces. Scaling by dt keeps the spin speed the same at any frame rate.
            wheels.setLocalRotation(wheels.localRotation() *
                                    sw::math::angleAxis(dt * settings_.wheelSpinSpeed, {1.0f, 0.0f, 0.0f}));
        }
        show(r.wheelSmokes, true);
    } else {
        show(r.wheelSmokes, false);
    }
}

void MainMenu::showVehicleInfo(VehicleSetting& r) {
    // The power figures are on a scale of 100 and the bars take a fraction: a speed of 75 fills
    // 0.75 of the bar.
    setBar(menuGUI.VehicleSpeed, r.vehiclePower.speed / 100.0f);
    setBar(menuGUI.VehicleBraking, r.vehiclePower.braking / 100.0f);
    setBar(menuGUI.VehicleNitro, r.vehiclePower.nitro / 100.0f);
    setText(menuGUI.VehicleName, r.name);
    if (r.Bought) {
        show(menuGUI.customizeVehicle, true);
        show(menuGUI.buyNewVehicle, false);
        setText(menuGUI.VehiclePrice, "BOUGHT");
        // Browsing is also choosing: as soon as an owned vehicle is on show it becomes the stored
        // one. Passing over a vehicle not yet bought leaves the last owned choice in the store.
        engine().store().writeInt(keys::CurrentVehicle, currentVehicleNumber);
    } else {
        show(menuGUI.customizeVehicle, false);
        show(menuGUI.buyNewVehicle, true);
        setText(menuGUI.VehiclePrice, "COST: " + std::to_string(r.price));
    }
}

// Works in two stages. First it eases x, the turn in this frame, towards either the idle step or
// the drag; then it swings this object around the vehicle by that much. Since x is kept between
// frames, a drag fades into the idle turn instead of stopping dead.
void MainMenu::turnTable(float dt) {
    const sw::Input& input = engine().input();
    // Fingers (and the mouse) that the UI took, on a button or a slider, are not the showroom's.
    const sw::Touch* finger = nullptr;
    int fingers = 0;
    for (const sw::Touch& t : input.touches()) {
        if (input.touchConsumed(t.id))
            continue;
        // With several free touches the last one is kept, but it is used only when the count comes
        // to exactly one.
        finger = &t;
        ++fingers;
    }
    // The mouse counts as one more finger, so a held button together with a free touch makes two
    // and the table goes back to idling.
    const bool mouseDrag = input.mouseButton(0) && !input.pointerConsumed();
    if (mouseDrag)
        ++fingers;

    sw::SceneObject* cameraObject = scene().mainCamera();
    sw::render::Camera* camera = cameraObject != nullptr ? cameraObject->get<sw::render::Camera>() : nullptr;
    const float idleStep = cameraRotateSpeed * settings_.idleTurn;

    // No pointer, more than one, or the open level panel all lead to the idle turn, and the view
    // widens back to its resting angle.
    if (fingers != 1 || activePanel == Panels::SelectLevel) {
        x = sw::math::lerp(x, idleStep, dt * settings_.turnEasing);
        if (camera != nullptr) {
            camera->fieldOfView = sw::math::lerp(camera->fieldOfView, settings_.restingFieldOfView, dt);
        }
    } else {
        // Exactly one pointer is left here: the touch if there is one, otherwise the mouse.
        const glm::vec2 moved = finger != nullptr ? finger->delta : input.pointerDelta();
        // A finger or mouse held still is not a drag. Neither x nor the field of view is eased
        // then, so the table keeps the step it had.
        const bool dragging = finger != nullptr ? finger->phase == sw::TouchPhase::Moved || moved.x != 0.0f
                                                : moved != glm::vec2(0.0f);
        if (dragging) {
            // The limit stops a fast swipe from flinging the camera around. std::clamp needs its
            // low bound no greater than its high one, so dragLimit must not be negative.
            const float c = std::clamp(moved.x, -settings_.dragLimit, settings_.dragLimit);
            x = sw::math::lerp(x, c * cameraRotateSpeed, dt * settings_.turnEasing);
            if (camera != nullptr) {
                // Brought into range before easing, so a camera that starts outside the two angles
                // joins at the nearer one. dragFieldOfView must not be greater than
                // restingFieldOfView, again for std::clamp.
                const float limited =
                    std::clamp(camera->fieldOfView, settings_.dragFieldOfView, settings_.restingFieldOfView);
                camera->fieldOfView = sw::math::lerp(limited, settings_.dragFieldOfView, dt);
            }
        }
    }

    // Without a vehicle there is no centre to turn about; the easing above has still been done.
    if (vehicleRoot == nullptr)
        return;
    const glm::vec3 pivot = vehicleRoot->transform().position();
    const glm::quat turn = sw::math::angleAxis(x, {0.0f, 1.0f, 0.0f});
    sw::Transform& rig = transform();
    // The offset from the pivot is turned about the vertical axis and added back, which keeps the
    // distance and height. The same turn is then put in front of the rotation, so the vehicle
    // stays at the same place in the view.
    rig.setPosition(pivot + turn * (rig.position() - pivot));
    rig.setRotation(turn * rig.rotation());
}

void MainMenu::NextVehicle() {
    if (vehicleSetting.empty())
        return;
    const int count = static_cast<int>(vehicleSetting.size());
    // Wraps past the end: with 4 vehicles, 3 goes to 4 % 4 = 0. The check for an empty list also
    // keeps the modulo from dividing by zero.
    showVehicle((currentVehicleNumber + 1) % count);
}

void MainMenu::PreviousVehicle() {
    if (vehicleSetting.empty())
        return;
    const int count = static_cast<int>(vehicleSetting.size());
    // Adding count first keeps the left side from going negative: with 4 vehicles, 0 gives (0 - 1
    // + 4) % 4 = 3, whereas -1 % 4 is -1 in C++.
    showVehicle((currentVehicleNumber - 1 + count) % count);
}

void MainMenu::BuyVehicle() {
    // The catalogue's price is charged, the same the menu scene gave the record's label; the car
    // owned from the start is not for sale.
    const sw::VehicleCatalogue::Car* car = sw::VehicleCatalogue::find(currentVehicleNumber);
    if (car == nullptr || car->price <= 0)
        return;
    const std::int32_t price = car->price;
    sw::Store& store = engine().store();
    const std::int32_t coins = store.readInt(keys::GameScore);
    // Having exactly the price is enough: 500 coins buy a vehicle costing 500 and leave 0. Being
    // short only opens the notice, and nothing is stored.
    if (coins < price) {
        show(menuPanels.EnoughMoney, true);
        return;
    }
    store.writeInt(keys::boughtVehicle(currentVehicleNumber), 1);
    // The record in memory is updated along with the store, because showVehicleInfo looks at the
    // record to switch from the buy button to the customise one.
    if (VehicleSetting* r = shownRecord())
        r->Bought = true;
    store.writeInt(keys::GameScore, coins - price);
}

void MainMenu::ActiveCurrentColor(sw::ui::Image* activeImage) {
    if (activeImage == nullptr)
        return;
    mainColor = activeImage->color();
    // Only the swatch's red, green and blue are taken; smoke gets its own fixed alpha, so an
    // opaque swatch does not make it solid.
    const glm::vec4 smoke{mainColor.x, mainColor.y, mainColor.z, kSmokeAlpha};
    if (VehicleSetting* r = shownRecord(); r != nullptr && r->smokeMat != nullptr)
        r->smokeMat->setColor("_TintColor", smoke);
    // Stored even when the record has no smoke material to tint.
    storeColor(engine().store(), keys::vehicleSmokeColor(currentVehicleNumber), smoke);
}

void MainMenu::ActiveSmokeColor(sw::ui::Image* activeImage) {
    show(objectOf(activeImage), true);
}

void MainMenu::RandomColor() {
    VehicleSetting* r = shownRecord();
    if (r == nullptr)
        return;
    sw::Engine& e = engine();
    // The next float above the maximum, so that 1.1 itself can be drawn if the range leaves out
    // its upper end. The second argument of nextafter only gives the direction.
    const float top = std::nextafter(kRandomColorMax, 2.0f * kRandomColorMax);
    auto draw = [&] { return e.randomRange(0.0f, top); };
    const glm::vec4 rims{draw(), draw(), draw(), 1.0f};
    const glm::vec4 smoke{draw(), draw(), draw(), kSmokeAlpha};
    if (r->ringMat != nullptr)
        r->ringMat->setColor("_Color", rims);
    if (r->smokeMat != nullptr)
        r->smokeMat->setColor("_TintColor", smoke);
    // Stored as the materials now hold them.
    if (r->ringMat != nullptr) {
        // Both colours are read back from the material, and a material that is missing leaves its
        // stored colour alone.
        storeColor(e.store(), keys::vehicleWheelsColor(currentVehicleNumber), r->ringMat->getColor("_Color"));
    }
    if (r->smokeMat != nullptr) {
        storeColor(e.store(), keys::vehicleSmokeColor(currentVehicleNumber),
                   r->smokeMat->getColor("_TintColor"));
    }
}

}  // namespace game
