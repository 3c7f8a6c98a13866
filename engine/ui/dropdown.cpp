/*
 * Keeps a selected index in step with a list of options and mirrors it in an optional caption.
 * Every change of options, selection or caption ends in showValue(), but only setSelected() calls
 * the listeners.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/ui/text.h"

namespace sw::ui {

Dropdown::Dropdown(std::vector<std::string> options, const DropdownSettings& settings)
    : options_(std::move(options)), settings_(settings) {}

int Dropdown::clamped(int index) const {
    // With no options there is no upper limit, so the index survives until options return; index 5
    // then becomes 2 in a list of three.
    if (options_.empty())
        return std::max(index, 0);
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    selected_ = clamped(selected_);
    showValue();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    selected_ = clamped(selected_);
    showValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    showValue();
}

void Dropdown::setSelected(int index) {
    const int i = clamped(index);
    // Compared after clamping, so asking for 9 while the last option is already selected notifies
    // nobody.
    if (i == selected_)
        return;
    setSelectedWithoutNotify(i);
    // Iterates over a copy, as a listener may add or remove listeners during the call.
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        l(selected_);
}

void Dropdown::setSelectedWithoutNotify(int index) {
    selected_ = clamped(index);
    showValue();
}

void Dropdown::bind(std::string handler, Listener listener) {
    bind(std::move(handler), {}, std::move(listener));
}

void Dropdown::bind(std::string handler, std::string argument, Listener listener) {
    setHandler(std::move(handler), std::move(argument));
    addValueChangedListener(std::move(listener));
}

void Dropdown::setCaption(Text* caption) {
    // The pointer is kept and written through later, so the text must stay alive until another
    // caption or nullptr is set.
    caption_ = caption;
    showValue();
}

void Dropdown::showValue() {
    if (caption_ == nullptr)
        return;
    const auto i = static_cast<std::size_t>(selected_);
    // An index outside the list, as after clearOptions(), blanks the caption.
    caption_->setText(i < options_.size() ? options_[i] : std::string());
}

void Dropdown::addControlValues(nlohmann::ordered_json& entry) const {
    entry["options"] = options_;
    entry["selected"] = selected_;
}

}  // namespace sw::ui
