#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/ui_element.h"

namespace sw::ui {

class Placement;
class UiSystem;

// An element the player presses: a button, toggle, slider or drop-down. A control is bound by name
// to the game operation it calls (its handler, with an optional argument such as the level
// position), so scripts find it as `@Handler` or `@Handler(arg)`. A control that is not
// interactable lets touches through to whatever lies below it.
class UiControl : public UiElement {
  public:
    ~UiControl() override;

    [[nodiscard]] bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    /// Whether it is drawn greyed out while not interactable (yes by default: a locked button must
    /// not look pressable). A control that only shows a value, never pressed, keeps its colours.
    [[nodiscard]] bool greysOut() const { return greysOut_; }
    void setGreysOut(bool greys) { greysOut_ = greys; }

    [[nodiscard]] const std::string& handler() const { return handler_; }
    [[nodiscard]] const std::string& handlerArgument() const { return argument_; }
    /// Names the operation this control calls; the listener itself is added by the control's bind().
    void setHandler(std::string handler, std::string argument = {});
    /// "BuyVehicle", "currentLevel(2)"; empty when unbound.
    [[nodiscard]] std::string binding() const;
    /// `@Handler` (any argument) or `@Handler(arg)`.
    [[nodiscard]] bool boundTo(std::string_view handler, const std::optional<std::string>& argument) const;

    /// A finger or the mouse is on it (pressed here and not yet lifted).
    [[nodiscard]] bool pressed() const { return presses_ > 0; }

  protected:
    // Press handling, driven by the UI system; points are in the control's own units.
    virtual void onPress(const Placement& /*placement*/, glm::vec2 /*local*/) {}
    virtual void onDrag(const Placement& /*placement*/, glm::vec2 /*local*/) {}
    /// The finger lifted; `inside` when it lifted over this control (a click).
    virtual void onRelease(bool /*inside*/) {}
    /// The press ended without a release: the control was hidden, disabled or removed meanwhile.
    virtual void onCancel() {}

    void addDumpValues(nlohmann::ordered_json& entry) const final;
    virtual void addControlValues(nlohmann::ordered_json& /*entry*/) const {}

  private:
    friend class UiSystem;

    bool interactable_ = true;
    bool greysOut_ = true;
    std::string handler_;
    std::string argument_;
    int presses_ = 0;
    UiSystem* system_ = nullptr;  ///< the system that holds a press or an open list of this control
};

}  // namespace sw::ui
