#pragma once

#include <functional>

namespace sw {

// The platform's rewarded adverts. showRewarded() puts an advert up; once the player has watched it
// through, the reward callback runs on the main thread, at the start of a frame.
class Adverts {
  public:
    using Reward = std::function<void()>;

    virtual ~Adverts() = default;
    /// False when no advert can be shown now (one is already up); the callback is then dropped.
    virtual bool showRewarded(Reward onReward) = 0;
    [[nodiscard]] virtual bool showing() const = 0;
    /// Seconds until the reward, while an advert is up; 0 otherwise.
    [[nodiscard]] virtual float secondsLeft() const = 0;
};

}  // namespace sw
