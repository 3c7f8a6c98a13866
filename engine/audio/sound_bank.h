#pragma once

#include <future>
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
    /// Starts making the named clips on a worker thread (the music takes a while to synthesise);
    /// get() then waits for one only if it is not ready yet.
    void prepareInBackground(const std::vector<std::string>& names);
    [[nodiscard]] static const std::vector<std::string>& names();

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made_;
    std::map<std::string, std::future<std::shared_ptr<const AudioClip>>, std::less<>> pending_;
};

}  // namespace sw::audio
