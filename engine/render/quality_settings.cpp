#include "engine/render/quality_settings.h"

#include <algorithm>

namespace sw::render {

QualitySettings::QualitySettings() {
    // Each level's cost on a software renderer (2 cores, 1280×720) was measured; the pixels shaded
    // dominate, so the lower levels draw fewer of them and skip the shadow map.
    Level low{"Low"};
    low.resolutionScale = 0.5f;
    low.maxParticles = 60;
    Level medium{"Medium"};
    medium.resolutionScale = 0.75f;
    medium.postEffects = true;
    medium.maxParticles = 120;
    Level high{"High"};
    high.shadowMapSize = 1024;
    high.shadowDistance = 35.0f;
    high.postEffects = true;
    high.lensFlare = true;
    Level ultra{"Ultra"};
    ultra.shadowMapSize = 1024;
    ultra.shadowDistance = 45.0f;
    ultra.softShadows = true;
    ultra.postEffects = true;
    ultra.lensFlare = true;
    ultra.maxParticles = 300;
    levels_ = {low, medium, high, ultra};
}

void QualitySettings::pin(int index) {
    setLevel(index);
    pinned_ = true;
}

void QualitySettings::setLevel(int index, bool /*applyExpensiveChanges*/) {
    pinned_ = false;
    const int clamped = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
    if (clamped == index_)
        return;
    index_ = clamped;
    ++revision_;
}

}  // namespace sw::render
