#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace game {

// The paint shop: fourteen paints previewed on three display objects, paints 4 … 14 bought for
// coins, and the one paint the player's car wears in the race. It keeps nothing of its own: the
// previewed and worn paint, the bought flags and the balance all live in the store, and the
// locks and buttons are rebuilt from it every frame.
class RenkSecme : public sw::Behaviour {
  public:
    static constexpr int kPaints = 14;
    static constexpr int kFreePaints = 3;  ///< paints 1 … 3 are always owned
    static constexpr int kLocks = kPaints - kFreePaints;
    static constexpr std::int32_t kPrice = 1000;  ///< coins per paint for sale

    std::array<sw::render::Material*, kPaints> Mat{};  ///< Mat[n − 1] is paint n ("Mat1" … "Mat14")
    sw::SceneObject* PaintObject = nullptr;            ///< the display objects, painted alike
    sw::SceneObject* PaintObject1 = nullptr;
    sw::SceneObject* PaintObject2 = nullptr;
    std::array<sw::SceneObject*, kLocks> renkkilit{};  ///< renkkilit[k − 1] ("renkkilitk") locks paint k + 3
    sw::SceneObject* parayokaq = nullptr;              ///< the no-money notice
    sw::SceneObject* renkBuyButton = nullptr;
    sw::SceneObject* renkSelectButton = nullptr;  ///< the wear button

    /// Previews paint n (1 … 14) on the display objects; renk1 … renk14 are the swatches' handlers.
    void renk(int paintNumber);
    void renk1() { renk(1); }
    void renk2() { renk(2); }
    void renk3() { renk(3); }
    void renk4() { renk(4); }
    void renk5() { renk(5); }
    void renk6() { renk(6); }
    void renk7() { renk(7); }
    void renk8() { renk(8); }
    void renk9() { renk(9); }
    void renk10() { renk(10); }
    void renk11() { renk(11); }
    void renk12() { renk(12); }
    void renk13() { renk(13); }
    void renk14() { renk(14); }
    /// Buys the previewed paint for 1000 coins, or shows the no-money notice.
    void renkBuy();
    /// Wears the previewed paint.
    void selectButton();
    /// Shows the worn paint again.
    void backRenk();

    [[nodiscard]] const char* typeName() const override { return "RenkSecme"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
    void paintDisplays(sw::render::Material* material) const;
    void paintStored(std::int32_t index) const;
};

}  // namespace game
