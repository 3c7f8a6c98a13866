#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace content {

// Marks the chosen one of a row of options (a quality level, a paint, a smoke colour, a finish):
// every frame it asks which option is chosen and shows that option's mark alone. The choice
// itself lives where the game keeps it (the store, a material, the graphics state), so the mark
// follows a change made anywhere on the next frame.
class ChoiceMarks : public sw::Behaviour {
  public:
    std::vector<sw::SceneObject*> marks;  ///< one per option, in the options' order
    std::function<int()> chosen;          ///< the chosen option's position, or −1 for none

    [[nodiscard]] const char* typeName() const override { return "ChoiceMarks"; }
    void describe(sw::Fields& fields) const override;

    /// Shows the chosen option's mark and hides the others.
    void refresh();

  private:
    void start() override { refresh(); }
    void update() override { refresh(); }
};

}  // namespace content
