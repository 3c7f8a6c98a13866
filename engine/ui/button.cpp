#include "engine/ui/button.h"

namespace sw::ui {

void Button::bind(std::string handler, Listener listener) {
    bind(std::move(handler), {}, std::move(listener));
}

void Button::bind(std::string handler, std::string argument, Listener listener) {
    setHandler(std::move(handler), std::move(argument));
    addClickListener(std::move(listener));
}

void Button::onRelease(bool inside) {
    if (inside)
        click();
}

void Button::click() {
    // A listener may add listeners; call the ones there were at the click.
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        l();
}

}  // namespace sw::ui
