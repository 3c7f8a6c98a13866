/*
 * Turns a key press into a click on the object's Button, looked up at each press; without a Button
 * the press does nothing, and an Unknown key turns the check off.
 */
#include "game/pickups/run_button.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"

namespace game {

void RunButton::describe(sw::Fields& f) const {
    f.add("keyPress", std::string(sw::keyName(keyPress)));
}

void RunButton::update() {
    if (keyPress == sw::Key::Unknown || !engine().input().keyPressed(keyPress))
        return;
    if (auto* button = object().get<sw::ui::Button>())
        button->click();
}

}  // namespace game
