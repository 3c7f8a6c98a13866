/*
 * Keeps an on/off value, shows it through the enabled state of a checkmark image and reports
 * changes. A release inside the control goes through setIsOn(), which updates the checkmark before
 * the listeners run.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/image.h"

namespace sw::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_)
        return;
    setIsOnWithoutNotify(on);
    // The copy lets a listener add or clear listeners while this loop runs.
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        l(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showValue();
}

void Toggle::bind(std::string handler, Listener listener) {
    bind(std::move(handler), {}, std::move(listener));
}

void Toggle::bind(std::string handler, std::string argument, Listener listener) {
    setHandler(std::move(handler), std::move(argument));
    addValueChangedListener(std::move(listener));
}

void Toggle::setCheckmark(Image* checkmark) {
    checkmark_ = checkmark;
    showValue();
}

void Toggle::showValue() {
    if (checkmark_ != nullptr)
        checkmark_->setEnabled(isOn_);
}

void Toggle::onRelease(bool inside) {
    if (inside)
        setIsOn(!isOn_);
}

}  // namespace sw::ui
