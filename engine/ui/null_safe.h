#pragma once

#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

// The small writes a screen's controller makes to parts the designer may have left unwired: each
// does nothing when its target is missing, so a scene without a label still runs.
namespace sw::ui {

inline void show(SceneObject* object, bool visible) {
    if (object != nullptr)
        object->setActive(visible);
}
inline void setText(Text* text, std::string value) {
    if (text != nullptr)
        text->setText(std::move(value));
}
inline void setColor(Graphic* graphic, const glm::vec4& color) {
    if (graphic != nullptr)
        graphic->setColor(color);
}
inline void setBar(Slider* slider, float value) {
    if (slider != nullptr)
        slider->setValue(value);
}
inline void setInteractable(Button* button, bool interactable) {
    if (button != nullptr)
        button->setInteractable(interactable);
}
inline SceneObject* objectOf(UiElement* element) {
    return element != nullptr ? &element->object() : nullptr;
}

}  // namespace sw::ui
