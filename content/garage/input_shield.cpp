/*
 * Sets on each late update whether the cover catches presses, from its current alpha.
 */
#include "content/garage/input_shield.h"

#include "engine/core/fields.h"
#include "engine/ui/image.h"

namespace content {

void InputShield::describe(sw::Fields& f) const {
    f.add("cover", cover);
}

void InputShield::lateUpdate() {
    // Only an alpha of zero lets presses through; 0.01 already blocks them.
    if (cover != nullptr)
        cover->setRaycastTarget(cover->color().w > 0.0f);
}

}  // namespace content
