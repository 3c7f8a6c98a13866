/*
 * Turns rpm, throttle and slide into pitch and volume for two looping sources. start() gives each
 * source a clip if it has none and sets it playing, then update() recomputes both from the current
 * values and settings. Either source may be null and is then skipped.
 */
#include "engine/audio/engine_sound.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/services.h"

namespace sw::audio {

void EngineSound::describe(Fields& fields) const {
    fields.add("rpm", rpm);
    fields.add("throttle", throttle);
    fields.add("slide", slide);
}

void EngineSound::start() {
    SoundBank& bank = services().get<Audio>().sounds();
    for (auto [source, clip] : {std::pair{engineSource, "engine"}, std::pair{squealSource, "squeal"}}) {
        if (source == nullptr)
            continue;
        if (!source->clip())
            source->setClip(bank.get(clip));
        source->loop = true;
        source->play();
    }
    update();
}

void EngineSound::update() {
    const Settings& s = settings;
    if (engineSource != nullptr) {
        const float span = std::max(1.0f, s.maxRpm - s.idleRpm);
        // With the default settings 3900 rpm gives 3100 / 6200 = 0.5, so a pitch of 1.8.
        const float load = std::clamp((rpm - s.idleRpm) / span, 0.0f, 1.0f);
        engineSource->pitch = 1.0f + (s.maxPitch - 1.0f) * load;
        engineSource->volume =
            std::clamp(s.idleVolume + s.throttleVolume * std::clamp(throttle, 0.0f, 1.0f), 0.0f, 1.0f);
    }
    if (squealSource != nullptr) {
        // The floor keeps the division valid when slideFull is not above slideStart. By default a
        // slide of 0.35 gives an amount of 0.5 and a volume of 0.3.
        const float span = std::max(0.001f, s.slideFull - s.slideStart);
        const float amount = std::clamp((slide - s.slideStart) / span, 0.0f, 1.0f);
        squealSource->volume = s.squealVolume * amount;
        squealSource->pitch = 0.9f + 0.25f * amount;
    }
}

}  // namespace sw::audio
