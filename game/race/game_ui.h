#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace game {

// The race controller, placed once in every race scene and in free drive. Its public flags and
// drift counter are the race's shared state: the driver, the chase camera and the vehicle read
// and write them directly through `manage`, every frame or physics step.
class GameUI : public sw::Behaviour {
public:
    /// The race controller of the current race scene, from its wake on. It keeps pointing at the
    /// last controller after its scene is gone; scenes without one (the menu) never read it.
    static GameUI* manage;

    std::int32_t totalDriftCoins = 0;
    std::int32_t earnCoins = 0;
    std::int32_t totalEarnCoins = 0;
    bool canDrift = false;         ///< drift gate: while set, the vehicle may count drift
    std::int32_t driftAmount = 0;  ///< drift counter, counted up by the vehicle
    float penaltyTime = 0.0f;      ///< seconds
    bool gameStarted = false;      ///< the countdown has reached "START"; the clock runs
    bool gamePaused = false;       ///< the pause panel is open
    bool gameRest = false;         ///< a restart or a return to the menu has begun
    bool gameFinished = false;     ///< the race is finished
    std::int32_t racePrize = 0;
    std::int32_t totalPrize = 0;
    bool carPenalty = false;       ///< while set, penalty time grows
    bool carWrongWay = false;      ///< the vehicle faces against the road
    bool carBrakeWarning = false;  ///< the vehicle is fast at a braking node

    [[nodiscard]] const char* typeName() const override { return "GameUI"; }
    void describe(sw::Fields& fields) const override;

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace game
