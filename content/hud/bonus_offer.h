#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace content {

// Puts the bonus offer up over the results, and holds the game while it shows, when the player
// finishes the race in which the last of the ten money pickups was collected. The offer's own buttons (take
// or pass) let the game run on and close it. A save that had every pickup already when the scene began is
// offered nothing.
class BonusOffer : public sw::Behaviour {
  public:
    sw::SceneObject* panel = nullptr;
    bool offered = false;

    /// Closes the offer (the buttons call it after their own operation).
    void close();

    [[nodiscard]] const char* typeName() const override { return "BonusOffer"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
    [[nodiscard]] bool everyPickupCollected() const;

    bool completeAtStart_ = false;
};

}  // namespace content
