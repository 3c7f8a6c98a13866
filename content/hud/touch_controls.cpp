/*
 * Copies the held state of the HUD's buttons into the touch buttons of the current player vehicle,
 * which is looked up anew on every call, so a change of car needs no rewiring. Without a vehicle
 * nothing is written.
 */
#include "content/hud/touch_controls.h"

#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "game/race/ai_control.h"
#include "vehicle/vehicle_controller.h"

namespace content {
namespace {

/// Held by either button; with neither button built, the control is not touched.
void feedOne(bool& held, const sw::ui::Button* a, const sw::ui::Button* b = nullptr) {
    if (a == nullptr && b == nullptr)
        return;
    // Writes false as well as true, so lifting the finger releases the control; with a pair of
    // buttons, letting go of one keeps it held while the other is down.
    held = (a != nullptr && a->held()) || (b != nullptr && b->held());
}

}  // namespace

void TouchControls::feed() {
    sw::VehicleController* car = game::AIControl::CurrentVehicle;
    if (car == nullptr)
        return;
    sw::PlayerControls::TouchButtons& touch = car->touchButtons;
    feedOne(touch.throttle, throttle, tiltThrottle);
    feedOne(touch.brake, brake, tiltBrake);
    feedOne(touch.left, left);
    feedOne(touch.right, right);
    feedOne(touch.handbrake, handbrake, tiltHandbrake);
    feedOne(touch.nitro, nitro);
}

void TouchControls::describe(sw::Fields& f) const {
    f.add("throttle", throttle);
    f.add("brake", brake);
    f.add("left", left);
    f.add("right", right);
    f.add("handbrake", handbrake);
    f.add("nitro", nitro);
    f.add("tiltThrottle", tiltThrottle);
    f.add("tiltBrake", tiltBrake);
    f.add("tiltHandbrake", tiltHandbrake);
}

}  // namespace content
