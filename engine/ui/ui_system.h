#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/placement.h"
#include "engine/ui/text.h"

namespace sw {
class Input;
class Scene;
}  // namespace sw

namespace sw::ui {

class Dropdown;
struct Picture;
class UiControl;
class UiElement;

// The UI of the active scene as a whole: lays the canvases out on the screen, takes the touches
// and the mouse before the game does (pressing, dragging and clicking controls, and marking what
// it used in the input), and lists what the renderer draws, in order.
//
// Draw order, which is also the order of who is on top: canvases by sort order (then creation),
// inside a canvas its objects depth first (a parent under its children, earlier siblings under
// later ones), on one object its elements in the order they were added. An open drop-down list
// lies over everything.
class UiSystem {
  public:
    static constexpr int kMousePointer = -1;  ///< the mouse's place among the touch ids

    // One thing to draw. Views into the elements' data stay valid until the UI is changed.
    struct DrawItem {
        enum class Kind { Quad, Text };
        Kind kind = Kind::Quad;
        const UiElement* source = nullptr;  ///< the element (a drop-down for the parts of its open list)
        Placement placement;                ///< the rectangle and its map to screen pixels
        glm::vec4 color{1.0f};
        // Quad:
        std::string_view icon;             ///< procedural icon name; empty for a plain quad
        std::vector<glm::vec2> shape;      ///< triangle fan in 0 … 1 of the rectangle, fill applied
        const Picture* picture = nullptr;  ///< drawn in place of the quad when set
        // Text:
        std::string_view text;
        float fontPixels = 0.0f;  ///< font size on the screen, every scale applied
        Text::Alignment alignment = Text::Alignment::Center;
    };

    struct Hit {
        UiElement* element = nullptr;  ///< the top-most element taking input there; nullptr: free
        UiControl* control = nullptr;  ///< what a press there presses; nullptr when blocked
        Dropdown* list = nullptr;      ///< an open option list, which takes every press
        int row = -1;                  ///< the list row under the point; −1 outside the rows
    };

    /// `screenSize` gives the screen in pixels as the graphics state knows it.
    explicit UiSystem(std::function<glm::ivec2()> screenSize);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The screen in pixels, as the graphics state knows it.
    [[nodiscard]] glm::vec2 screenSize() const;

    /// Phase 1 of the frame, after the platform's events are in.
    void processInput(Scene& scene, Input& input);

    /// Every visible element laid out, in draw order.
    void forEachPlaced(Scene& scene, const std::function<void(UiElement&, const Placement&)>& visit) const;
    [[nodiscard]] std::vector<DrawItem> drawList(Scene& scene) const;
    [[nodiscard]] Hit hitTest(Scene& scene, glm::vec2 screen) const;
    /// Where the element is laid out; nothing when it is on no enabled canvas.
    [[nodiscard]] std::optional<Placement> placementOf(const UiElement& element) const;

    [[nodiscard]] Dropdown* openDropdown() const { return open_; }
    /// Row `row` of the open list of `dropdown`; nothing when that list is not open or has no such row.
    [[nodiscard]] std::optional<Placement> listRow(const Dropdown& dropdown, int row) const;
    void closeDropdown();

    /// A control going away: its presses end without a click, its list closes.
    void forget(const UiControl& control);

  private:
    struct Press {
        enum class Kind { Free, Blocked, Control, ListRow, ListOutside };
        int pointer = 0;
        Kind kind = Kind::Free;
        UiControl* control = nullptr;
        int row = -1;
    };

    std::size_t begin(Scene& scene, int pointer, glm::vec2 at);
    void drag(Press& press, glm::vec2 at);
    void end(Press& press, glm::vec2 at);
    void cancel(Press& press);
    void letGo(UiControl& control);
    void dropStalePresses();
    void open(Dropdown& dropdown);
    [[nodiscard]] Press* find(int pointer);
    [[nodiscard]] int rowAt(glm::vec2 screen) const;
    [[nodiscard]] bool listOpensUpwards(const Dropdown& dropdown, const Placement& placement) const;
    [[nodiscard]] float rowHeight(const Dropdown& dropdown, const Placement& placement) const;

    std::function<glm::ivec2()> screenSize_;
    std::vector<Press> presses_;
    Dropdown* open_ = nullptr;
};

}  // namespace sw::ui
