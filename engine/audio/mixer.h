#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sw::audio {

// Sums the playing voices into interleaved stereo. The game thread hands over the wanted state
// once a frame (setVoices / setListener); the sound device's thread pulls samples with render().
// A voice keeps its own play position, so a frame's hand-over never makes a sound jump.
class Mixer {
  public:
    struct VoiceState {
        std::uint64_t id = 0;  ///< stable for the life of a source
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t playSerial = 0;  ///< a new serial restarts the voice from the beginning
        bool loop = false;
        bool pausable = true;  ///< silenced while the listener is paused
        float gain = 1.0f;     ///< 0 … 1, mute already applied
        float pitch = 1.0f;
        float startTime = 0.0f;  ///< seconds into the clip where a new voice begins
    };

    /// Voices missing from the list stop.
    void setVoices(const std::vector<VoiceState>& voices);
    void setListener(float volume, bool paused);

    /// Mixes `frames` stereo frames into `out` (2 × frames floats), replacing what was there.
    void render(float* out, int frames);

    [[nodiscard]] std::size_t voiceCount() const;

  private:
    struct Voice {
        VoiceState state;
        double position = 0.0;  ///< in samples
        float currentGain = 0.0f;
        bool finished = false;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float listenerVolume_ = 1.0f;
    float currentListener_ = 1.0f;
    bool paused_ = false;
};

}  // namespace sw::audio
