/*
 * Reports the blur's settings by name, with the behaviour's enabled state ahead of them.
 */
#include "engine/render/blur_effect.h"

#include "engine/core/fields.h"

namespace sw::render {

void BlurEffect::describe(Fields& fields) const {
    fields.add("enabled", enabled());
    fields.add("radius", radius);
    fields.add("iterations", iterations);
}

}  // namespace sw::render
