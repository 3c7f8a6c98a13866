#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace sw::ui {
class Button;
}

namespace game {

// The level card's offer to watch the selected level's best lap again: its button shows only
// while that level has a ghost lap saved, and loads the level's best-lap scene.
class BestLapOffer : public sw::Behaviour {
  public:
    sw::ui::Button* watchButton = nullptr;

    /// The scene that replays race scene n's best lap.
    [[nodiscard]] static std::string sceneName(int raceScene) {
        return "bestLap" + std::to_string(raceScene);
    }

    /// Bound to the button.
    void WatchBestLap();

    [[nodiscard]] const char* typeName() const override { return "BestLapOffer"; }
    void describe(sw::Fields& f) const override;

  private:
    void update() override;
    /// Race scene number of the level the card shows.
    [[nodiscard]] int selectedRaceScene() const;
};

}  // namespace game
