#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace sw::audio {

class Audio;

// Plays one clip at a time on its scene object. The playing state is kept here, on the game's
// clock (unscaled frame time, standing still while the listener is paused), so it is the same
// with or without a sound device; the mixer follows it.
class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    [[nodiscard]] const char* typeName() const override { return "AudioSource"; }
    void describe(Fields& fields) const override;

    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    /// Starts the clip from its beginning (again, if it was playing).
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    [[nodiscard]] float time() const { return time_; }

    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1.0f;  ///< 0 … 1
    float pitch = 1.0f;   ///< playback speed, 0.1 … 3
    /// Keeps playing while the listener is paused (the pause panel's own clicks).
    bool ignoreListenerPause = false;

    /// Counts play() calls, so the mixer restarts a voice that was asked to start again.
    [[nodiscard]] std::uint32_t playSerial() const { return playSerial_; }

  private:
    void awake() override;
    void update() override;
    void onDestroy() override;
    void unregister();

    std::shared_ptr<const AudioClip> clip_;
    Audio* audio_ = nullptr;
    bool playing_ = false;
    float time_ = 0.0f;
    std::uint32_t playSerial_ = 0;
};

}  // namespace sw::audio
