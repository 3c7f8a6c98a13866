#pragma once

#include <nlohmann/json.hpp>

namespace sw {
class Scene;
}
namespace sw::automation {
class ScriptRunner;
}

namespace sw::ui {

/// Registers `tap`, `hold`, `toggle`, `slider`, `dropdown` and `dump ui` with the runner.
///
/// Every control command acts as a finger would, through the input of the following frames, on
/// the centre of the target (`@Handler`, `@Handler(arg)` or an object name) or of the option row:
/// - `tap`: down, one frame, up, one frame;
/// - `hold`: down, SECONDS of frames, up, one frame;
/// - `toggle`: a tap, only when the toggle is not in the state asked for;
/// - `slider`: down on the handle, one frame, a move to VALUE's place, one frame, up, one frame;
///   pixels cannot express every value, so the slider is then set to VALUE exactly, which
///   notifies like a drag when it differs;
/// - `dropdown`: a tap that opens the list (unless it is open), then a tap on row INDEX.
/// A target that is missing, hidden, not interactable, covered by another element at its centre,
/// off screen, ambiguous or of the wrong kind ends the script with status 3 and a message.
void addUiCommands(automation::ScriptRunner& runner);

class UiSystem;

/// `{"ui":[…]}`: every UI element of the scene in creation order (see UiElement::dumpEntry). An
/// element that is laid out also gets "rect" ([x, y, width, height] of its screen bounds, in pixels
/// from the bottom-left corner, as `pointer` and `touch` take them) and "covered" (something drawn
/// above it takes a press at its centre); a control also gets "usable" (visible, interactable,
/// uncovered and on screen: a tap at its centre presses it).
nlohmann::ordered_json dumpUi(Scene& scene, const UiSystem& ui);

}  // namespace sw::ui
