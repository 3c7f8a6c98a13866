#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sw::audio {

// The game's synthesised sounds by name: "engine" (a loop; pitch follows engine speed), "squeal"
// (tyre squeal loop), "countdown", "start", "coin", "click", "impact", "menuMusic" and "raceMusic"
// (loops).
// A clip is handed out at once and synthesised when its samples are first read, so a run that
// never plays sound (headless, tests) synthesises nothing.
class SoundBank {
  public:
    /// nullptr (and a warning) for a name the bank does not have.
    std::shared_ptr<const AudioClip> get(std::string_view name);
    /// Starts making the named clips on worker threads (the music takes a while to synthesise),
    /// with every clip handed out before and not made yet, and from then on every clip as soon as
    /// it is handed out: for a run that plays sound, so that the mixer finds the samples ready.
    /// Each clip is started once, however often this is called.
    void prepareInBackground(const std::vector<std::string>& names);
    [[nodiscard]] static const std::vector<std::string>& names();

  private:
    void makeAhead(const std::shared_ptr<const AudioClip>& clip);

    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::set<const AudioClip*> started_;     ///< clips a worker was started for
    std::vector<std::future<void>> making_;  ///< waited for when the bank goes
    bool makeAhead_ = false;
};

}  // namespace sw::audio
