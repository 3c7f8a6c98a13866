#pragma once

#include <array>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace game {

// Dresses a vehicle's body in the paint the player wears ("giyilenRenk"), once, when the vehicle
// starts. The materials are the paint shop's fourteen, in the same order.
class ArabaRenkGiydir : public sw::Behaviour {
  public:
    static constexpr int kPaints = 14;

    std::array<sw::render::Material*, kPaints> Mat{};  ///< Mat[n − 1] is paint n ("Mat1" … "Mat14")
    sw::SceneObject* PaintObject = nullptr;            ///< the body; its renderer's main material is replaced

    [[nodiscard]] const char* typeName() const override { return "ArabaRenkGiydir"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace game
