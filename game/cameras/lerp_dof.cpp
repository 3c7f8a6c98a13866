/*
 * Each frame closes part of the gap between the effect's live focal length and lerpTo, then tests
 * for arrival, where the two ends trade places or the component switches itself off.
 */
#include "game/cameras/lerp_dof.h"

#include <utility>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/render/depth_of_field.h"
#include "engine/runtime/engine.h"

namespace game {

void lerpDOF::awake() {
    dof_ = object().get<sw::render::DepthOfField>();
    if (dof_ == nullptr) {
        sw::log::warning("lerpDOF on \"" + object().name() + "\" has no depth-of-field effect to animate");
        return;
    }
    if (startFL == 0.0f)
        startFL = dof_->focalLength;
}

void lerpDOF::update() {
    if (dof_ == nullptr)
        return;
    lerp();
    const float focal = dof_->focalLength;
    // Each step covers only a fraction of what is left, so arrival is a band: with lerpTo 8 and
    // Optimizer 0.25, a value strictly between 7.75 and 8.25 counts.
    if (focal > lerpTo - Optimizer && focal < lerpTo + Optimizer) {
        // The swap rewrites the public fields, so lerpTo is the end being approached at the
        // moment.
        if (PingPong)
            std::swap(startFL, lerpTo);
        else
            setEnabled(false);
    }
}

void lerpDOF::lerp() {
    dof_->focalLength =
        sw::math::lerp(dof_->focalLength, lerpTo, engine().time().smoothDeltaTime() * damping);
}

void lerpDOF::describe(sw::Fields& f) const {
    f.add("startFL", startFL);
    f.add("lerpTo", lerpTo);
    f.add("damping", damping);
    f.add("Optimizer", Optimizer);
    f.add("PingPong", PingPong);
}

}  // namespace game
