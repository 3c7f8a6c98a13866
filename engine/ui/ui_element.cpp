/*
 * Answers questions about an element from its scene object and that object's ancestors. The layout
 * record is looked up on demand and cached in rect_; a failed lookup is not remembered, so a
 * record added later is still found.
 */
#include "engine/ui/ui_element.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace sw::ui {

const std::string& UiElement::name() const {
    return object().name();
}

bool UiElement::visible() const {
    return enabled() && !object().destroyRequested() && object().activeInHierarchy();
}

RectTransform& UiElement::rect() {
    // findRect() fills rect_ as a side effect, so the pointer returned below is set on both paths.
    if (findRect() == nullptr)
        rect_ = object().add<RectTransform>();
    return *rect_;
}

const RectTransform* UiElement::findRect() const {
    // Behaviours are never taken off an object, so the first find holds for its lifetime.
    if (rect_ == nullptr)
        rect_ = object().get<RectTransform>();
    return rect_;
}

Canvas* UiElement::canvas() const {
    Canvas* outer = nullptr;
    for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
        if (Canvas* c = o->get<Canvas>())
            outer = c;
    }
    return outer;
}

nlohmann::ordered_json UiElement::dumpEntry() const {
    nlohmann::ordered_json entry{{"name", name()}, {"kind", kind()}, {"visible", visible()}};
    addDumpValues(entry);
    return entry;
}

}  // namespace sw::ui
