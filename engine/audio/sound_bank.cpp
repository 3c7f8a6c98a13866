#include "engine/audio/sound_bank.h"

#include <functional>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace sw::audio {
namespace {

struct Recipe {
    const char* name;
    float seconds;
    AudioClip::Maker make;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> r = {
        {"engine", synth::kEngineLoopSeconds, synth::engineLoop},
        {"squeal", synth::kSquealLoopSeconds, synth::squealLoop},
        {"countdown", 0.35f, [] { return synth::beep(660.0f, 0.35f); }},
        {"start", 0.7f, [] { return synth::beep(1320.0f, 0.7f); }},
        {"coin", synth::kCoinChimeSeconds, synth::coinChime},
        {"click", synth::kClickSeconds, synth::click},
        {"impact", synth::kImpactSeconds, synth::impact},
        {"menuMusic", synth::kMenuMusicSeconds, synth::menuMusic},
        {"raceMusic", synth::kRaceMusicSeconds, synth::raceMusic},
    };
    return r;
}

}  // namespace

const std::vector<std::string>& SoundBank::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const Recipe& r : recipes())
            out.emplace_back(r.name);
        return out;
    }();
    return n;
}

void SoundBank::prepareInBackground(const std::vector<std::string>& wanted) {
    makeAhead_ = true;
    // The mixer skips a clip that is not made yet, and nothing else would make one handed out
    // before now (the menu's music and clicks, when this comes after the first frame).
    for (const auto& [name, clip] : clips_)
        makeAhead(clip);
    for (const std::string& name : wanted)
        get(name);
}

void SoundBank::makeAhead(const std::shared_ptr<const AudioClip>& clip) {
    if (clip->made() || !started_.insert(clip.get()).second)
        return;
    // The recipes are pure functions of their parameters, safe on any thread; the clip makes its
    // samples once, whoever reads them first.
    making_.push_back(std::async(std::launch::async, [clip] { (void)clip->samples(); }));
}

std::shared_ptr<const AudioClip> SoundBank::get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    for (const Recipe& r : recipes()) {
        if (name != r.name)
            continue;
        auto clip = std::make_shared<const AudioClip>(r.name, synth::samplesFor(r.seconds), r.make);
        clips_.emplace(r.name, clip);
        if (makeAhead_)
            makeAhead(clip);
        return clip;
    }
    log::warning("no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace sw::audio
