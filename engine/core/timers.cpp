#include "engine/core/timers.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace sw {
namespace {
// Sums of fixed frame times land a hair below the intended instant (90 × 1/60 < 1.5 in floats);
// a wait of 1.5 s must still end in the frame that reaches 1.5 s.
constexpr double kDueSlack = 1e-6;
}  // namespace

void Timers::invoke(Behaviour& owner, std::function<void()> fn, float delay, float repeatRate) {
    invocations_.push_back({&owner, std::move(fn), time_.time() + std::max(0.0f, delay), repeatRate});
}

void Timers::cancelInvokes(const Behaviour& owner) {
    for (auto& i : invocations_) {
        if (i.owner == &owner)
            i.cancelled = true;
    }
}

void Timers::start(Behaviour& owner, Routine routine) {
    if (!routine.valid())
        return;
    routine.resume();  // up to the first wait, before the caller goes on
    if (routine.done())
        return;
    routines_.push_back({&owner, std::move(routine)});
    schedule(routines_.back());
}

void Timers::stopRoutines(const Behaviour& owner) {
    for (auto& r : routines_) {
        if (r.owner == &owner)
            r.cancelled = true;
    }
}

void Timers::forget(const Behaviour& owner) {
    cancelInvokes(owner);
    stopRoutines(owner);
    if (resuming_)
        return;  // runDue() erases the cancelled entries as it passes them
    std::erase_if(invocations_, [&](const Invocation& i) { return i.owner == &owner; });
    std::erase_if(routines_, [&](const Running& r) { return r.owner == &owner; });
}

void Timers::schedule(Running& r) {
    const auto& p = r.routine.promise();
    r.frame = time_.frameCount();
    r.due = p.wait == Routine::Wait::Seconds ? time_.time() + std::max(0.0f, p.seconds) : 0.0;
}

bool Timers::isDue(const Running& r) const {
    if (r.routine.promise().wait == Routine::Wait::NextFrame)
        return time_.frameCount() > r.frame;
    return time_.frameCount() > r.frame && time_.time() + kDueSlack >= r.due;
}

void Timers::runDue() {
    resuming_ = true;
    // Invocations: only those present now; new ones (also from a repeating call) wait a frame.
    std::size_t count = invocations_.size();
    for (auto it = invocations_.begin(); count > 0 && it != invocations_.end(); --count) {
        Invocation& i = *it;
        if (!i.cancelled && time_.time() + kDueSlack >= i.due) {
            auto fn = i.fn;  // the call may cancel or add invocations
            fn();
            if (i.repeatRate >= 0.0f && !i.cancelled) {
                i.due += std::max(i.repeatRate, 1e-4f);
            } else {
                i.cancelled = true;
            }
        }
        it = i.cancelled ? invocations_.erase(it) : std::next(it);
    }

    count = routines_.size();
    for (auto it = routines_.begin(); count > 0 && it != routines_.end(); --count) {
        Running& r = *it;
        if (!r.cancelled && r.owner->object().activeInHierarchy() && isDue(r)) {
            r.routine.resume();
            if (r.routine.done()) {
                r.cancelled = true;
            } else {
                schedule(r);
            }
        }
        it = r.cancelled ? routines_.erase(it) : std::next(it);
    }
    resuming_ = false;
}

}  // namespace sw
