#include "engine/ui/back_key.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace sw::ui {

void BackKey::update() {
    if (!services().get<Input>().keyPressed(Key::Escape))
        return;
    const std::uint64_t frame = services().get<Time>().frameCount() + 1;
    // The first BackKey to run this frame answers for all of them; the others must not look again,
    // as the first one's button may have just shown theirs.
    for (const BackKey* other : scene().behavioursOf<BackKey>()) {
        if (other->answered_ == frame)
            return;
    }
    answered_ = frame;
    if (Button* button = target())
        button->click();
}

Button* BackKey::target() const {
    UiSystem& ui = services().get<UiSystem>();
    Button* top = nullptr;
    // Draw order is also who is on top: the last one placed wins.
    ui.forEachPlaced(scene(), [&](UiElement& e, const Placement& p) {
        auto* button = dynamic_cast<Button*>(&e);
        if (button == nullptr || button->object().get<BackKey>() == nullptr || !button->interactable())
            return;
        if (ui.hitTest(scene(), p.centre()).control == button)
            top = button;
    });
    return top;
}

}  // namespace sw::ui
