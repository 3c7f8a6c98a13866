#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace sw

namespace game {

// The menu's second controller: sells the race power-ups (nitro for coins, slow motion for free),
// shows the coin balance, opens free drive, switches on the showroom's wheel-spin preview, and
// keeps the level and free-drive buttons disabled while the showroom shows a vehicle that is not
// owned, so that a race is only ever entered with the chosen vehicle.
class GameManagerMenu : public sw::Behaviour {
  public:
    static constexpr std::int32_t kNitroPrice = 2500;  ///< coins

    sw::SceneObject* arabaBuybutton = nullptr;  ///< the showroom's buy control, inside its not-owned controls
    sw::ui::Button* levelsec = nullptr;         ///< opens the level panel
    sw::ui::Button* freedrivee = nullptr;       ///< starts free drive
    sw::ui::Button* nitrobuton = nullptr;
    sw::SceneObject* parayok = nullptr;  ///< the notice shown when coins do not cover nitro
    sw::ui::Button* slowbuton = nullptr;
    sw::ui::Text* slowtext = nullptr;      ///< "✓" once slow motion is unlocked
    sw::ui::Text* nitroyazi = nullptr;     ///< "✓" once nitro is bought
    sw::ui::Text* paragosterge = nullptr;  ///< the coin balance

    /// The wheel-smoke button: the showroom spins the shown vehicle's rear wheels in smoke.
    void tekerDumanac();
    /// Loads free drive directly.
    void freedrive();
    void nitroAl();
    void slowac();

    [[nodiscard]] const char* typeName() const override { return "GameManagerMenu"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
    void showNitroBought();
    void showSlowMotionUnlocked();
};

}  // namespace game
