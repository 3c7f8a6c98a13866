/*
 * Sets the shade's enabled state from the ring's fill at start and each late update, if both are
 * set.
 */
#include "content/hud/ring_shade.h"

#include "engine/core/fields.h"
#include "engine/ui/image.h"

namespace content {

void RingShade::describe(sw::Fields& f) const {
    f.add("ring", ring);
    f.add("shade", shade);
}

void RingShade::lateUpdate() {
    if (ring != nullptr && shade != nullptr)
        shade->setEnabled(ring->fillAmount() > 0.0f);
}

}  // namespace content
