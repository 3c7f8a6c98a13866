#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sw::audio {

// A sound in memory: mono samples at the mixer's rate, −1 … 1. A synthesised clip knows its
// length from the start but makes its samples only when they are first read (by the mixer, or a
// worker that prepares it), so a run that never plays a sound never pays for it.
class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples);
    /// `make` must return exactly `frames` samples; it may run on any thread, once.
    AudioClip(std::string name, std::size_t frames, Maker make);

    [[nodiscard]] const std::string& name() const { return name_; }
    /// Makes the samples first if they are not made yet (waits if another thread is making them).
    [[nodiscard]] const std::vector<float>& samples() const;
    /// Whether the samples exist already: reading them now will not wait.
    [[nodiscard]] bool made() const { return made_.load(std::memory_order_acquire); }
    [[nodiscard]] std::size_t frameCount() const { return frames_; }
    [[nodiscard]] float length() const { return static_cast<float>(frames_) / kSampleRate; }  ///< seconds

  private:
    std::string name_;
    std::size_t frames_;
    mutable Maker make_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> made_{false};
};

}  // namespace sw::audio
