#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "game/race/ghost_lap.h"

namespace sw::ui {
class Text;
}

namespace game {

// The level's best lap driven again by a see-through car that touches nothing. In a race it keeps
// to the race clock, so it leaves the line with the player and is where the best lap was at the
// same time; it is not shown while the player has switched the ghost off ("GhostActive" = 1).
// Watching the best lap, it drives by its own clock and starts again after each lap.
class GhostCar : public sw::Behaviour {
  public:
    std::vector<sw::Template> looks;  ///< per vehicle index: the car's body and wheels, no physics
    bool watch = false;               ///< the best-lap replay: its own clock, looping
    std::int32_t level = 0;           ///< race scene number of the lap; 0: this scene's

    // What it shows, for tools and tests.
    bool shown = false;              ///< a ghost lap was found and its car is built
    float clock = 0.0f;              ///< s, the lap time the car is posed at
    float lapTime = 0.0f;            ///< s, the ghost lap's time
    sw::SceneObject* car = nullptr;  ///< "Ghost Car"
    // Watching: the lap's title and the clock, kept up to date when set.
    sw::ui::Text* titleText = nullptr;
    sw::ui::Text* clockText = nullptr;

    [[nodiscard]] const char* typeName() const override { return "GhostCar"; }
    void describe(sw::Fields& f) const override;
    [[nodiscard]] const std::optional<GhostLap>& lap() const { return lap_; }

  private:
    void start() override;
    void lateUpdate() override;
    void makeSeeThrough(sw::SceneObject& root);

    std::optional<GhostLap> lap_;
};

}  // namespace game
