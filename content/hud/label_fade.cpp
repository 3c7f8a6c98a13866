/*
 * Scales a label's alpha by its badge's alpha after each frame's updates.
 */
#include "content/hud/label_fade.h"

#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

void LabelFade::describe(sw::Fields& f) const {
    f.add("badge", badge);
    f.add("label", label);
}

void LabelFade::lateUpdate() {
    if (badge == nullptr || label == nullptr)
        return;
    glm::vec4 c = label->color();
    // Kept from the first run, since scaling the previous result would shrink it every frame: 1.0
    // under a 0.2 badge stays 0.2.
    if (labelAlpha_ < 0.0f)
        labelAlpha_ = c.w;
    c.w = labelAlpha_ * badge->color().w;
    label->setColor(c);
}

}  // namespace content
