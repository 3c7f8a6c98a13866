#include "game/garage/buttons.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "game/garage/main_material.h"

namespace game {

void Buttons::describe(sw::Fields& f) const {
    f.add("Mat", Mat);
    f.add("PaintObject", PaintObject);
}

void Buttons::start() {
    auto* button = object().get<sw::ui::Button>();
    if (button == nullptr) {
        sw::log::warning("Buttons on \"" + object().name() + "\" has no button to listen to");
        return;
    }
    button->addClickListener([this] { Onclick(); });
}

void Buttons::Onclick() {
    // An entry without a mesh renderer has nothing to paint and is passed over.
    for (sw::SceneObject* target : PaintObject)
        paintMainMaterial(target, Mat);
}

}  // namespace game
