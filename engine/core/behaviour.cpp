/*
 * Passes a behaviour's requests on to its object and, through that, to the scene and its timers.
 * The accessors and timer methods dereference object_ unchecked, so they need an attached
 * behaviour and cannot be used in a constructor.
 */
#include "engine/core/behaviour.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace sw {

void Behaviour::describe(Fields& /*fields*/) const {}

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again returns early, so noteChange() marks real changes only.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (object_ != nullptr)
        object_->noteChange();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_ != nullptr && object_->activeInHierarchy();
}

Transform& Behaviour::transform() const {
    return object_->transform();
}
Scene& Behaviour::scene() const {
    return object_->scene();
}
Engine& Behaviour::engine() const {
    return object_->scene().engine();
}
Services& Behaviour::services() const {
    return object_->scene().services();
}

void Behaviour::invoke(std::function<void()> fn, float delay) {
    // The rate of -1 asks for a single call; passing *this ties the call to this behaviour.
    scene().timers().invoke(*this, std::move(fn), delay, -1.0f);
}

void Behaviour::invokeRepeating(std::function<void()> fn, float delay, float rate) {
    scene().timers().invoke(*this, std::move(fn), delay, rate);
}

void Behaviour::cancelInvokes() {
    scene().timers().cancelInvokes(*this);
}

void Behaviour::startRoutine(Routine routine) {
    scene().timers().start(*this, std::move(routine));
}

void Behaviour::stopRoutines() {
    scene().timers().stopRoutines(*this);
}

}  // namespace sw
