/*
 * Keeps the register of live sources and turns those that are playing into the voice list the
 * mixer receives, followed by the listener's volume and pause. sources_ and ids_ run in parallel,
 * so both must change together at the same index.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace sw::audio {

void Audio::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::uint64_t Audio::add(AudioSource& source) {
    sources_.push_back(&source);
    ids_.push_back(nextId_);
    // Ids are never reused, so a new source cannot pass for a removed one, even at the same
    // address.
    return nextId_++;
}

void Audio::remove(AudioSource& source) {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i] != &source)
            continue;
        sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void Audio::syncMixer() {
    std::vector<Mixer::VoiceState> voices;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const AudioSource& s = *sources_[i];
        if (!s.isPlaying() || !s.clip() || !s.isActiveAndEnabled())
            continue;
        Mixer::VoiceState v;
        v.id = ids_[i];
        v.clip = s.clip();
        v.playSerial = s.playSerial();
        v.loop = s.loop;
        v.pausable = !s.ignoreListenerPause;
        // A muted source stays in the list with zero gain; a stopped or disabled one is left out.
        v.gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
        v.pitch = std::clamp(s.pitch, 0.1f, 3.0f);
        v.startTime = s.time();
        voices.push_back(std::move(v));
    }
    mixer_.setVoices(voices);
    mixer_.setListener(listenerVolume_, paused_);
}

}  // namespace sw::audio
