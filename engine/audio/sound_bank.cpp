#include "engine/audio/sound_bank.h"

#include <functional>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace sw::audio {
namespace {

struct Recipe {
    const char* name;
    std::function<std::vector<float>()> make;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> r = {
        {"engine", synth::engineLoop},
        {"squeal", synth::squealLoop},
        {"countdown", [] { return synth::beep(660.0f, 0.35f); }},
        {"start", [] { return synth::beep(1320.0f, 0.7f); }},
        {"coin", synth::coinChime},
        {"click", synth::click},
        {"menuMusic", synth::menuMusic},
        {"raceMusic", synth::raceMusic},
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

std::shared_ptr<const AudioClip> SoundBank::get(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end())
        return it->second;
    for (const Recipe& r : recipes()) {
        if (name != r.name)
            continue;
        auto clip = std::make_shared<const AudioClip>(r.name, r.make());
        made_.emplace(r.name, clip);
        return clip;
    }
    log::warning("no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace sw::audio
