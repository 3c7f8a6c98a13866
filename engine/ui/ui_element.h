#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"

namespace sw::ui {

class Canvas;
class RectTransform;

// Anything the UI shows or the player presses: texts, images and the controls. It sits on a scene
// object below a canvas, so a panel is shown and hidden by the active state of its object. Its
// rectangle is the object's RectTransform; an object without one fills its parent's rectangle.
class UiElement : public Behaviour {
  public:
    /// The object's name: what dumps, `tap NAME` and field references show.
    [[nodiscard]] const std::string& name() const;
    /// The element kind as `dump ui` writes it: "text", "image", "button", …
    [[nodiscard]] virtual const char* kind() const = 0;

    /// Shown: the object is active in the hierarchy, the element is enabled and not being removed.
    [[nodiscard]] bool visible() const;

    /// The object's layout record, added on first use.
    RectTransform& rect();
    /// Nullptr while the object has none (the element then fills its parent).
    [[nodiscard]] const RectTransform* findRect() const;
    /// The outermost canvas above (or on) the object; nullptr when the element is on none.
    [[nodiscard]] Canvas* canvas() const;

    /// One entry of `dump ui`: name, kind, visible, then what applies to the kind.
    [[nodiscard]] nlohmann::ordered_json dumpEntry() const;

  protected:
    virtual void addDumpValues(nlohmann::ordered_json& entry) const = 0;

  private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace sw::ui
