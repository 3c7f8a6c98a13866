/*
 * Plays keyframed clips on one object's UI elements as a small state machine. update() picks
 * scaled or unscaled frame time and hands it to advance(), which takes at most one transition,
 * moves the clip's clock on, wraps it for a looping state and calls apply() to sample the tracks
 * and write the values. Setting a parameter changes nothing on screen until the next advance(),
 * while play() writes the first keys at once.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace sw::ui {
namespace {

// Holds the end values outside the keys and interpolates linearly between them: with keys (0, 1)
// and (0.5, 2), t = 0.25 gives 1.5. Keys must be in time order, since the first key later than t
// ends the search.
float sample(const std::vector<Animator::Key>& keys, float t) {
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Animator::Key& a = keys[i - 1];
        const Animator::Key& b = keys[i];
        if (t < b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

/// A fresh RectTransform fills the parent, so adding one to animate it moves nothing.
RectTransform& rectOf(SceneObject& object) {
    if (auto* r = object.get<RectTransform>())
        return *r;
    return *object.add<RectTransform>();
}

}  // namespace

// An unset parameter reads as false and no transition leaves Clear on false, so the fade starts
// transparent without playing FadeIn. With zero seconds both keys sit at time 0: the first shows
// on entry, the last once time has passed.
Animator::Graph Animator::fade(const std::string& parameter, float seconds) {
    const float s = std::max(seconds, 0.0f);
    return {{{"Clear", {{Property::Alpha, {{0.0f, 0.0f}}}}},
             {"FadeOut", {{Property::Alpha, {{0.0f, 0.0f}, {s, 1.0f}}}}},
             {"FadeIn", {{Property::Alpha, {{0.0f, 1.0f}, {s, 0.0f}}}}}},
            {{"Clear", parameter, true, "FadeOut"},
             {"FadeIn", parameter, true, "FadeOut"},
             {"FadeOut", parameter, false, "FadeIn"}}};
}

// With a peak of 1.2 over 0.4 seconds the keys are 1 at 0, 1.2 at 0.2 and 1 at 0.4. There are no
// transitions, so only play() restarts the beat.
Animator::Graph Animator::pulse(float peak, float seconds) {
    const float s = std::max(seconds, 0.0f);
    return {{{"Pulse", {{Property::Scale, {{0.0f, 1.0f}, {s * 0.5f, peak}, {s, 1.0f}}}}}}, {}};
}

Animator::Animator(Graph graph, const AnimatorSettings& settings)
    : graph_(std::move(graph)), settings_(settings) {
    assert(!graph_.states.empty());
    // Where the assert is compiled out, a placeholder state keeps current_ a valid index.
    if (graph_.states.empty())
        graph_.states.push_back({"Empty", {}});
}

const std::string& Animator::name() const {
    return object().name();
}

void Animator::describe(Fields& fields) const {
    fields.add("state", currentState());
    for (const auto& [parameter, value] : parameters_)
        fields.add("parameters." + parameter, value);
}

bool Animator::getBool(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

const std::string& Animator::currentState() const {
    return graph_.states[current_].name;
}

float Animator::length(const State& s) const {
    float end = 0.0f;
    for (const Track& t : s.tracks) {
        if (!t.keys.empty())
            end = std::max(end, t.keys.back().time);
    }
    return end;
}

bool Animator::finished() const {
    const State& s = graph_.states[current_];
    return !s.loop && time_ >= length(s);
}

void Animator::enter(std::size_t state) {
    current_ = state;
    time_ = 0.0f;
}

void Animator::play() {
    enter(current_);
    apply();
}

void Animator::play(const std::string& state) {
    for (std::size_t i = 0; i < graph_.states.size(); ++i) {
        if (graph_.states[i].name == state) {
            enter(i);
            apply();
            return;
        }
    }
    log::warning("animator on \"" + name() + "\" has no state \"" + state + "\"");
}

void Animator::advance(float seconds) {
    const std::string& now = currentState();
    for (const Transition& t : graph_.transitions) {
        // The first match in list order wins. Skipping a transition into the current state keeps
        // an any-state one from restarting its clip on every call.
        if ((!t.from.empty() && t.from != now) || t.to == now || getBool(t.parameter) != t.value)
            continue;
        const auto to = std::find_if(graph_.states.begin(), graph_.states.end(),
                                     [&](const State& s) { return s.name == t.to; });
        if (to == graph_.states.end())
            continue;
        enter(static_cast<std::size_t>(to - graph_.states.begin()));
        seconds = 0.0f;  // a state entered now shows its first keys in this frame
        break;
    }
    time_ += std::max(seconds, 0.0f);
    const State& s = graph_.states[current_];
    const float end = length(s);
    // Keeps the remainder, so a 2-second loop at 2.5 goes on from 0.5; a zero length is left out
    // because fmod by zero gives NaN.
    if (s.loop && end > 0.0f)
        time_ = std::fmod(time_, end);
    apply();
}

void Animator::update() {
    const Time& t = services().get<Time>();
    advance(settings_.unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::apply() {
    const State& s = graph_.states[current_];
    for (const Track& track : s.tracks) {
        // Skipped so that the 0 sample() returns for no keys does not overwrite the property.
        if (track.keys.empty())
            continue;
        const float v = sample(track.keys, time_);
        switch (track.property) {
            case Property::Alpha:
                for (const auto& b : object().behaviours()) {
                    if (auto* g = dynamic_cast<Graphic*>(b.get()))
                        g->setAlpha(v);
                }
                break;
            case Property::Scale:
                rectOf(object()).setScale(v);
                break;
            case Property::Fill:
                if (auto* i = object().get<Image>())
                    i->setFillAmount(v);
                break;
            case Property::Rotation:
                rectOf(object()).setRotation(v);
                break;
        }
    }
}

}  // namespace sw::ui
