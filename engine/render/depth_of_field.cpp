/*
 * Reports the depth of field's enabled state, its focus distance and its aperture by name.
 */
#include "engine/render/depth_of_field.h"

#include "engine/core/fields.h"

namespace sw::render {

void DepthOfField::describe(Fields& fields) const {
    fields.add("enabled", enabled());
    fields.add("focalLength", focalLength);
    fields.add("aperture", aperture);
}

}  // namespace sw::render
