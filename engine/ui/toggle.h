#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_control.h"

namespace sw::ui {

class Image;

// An on/off switch. A click flips it. Its listeners hear every change of the value and nothing
// else: setting the value it already has is silent, and so is setIsOnWithoutNotify().
class Toggle : public UiControl {
  public:
    using Listener = std::function<void(bool isOn)>;

    Toggle() = default;
    explicit Toggle(bool isOn) : isOn_(isOn) {}

    [[nodiscard]] const char* typeName() const override { return "Toggle"; }
    [[nodiscard]] const char* kind() const override { return "toggle"; }

    [[nodiscard]] bool isOn() const { return isOn_; }
    /// Notifies the listeners when the value changes, also when the game sets it.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void addValueChangedListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void bind(std::string handler, Listener listener);
    void bind(std::string handler, std::string argument, Listener listener);

    /// The image shown only while the toggle is on (its enabled state follows the value).
    void setCheckmark(Image* checkmark);

  private:
    void onRelease(bool inside) override;
    void addControlValues(nlohmann::ordered_json& entry) const override { entry["on"] = isOn_; }
    void showValue();

    bool isOn_ = false;
    Image* checkmark_ = nullptr;
    std::vector<Listener> listeners_;
};

}  // namespace sw::ui
