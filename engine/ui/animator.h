#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace sw::ui {

struct AnimatorSettings {
    bool unscaledTime = false;  ///< run on unscaled frame time (a pause does not stop it)
};

// Small tweens on the UI elements of its own object, run as a state machine: each state is a
// clip of keyframed tracks (alpha of the graphics, uniform scale, fill amount, rotation); bool
// parameters switch between states through transitions. The current state plays from its start
// when it is entered and again on play(); a clip that does not loop holds its last keys.
class Animator : public Behaviour {
  public:
    enum class Property { Alpha, Scale, Fill, Rotation };
    struct Key {
        float time = 0.0f;  ///< seconds from the state's start
        float value = 0.0f;
    };
    struct Track {
        Property property = Property::Alpha;
        std::vector<Key> keys;  ///< in time order; linear in between
    };
    struct State {
        std::string name;
        std::vector<Track> tracks;
        bool loop = false;
    };
    struct Transition {
        std::string from;  ///< a state name; empty for any state
        std::string parameter;
        bool value = true;  ///< taken while the parameter has this value
        std::string to;
    };
    struct Graph {
        std::vector<State> states;  ///< the first is where the animator starts
        std::vector<Transition> transitions;
    };

    /// A screen fade on the image of the object: transparent until `parameter` turns true, then
    /// opaque over `seconds`; back to transparent over `seconds` when it turns false.
    static Graph fade(const std::string& parameter, float seconds);
    /// One beat of the object's scale, 1 → `peak` → 1 over `seconds`; play() beats again.
    static Graph pulse(float peak, float seconds);

    explicit Animator(Graph graph, const AnimatorSettings& settings = {});

    [[nodiscard]] const char* typeName() const override { return "Animator"; }
    void describe(Fields& fields) const override;
    [[nodiscard]] const std::string& name() const;

    void setBool(const std::string& parameter, bool value) { parameters_[parameter] = value; }
    /// False for a parameter never set.
    [[nodiscard]] bool getBool(const std::string& parameter) const;

    /// Plays the current state again from its start.
    void play();
    /// Enters the named state (from its start); an unknown name is logged and changes nothing.
    void play(const std::string& state);

    [[nodiscard]] const std::string& currentState() const;
    [[nodiscard]] float stateTime() const { return time_; }
    /// The current state has reached its last key (never, for a looping one).
    [[nodiscard]] bool finished() const;

    /// Moves on by `seconds`: takes a transition if one applies, then writes the values.
    void advance(float seconds);

  private:
    void update() override;
    void enter(std::size_t state);
    void apply();
    [[nodiscard]] float length(const State& s) const;

    Graph graph_;
    AnimatorSettings settings_;
    std::map<std::string, bool> parameters_;
    std::size_t current_ = 0;
    float time_ = 0.0f;
};

}  // namespace sw::ui
