#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text.h"

namespace sw {
class Scene;
class SceneObject;
namespace ui {
class Button;
class Image;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace sw

namespace content {

// The menu's look in one place: its colours and the anchor points of a parent's rectangle.
namespace menu_style {
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kCard{0.05f, 0.06f, 0.08f, 0.78f};  ///< panels over the showroom
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};     ///< behind a modal card
inline constexpr glm::vec4 kButton{0.14f, 0.16f, 0.2f, 0.92f};
inline constexpr glm::vec4 kAccent{1.0f, 0.74f, 0.08f, 1.0f};  ///< the game's yellow
inline constexpr glm::vec4 kAccentDark{0.55f, 0.38f, 0.02f, 1.0f};
inline constexpr glm::vec4 kDanger{0.75f, 0.12f, 0.1f, 0.95f};
inline constexpr glm::vec4 kDim{0.6f, 0.62f, 0.66f, 1.0f};  ///< secondary text
inline constexpr glm::vec4 kUnlitStar{0.25f, 0.25f, 0.28f, 1.0f};

/// Under every "not enough coins": where a new player finds more.
inline constexpr const char* kEarnCoins =
    "Race, drift and pick up coins on the tracks,\nor watch an advert in the garage.";
}  // namespace menu_style

// Makes the menu's UI objects, one call each: a name, a parent and a rectangle held at one point
// of the parent (see RectTransform::pin).
class MenuKit {
  public:
    explicit MenuKit(sw::Scene& scene) : scene_(scene) {}

    [[nodiscard]] sw::Scene& scene() const { return scene_; }

    sw::SceneObject* node(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                          glm::vec2 offset, glm::vec2 size);
    /// Fills the parent.
    sw::SceneObject* layer(const std::string& name, sw::SceneObject* parent);
    sw::ui::Image* image(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                         glm::vec2 size, const glm::vec4& color, const std::string& icon = {});
    sw::ui::Text* text(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, const std::string& content, int fontSize,
                       sw::ui::Text::Alignment align = sw::ui::Text::Alignment::Left);
    /// A rounded card that keeps fingers from what lies below it.
    sw::ui::Image* card(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                        glm::vec2 size, const glm::vec4& color = menu_style::kCard);
    /// A full-screen shade that keeps fingers from everything below it.
    sw::ui::Image* backdrop(const std::string& name, sw::SceneObject* parent, const glm::vec4& color);
    /// A rounded button with a centred caption (none when `label` is empty).
    sw::ui::Button* button(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, const std::string& label,
                           const glm::vec4& color = menu_style::kButton, int fontSize = 42,
                           const std::string& icon = "rounded");
    /// A button that the system's back key (Escape, a phone's back key) presses too, when it is the
    /// top-most one on show: the way back from a panel, a notice or a question.
    sw::ui::Button* backButton(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                               glm::vec2 offset, glm::vec2 size, const std::string& label,
                               const glm::vec4& color = menu_style::kButton, int fontSize = 42);
    /// A switch with its box, its check mark and a caption, off for a start.
    sw::ui::Toggle* toggle(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 offset, const std::string& label, bool on);
    /// A bar that only shows a value (0 … 1): not interactable.
    sw::ui::Slider* bar(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                        glm::vec2 size, const glm::vec4& color);
    /// A modal notice: a shade over everything, a card with the message (and a smaller hint under
    /// it, when given) and an OK button bound to "Hide" with the notice's name, which closes it.
    /// Hidden at first.
    sw::SceneObject* notice(const std::string& name, sw::SceneObject* parent, const std::string& message,
                            const std::string& hint = {});
    /// The frame that marks a chosen option: an accent shape `pad` larger than the option all round,
    /// made before the option so that it shows only as a rim around it. Hidden at first.
    sw::SceneObject* mark(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                          glm::vec2 offset, glm::vec2 size, float pad, const std::string& icon = "rounded");
    /// A question asked before something that cannot be undone: a shade over everything, a card
    /// with the question, CANCEL (bound to "Hide" with the name, which only closes it) and a
    /// button with `act` for the caller to bind. Shown by a button bound to "Show" with the name.
    /// Hidden at first.
    struct Question {
        sw::SceneObject* root = nullptr;
        sw::ui::Button* act = nullptr;
    };
    Question question(const std::string& name, sw::SceneObject* parent, const std::string& message,
                      const std::string& act, const glm::vec4& actColor);
    /// A slider the player drags, over [min, max], with a track, a fill and a handle.
    sw::ui::Slider* slider(const std::string& name, sw::SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, float min, float max, float value);

  private:
    sw::Scene& scene_;
};

}  // namespace content
