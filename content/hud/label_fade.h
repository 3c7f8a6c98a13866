#pragma once

#include "engine/core/behaviour.h"

namespace sw::ui {
class Image;
class Text;
}  // namespace sw::ui

namespace content {

// A label as strong as the badge it sits on: the race dims a warning's badge while there is nothing
// to warn of and lights it when there is, and the words on it fade and light with it, so a dimmed
// warning does not still shout its word. Runs after the frame's updates, where the race sets the
// badge's colour.
class LabelFade : public sw::Behaviour {
  public:
    sw::ui::Image* badge = nullptr;
    sw::ui::Text* label = nullptr;

    [[nodiscard]] const char* typeName() const override { return "LabelFade"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override { lateUpdate(); }
    void lateUpdate() override;

    float labelAlpha_ = -1.0f;  ///< the label's own alpha, read once
};

}  // namespace content
