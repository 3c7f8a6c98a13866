#pragma once

#include "engine/platform/adverts.h"

namespace sw {

// Adverts of our own, with no network: an "advert" is a few seconds of the game's own placeholder
// screen (the scene draws it while showing() holds), after which the reward is reported. The
// backend advances it with every frame's wall-clock length.
class PlaceholderAdverts : public Adverts {
  public:
    struct Settings {
        float seconds = 4.0f;  ///< length of one advert, 0.5 … 30
    };

    PlaceholderAdverts() = default;
    explicit PlaceholderAdverts(Settings settings) : settings_(settings) {}

    bool showRewarded(Reward onReward) override;
    [[nodiscard]] bool showing() const override { return static_cast<bool>(pending_); }
    [[nodiscard]] float secondsLeft() const override { return showing() ? left_ : 0.0f; }

    /// The frame's unscaled length: a pause of the game does not hold an advert.
    void advance(float seconds);

  private:
    Settings settings_;
    Reward pending_;
    float left_ = 0.0f;
};

}  // namespace sw
