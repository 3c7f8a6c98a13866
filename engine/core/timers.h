#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "engine/core/routine.h"

namespace sw {

class Behaviour;
class Time;

// The scene's delayed and repeating invocations and its timed routines, all in scaled time, so a
// time scale of 0 holds every one of them.
class Timers {
  public:
    explicit Timers(const Time& time) : time_(time) {}

    void invoke(Behaviour& owner, std::function<void()> fn, float delay, float repeatRate);
    void cancelInvokes(const Behaviour& owner);
    void start(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    /// Everything that belongs to a behaviour that goes away.
    void forget(const Behaviour& owner);

    /// Frame phase: runs the invocations and resumes the routines that are due. What is added
    /// while this runs is first looked at in the next frame.
    void runDue();

    /// Drops everything (the scene is going away).
    void clear() {
        invocations_.clear();
        routines_.clear();
    }

    [[nodiscard]] std::size_t pending() const { return invocations_.size() + routines_.size(); }

  private:
    struct Invocation {
        Behaviour* owner;
        std::function<void()> fn;
        double due;
        float repeatRate;  ///< < 0: once
        bool cancelled = false;
    };
    struct Running {
        Behaviour* owner;
        Routine routine;
        double due = 0.0;
        std::uint64_t frame = 0;  ///< frame in which it last suspended
        bool cancelled = false;
    };

    void schedule(Running& r);
    [[nodiscard]] bool isDue(const Running& r) const;

    const Time& time_;
    bool resuming_ = false;
    std::list<Invocation> invocations_;
    std::list<Running> routines_;
};

}  // namespace sw
