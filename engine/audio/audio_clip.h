#pragma once

#include <string>
#include <vector>

namespace sw::audio {

// A sound in memory: mono samples at the mixer's rate, −1 … 1.
class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] float length() const {
        return static_cast<float>(samples_.size()) / kSampleRate;
    }  ///< seconds

  private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace sw::audio
