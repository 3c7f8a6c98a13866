#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace game {

// The rewarded advert: the platform's advert service shows it and, once the player has watched it
// through, reports the reward, which pays 2500 coins.
class reklam : public sw::Behaviour {
  public:
    static constexpr std::int32_t kReward = 2500;  ///< coins

    /// The advert service's reward notification.
    void rewardedmenu();
    /// The "watch an advert" control: asks the platform for a rewarded advert. Nothing happens
    /// while one is already showing or where the platform has no adverts.
    void watchAdvert();

    [[nodiscard]] const char* typeName() const override { return "reklam"; }
};

}  // namespace game
