#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sw::audio {

void Mixer::setVoices(const std::vector<VoiceState>& wanted) {
    std::lock_guard lock(mutex_);
    std::vector<Voice> next;
    next.reserve(wanted.size());
    for (const VoiceState& w : wanted) {
        if (!w.clip || w.clip->frameCount() == 0)
            continue;
        auto it =
            std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.state.id == w.id; });
        Voice v;
        if (it != voices_.end() && it->state.playSerial == w.playSerial && it->state.clip == w.clip) {
            v = *it;
        } else {
            v.position = static_cast<double>(w.startTime) * AudioClip::kSampleRate;
            // A voice that begins mid-way (a loop picked up late) fades in instead of clicking.
            v.currentGain = w.startTime > 0.0f ? 0.0f : w.gain;
        }
        v.state = w;
        next.push_back(std::move(v));
    }
    voices_ = std::move(next);
}

void Mixer::setListener(float volume, bool paused) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    paused_ = paused;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    // Gains glide over about 5 ms so volume changes and mutes do not click.
    constexpr float kGlide = 1.0f / 220.0f;
    const float listenerStart = currentListener_;
    const float listenerEnd = listenerVolume_;
    for (Voice& v : voices_) {
        if (v.finished)
            continue;
        if (paused_ && v.state.pausable)
            continue;
        // A clip still being synthesised on a worker keeps its voice waiting at its start rather
        // than holding up the sound device (and, through the lock, the game's frame).
        if (!v.state.clip->made())
            continue;
        const std::vector<float>& s = v.state.clip->samples();
        const double length = static_cast<double>(s.size());
        const double step = std::clamp(v.state.pitch, 0.05f, 4.0f);
        float gain = v.currentGain;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.state.loop) {
                    v.finished = true;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            const auto i0 = static_cast<std::size_t>(v.position);
            const std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.state.loop ? 0 : i0);
            const float f = static_cast<float>(v.position - static_cast<double>(i0));
            const float sample = s[i0] + (s[i1] - s[i0]) * f;
            gain += (v.state.gain - gain) * kGlide;
            const float listener =
                listenerStart + (listenerEnd - listenerStart) * (static_cast<float>(i) / frames);
            const float value = sample * gain * listener;
            out[2 * i] += value;
            out[2 * i + 1] += value;
            v.position += step;
        }
        v.currentGain = gain;
    }
    currentListener_ = listenerEnd;
    // A gentle limiter: sums of several loud voices bend instead of wrapping.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::tanh(out[i]);
}

}  // namespace sw::audio
