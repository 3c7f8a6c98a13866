#include "engine/platform/placeholder_adverts.h"

#include <algorithm>
#include <utility>

namespace sw {

bool PlaceholderAdverts::showRewarded(Reward onReward) {
    if (showing() || !onReward)
        return false;
    pending_ = std::move(onReward);
    left_ = std::clamp(settings_.seconds, 0.5f, 30.0f);
    return true;
}

void PlaceholderAdverts::advance(float seconds) {
    if (!showing())
        return;
    left_ -= std::max(seconds, 0.0f);
    if (left_ > 0.0f)
        return;
    // Cleared first: the reward may ask for the next advert.
    Reward reward = std::exchange(pending_, nullptr);
    left_ = 0.0f;
    reward();
}

}  // namespace sw
