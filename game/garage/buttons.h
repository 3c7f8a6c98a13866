#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace game {

// Paints a fixed list of objects with one material whenever the button on its own object is
// pressed. It reads and stores nothing.
class Buttons : public sw::Behaviour {
  public:
    sw::render::Material* Mat = nullptr;
    std::vector<sw::SceneObject*> PaintObject;  ///< painted first to last; each carries a mesh renderer

    /// Paints the list; the button's click calls it.
    void Onclick();

    [[nodiscard]] const char* typeName() const override { return "Buttons"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace game
