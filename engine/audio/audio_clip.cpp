/*
 * Holds samples that are either given ready or made by a callback on the first read, with later
 * readers sharing the result.
 */
#include "engine/audio/audio_clip.h"

#include <cassert>

namespace sw::audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), frames_(samples.size()), samples_(std::move(samples)), made_(true) {}

AudioClip::AudioClip(std::string name, std::size_t frames, Maker make)
    : name_(std::move(name)), frames_(frames), make_(std::move(make)) {}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(once_, [this] {
        if (make_) {
            samples_ = make_();
            assert(samples_.size() == frames_);
            // The length was promised before the samples existed; keep that promise.
            samples_.resize(frames_, 0.0f);
            make_ = nullptr;
        }
        // Stored last with release order, so a thread that sees made() return true also sees the
        // finished samples.
        made_.store(true, std::memory_order_release);
    });
    return samples_;
}

}  // namespace sw::audio
