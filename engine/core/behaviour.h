#pragma once

#include <functional>

#include "engine/core/routine.h"

namespace sw {

class Engine;
class Fields;
class Scene;
class SceneObject;
class Services;
class Transform;

// Game logic attached to a scene object. The runtime calls the private call-outs below in the
// order of the frame; a behaviour of an inactive object, or a disabled one, gets none of them.
class Behaviour {
  public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    /// The class name that scripts and dumps use ("GameUI", "AIVehicle", …).
    [[nodiscard]] virtual const char* typeName() const = 0;
    /// Lists the public fields by their names, for `dump fields` and `until`.
    virtual void describe(Fields& fields) const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Engine& engine() const;
    /// The engine's parts by type: what the engine's own modules use in place of engine().
    [[nodiscard]] Services& services() const;

    /// Calls fn after `delay` seconds of scaled time; ends with this behaviour.
    void invoke(std::function<void()> fn, float delay);
    /// Calls fn after `delay` seconds and then every `rate` seconds of scaled time.
    void invokeRepeating(std::function<void()> fn, float delay, float rate);
    void cancelInvokes();
    /// Runs the routine up to its first wait at once; the scene resumes it from then on.
    void startRoutine(Routine routine);
    void stopRoutines();

  private:
    friend class Scene;
    friend class SceneObject;

    virtual void awake() {}
    virtual void start() {}
    // A behaviour without its own per-frame call-out lands in these once; the scene then leaves it
    // out of that pass.
    virtual void update() { lacks_ |= kLacksUpdate; }
    virtual void lateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void fixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onDestroy() {}

    static constexpr unsigned kLacksUpdate = 1u, kLacksLateUpdate = 2u, kLacksFixedUpdate = 4u;

    SceneObject* object_ = nullptr;
    unsigned lacks_ = 0;  ///< kLacks… bits of the call-outs found to be the empty default
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace sw
