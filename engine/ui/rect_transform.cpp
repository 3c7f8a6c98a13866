/*
 * Turns an anchor-based layout record into a Placement inside a parent's rectangle. The setters
 * and shorthands only store numbers; place() reads them afresh on each call, so a change takes
 * effect the next time a placement is computed. Each result builds on the parent's placement, so a
 * chain of records has to be resolved from the canvas downwards.
 */
#include "engine/ui/rect_transform.h"

#include <cassert>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace sw::ui {

const std::string& RectTransform::name() const {
    return object().name();
}

void RectTransform::describe(Fields& fields) const {
    fields.add("anchorMin", anchorMin_);
    fields.add("anchorMax", anchorMax_);
    fields.add("pivot", pivot_);
    fields.add("anchoredPosition", anchoredPosition_);
    fields.add("sizeDelta", sizeDelta_);
    fields.add("rotation", rotation_);
    fields.add("scale", scale_);
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    assert(min.x <= max.x && min.y <= max.y);
    anchorMin_ = min;
    anchorMax_ = max;
}

void RectTransform::pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    anchoredPosition_ = offset;
    sizeDelta_ = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    pivot_ = glm::vec2(0.5f);
    // The anchors span the parent, so the margins come off the size, and half their difference
    // shifts the centred pivot: left 10 and right 30 give a size delta of −40 and a shift of −10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Placement RectTransform::place(const Placement& parent) const {
    const Rect& p = parent.rect();
    const glm::vec2 boxMin = p.at(anchorMin_);
    const glm::vec2 boxMax = p.at(anchorMax_);
    const glm::vec2 size = (boxMax - boxMin) + sizeDelta_;
    const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot_ + anchoredPosition_;

    const float r = glm::radians(rotation_);
    const float c = std::cos(r);
    const float s = std::sin(r);
    // Translate × rotate × scale, as columns of a 2D affine map.
    const glm::mat3 local(glm::vec3(c * scale_.x, s * scale_.x, 0.0f),
                          glm::vec3(-s * scale_.y, c * scale_.y, 0.0f), glm::vec3(pivotAt, 1.0f));
    // The rectangle is measured from the pivot, so rotation and scale leave the pivot where it is:
    // a width of 100 with pivot 0.25 runs from −25 to 75.
    return {Rect{-size * pivot_, size * (glm::vec2(1.0f) - pivot_)}, parent.toScreen() * local};
}

}  // namespace sw::ui
