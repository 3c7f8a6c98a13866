/*
 * Keeps the handler name and argument by which a control is found and dumped, and detaches the
 * control from the UI system when it is destroyed.
 */
#include "engine/ui/ui_control.h"

#include "engine/ui/ui_system.h"

namespace sw::ui {

UiControl::~UiControl() {
    // The system keeps raw pointers to pressed controls and to the open drop-down, which must not
    // outlast this object.
    if (system_ != nullptr)
        system_->forget(*this);
}

void UiControl::setHandler(std::string handler, std::string argument) {
    handler_ = std::move(handler);
    argument_ = std::move(argument);
}

std::string UiControl::binding() const {
    if (handler_.empty() || argument_.empty())
        return handler_;
    return handler_ + "(" + argument_ + ")";
}

bool UiControl::boundTo(std::string_view handler, const std::optional<std::string>& argument) const {
    if (handler_.empty() || handler_ != handler)
        return false;
    // No argument matches any binding of the handler; an empty string matches only a control bound
    // without one.
    return !argument || *argument == argument_;
}

void UiControl::addDumpValues(nlohmann::ordered_json& entry) const {
    entry["interactable"] = interactable_;
    addControlValues(entry);
    if (!handler_.empty())
        entry["handler"] = binding();
}

}  // namespace sw::ui
