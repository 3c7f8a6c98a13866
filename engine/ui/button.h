#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_control.h"

namespace sw::ui {

// A push button: a click (down and up over the button) calls its listeners. While a finger holds
// it, held() is true, which is what the on-screen pedals and steering buttons read.
class Button : public UiControl {
  public:
    using Listener = std::function<void()>;

    [[nodiscard]] const char* typeName() const override { return "Button"; }
    [[nodiscard]] const char* kind() const override { return "button"; }

    void addClickListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    /// Names the handler and listens with it in one step.
    void bind(std::string handler, Listener listener);
    void bind(std::string handler, std::string argument, Listener listener);

    [[nodiscard]] bool held() const { return pressed(); }
    /// Calls the listeners as a click does (a key standing in for the finger).
    void click();

  private:
    void onRelease(bool inside) override;

    std::vector<Listener> listeners_;
};

}  // namespace sw::ui
