#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/race/ghost_lap.h"

namespace game {

// Records the player's lap as it is driven: the car's pose against the race clock, every frame
// from the line to the finish. At the finish, a lap faster than the level's best time as it stood
// when the race began (or the level's first finished lap) is kept as the level's ghost.
class GhostRecorder : public sw::Behaviour {
  public:
    float bestBefore = 0.0f;   ///< s, the level's best time when the race began; 0: none
    std::int32_t samples = 0;  ///< poses taken so far
    float lapTime = 0.0f;      ///< s, the lap finished in this race; 0 until the finish
    bool saved = false;        ///< this race's lap became the level's ghost

    [[nodiscard]] const char* typeName() const override { return "GhostRecorder"; }
    void describe(sw::Fields& f) const override;

  private:
    void start() override;
    void lateUpdate() override;
    void finish(float lap, const GhostLap::Pose& last);

    std::vector<std::pair<float, GhostLap::Pose>> taken_;
    bool done_ = false;
};

}  // namespace game
