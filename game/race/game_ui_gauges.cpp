// GameUI: the gauges: speed, gear, tachometer needle and shift bar.
#include "game/race/game_ui.h"

#include <algorithm>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui_look.h"
#include "vehicle/vehicle_controller.h"

namespace game {

using namespace game_ui_look;

// Reads the gauges from the car in AIControl::CurrentVehicle; with no car, the labels, the needle
// and the bar keep what they last showed.
void GameUI::ShowCarUI() {
    const sw::VehicleController* car = AIControl::CurrentVehicle;
    if (car == nullptr)
        return;
    ShowCarUI({car->currentGear(), car->speedKmh(), car->engineRpm(), car->shiftBoost});
}

void GameUI::ShowCarUI(const CarReading& car) {
    gearst = car.gear;
    // The cast drops the fraction, so 99.9 reads as 99.
    setText(carUI.speedText, std::to_string(static_cast<std::int32_t>(car.speed)));

    // Above a speed of 1, a gear of 1 or more shows its number and a lower one, 0 included, shows
    // R; at 1 or below the label is N whatever the gear.
    if (gearst >= 1 && car.speed > 1.0f) {
        setColor(carUI.GearText, kGreen);
        setText(carUI.GearText, std::to_string(gearst));
    } else if (car.speed > 1.0f) {
        setColor(carUI.GearText, kRed);
        setText(carUI.GearText, "R");
    } else {
        setColor(carUI.GearText, kWhite);
        setText(carUI.GearText, "N");
    }

    // 0 rpm stands the needle at +175°; every 20 rpm turn it a degree clockwise, down to −90°.
    thisAngle = std::clamp(car.rpm / 20.0f - 175.0f, -180.0f, 90.0f);
    // At 3000 rpm thisAngle is 150 − 175 = −25, so the needle is set to +25°; from 5300 rpm on,
    // the clamp holds it at −90°.
    if (carUI.tachometerNeedle != nullptr)
        carUI.tachometerNeedle->rect().setRotation(-thisAngle);
    if (carUI.barShiftGUI != nullptr)
        carUI.barShiftGUI->rect().setScale(glm::vec2(car.shiftBoost / 100.0f, 1.0f));
}

}  // namespace game
