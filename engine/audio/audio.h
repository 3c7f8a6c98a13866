#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

namespace sw::audio {

class AudioSource;

// The engine's sound: the listener (volume and pause), the live sources, the synthesised clips
// and the mixer that a sound device pulls from. Works the same without a device, so tests read
// what would be heard.
class Audio {
  public:
    [[nodiscard]] float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);  ///< 0 … 1
    [[nodiscard]] bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    [[nodiscard]] SoundBank& sounds() { return sounds_; }
    [[nodiscard]] Mixer& mixer() { return mixer_; }
    [[nodiscard]] const std::vector<AudioSource*>& sources() const { return sources_; }

    /// Hands the sources' state to the mixer; the backend calls it once a frame.
    void syncMixer();

    // Sources register themselves while they are alive.
    std::uint64_t add(AudioSource& source);
    void remove(AudioSource& source);

  private:
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    SoundBank sounds_;
    Mixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<std::uint64_t> ids_;
    std::uint64_t nextId_ = 1;
};

}  // namespace sw::audio
