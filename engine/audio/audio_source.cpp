/*
 * Tracks how far a clip has played by adding up frame time, and keeps the source registered with
 * Audio from awake() until it is destroyed. play() and stop() set the state that update() then
 * moves on, and update() wraps or ends the clip once its length is reached.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace sw::audio {

AudioSource::~AudioSource() {
    unregister();
}

void AudioSource::describe(Fields& fields) const {
    fields.add("clip", clip_ ? clip_->name() : std::string());
    fields.add("isPlaying", playing_);
    fields.add("loop", loop);
    fields.add("mute", mute);
    fields.add("volume", volume);
    fields.add("pitch", pitch);
}

void AudioSource::awake() {
    audio_ = &services().get<Audio>();
    audio_->add(*this);
    if (playOnAwake)
        play();
}

void AudioSource::onDestroy() {
    unregister();
}

void AudioSource::unregister() {
    // onDestroy() and the destructor both come here; the null pointer makes the second call do
    // nothing.
    if (audio_ == nullptr)
        return;
    audio_->remove(*this);
    audio_ = nullptr;
}

void AudioSource::play() {
    playing_ = clip_ != nullptr;
    time_ = 0.0f;
    ++playSerial_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::update() {
    if (!playing_ || !clip_)
        return;
    if (audio_ && audio_->paused() && !ignoreListenerPause)
        return;
    const float length = clip_->length();
    time_ += services().get<Time>().unscaledDeltaTime() * std::clamp(pitch, 0.1f, 3.0f);
    if (time_ < length)
        return;
    if (loop && length > 0.0f) {
        // Keeps the overshoot: 2.3 s into a 2 s clip goes on at 0.3 s.
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = 0.0f;
    }
}

}  // namespace sw::audio
