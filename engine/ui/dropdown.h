#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/ui_control.h"

namespace sw::ui {

class Text;

struct DropdownSettings {
    float rowHeight = 0.0f;  ///< reference pixels per option row; 0 uses the drop-down's own height
    int fontSize = 0;        ///< reference pixels; 0 uses the caption's size, or 32 without a caption
    glm::vec4 listColor{0.12f, 0.12f, 0.14f, 0.95f};
    glm::vec4 selectedRowColor{0.25f, 0.45f, 0.85f, 0.95f};
    glm::vec4 textColor{1.0f};
};

// A choice of one of its options. A click opens the option list over everything else; a click on
// a row chooses that option, a click anywhere else closes the list. The listeners hear every
// change of the selected index and nothing else.
class Dropdown : public UiControl {
  public:
    using Listener = std::function<void(int selected)>;

    Dropdown() = default;
    explicit Dropdown(std::vector<std::string> options, const DropdownSettings& settings = {});

    [[nodiscard]] const char* typeName() const override { return "Dropdown"; }
    [[nodiscard]] const char* kind() const override { return "dropdown"; }

    [[nodiscard]] const std::vector<std::string>& options() const { return options_; }
    /// The selection is kept (and clamped into the new list silently), so a list rebuilt with the
    /// same length keeps what was chosen.
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    /// Empties the list; the selected index stays until the list gets options again.
    void clearOptions();

    [[nodiscard]] int selected() const { return selected_; }
    /// Clamped to the options there are; notifies when the index changes.
    void setSelected(int index);
    void setSelectedWithoutNotify(int index);

    void addValueChangedListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void bind(std::string handler, Listener listener);
    void bind(std::string handler, std::string argument, Listener listener);

    /// The text that shows the selected option.
    void setCaption(Text* caption);
    [[nodiscard]] const Text* caption() const { return caption_; }

    [[nodiscard]] const DropdownSettings& settings() const { return settings_; }
    void setSettings(const DropdownSettings& settings) { settings_ = settings; }
    [[nodiscard]] bool isOpen() const { return open_; }

  private:
    friend class UiSystem;
    void addControlValues(nlohmann::ordered_json& entry) const override;
    [[nodiscard]] int clamped(int index) const;
    void showValue();

    std::vector<std::string> options_;
    int selected_ = 0;
    Text* caption_ = nullptr;
    DropdownSettings settings_;
    bool open_ = false;  ///< kept by the UI system, which owns the open list
    std::vector<Listener> listeners_;
};

}  // namespace sw::ui
