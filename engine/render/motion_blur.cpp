/*
 * Reports the enabled state and blur amount; streak length and sharp distance are left out.
 */
#include "engine/render/motion_blur.h"

#include "engine/core/fields.h"

namespace sw::render {

void MotionBlur::describe(Fields& fields) const {
    fields.add("enabled", enabled());
    fields.add("blurAmount", blurAmount);
}

}  // namespace sw::render
