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

void SoundBank::prepareInBackground(const std::vector<std::string>& wanted) {
    for (const std::string& name : wanted) {
        if (made_.count(name) != 0 || pending_.count(name) != 0)
            continue;
        for (const Recipe& r : recipes()) {
            if (name != r.name)
                continue;
            // The recipes are pure functions of their parameters, safe on any thread.
            auto make = r.make;
            const std::string clipName = r.name;
            pending_.emplace(name, std::async(std::launch::async, [make, clipName] {
                                 return std::make_shared<const AudioClip>(clipName, make());
                             }));
        }
    }
}

std::shared_ptr<const AudioClip> SoundBank::get(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end())
        return it->second;
    if (auto it = pending_.find(name); it != pending_.end()) {
        auto clip = it->second.get();
        pending_.erase(it);
        made_.emplace(std::string(name), clip);
        return clip;
    }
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
