#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sw::audio {

// The game's synthesised sounds by name, each made the first time it is asked for:
// "engine" (a loop; pitch follows engine speed), "squeal" (tyre squeal loop), "countdown",
// "start", "coin", "click", "menuMusic" and "raceMusic" (loops).
class SoundBank {
  public:
    /// nullptr (and a warning) for a name the bank does not have.
    std::shared_ptr<const AudioClip> get(std::string_view name);
    [[nodiscard]] static const std::vector<std::string>& names();

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made_;
};

}  // namespace sw::audio
