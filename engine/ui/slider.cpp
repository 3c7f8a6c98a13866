/*
 * Turns presses and drags along one axis into a number and mirrors it in a fill image and a handle
 * rectangle. Points become values in valueAt(), conform() brings them into range before they are
 * stored, and showValue() updates the visuals before the listeners are called. onPress() has to
 * run before onDrag(), because it sets the grab offset that each drag subtracts.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json_number.h"
#include "engine/ui/image.h"
#include "engine/ui/placement.h"
#include "engine/ui/rect_transform.h"

namespace sw::ui {

Slider::Slider(float min, float max, float value) {
    setRange(min, max);
    setValueWithoutNotify(value);
}

float Slider::conform(float v) const {
    // NaN fails every comparison, so the clamp below would let it through; it becomes the minimum
    // instead.
    if (std::isnan(v))
        v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

void Slider::setValue(float value) {
    const float v = conform(value);
    if (v == value_)
        return;
    setValueWithoutNotify(v);
    // Looping over a copy lets a listener add or clear listeners during the call. The argument is
    // read from value_ each time, so if one listener sets a new value, those after it receive the
    // new one.
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners)
        l(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = conform(value);
    showValue();
}

void Slider::setRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max))
        return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    setValue(value_);
    // setValue() returns early when the value stays the same, yet its place on the track may have
    // moved: 5 goes from 0.5 to 0.25 when 0 … 10 becomes 0 … 20.
    showValue();
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    setValue(value_);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::bind(std::string handler, Listener listener) {
    bind(std::move(handler), {}, std::move(listener));
}

void Slider::bind(std::string handler, std::string argument, Listener listener) {
    setHandler(std::move(handler), std::move(argument));
    addValueChangedListener(std::move(listener));
}

void Slider::setFill(Image* fill) {
    fill_ = fill;
    showValue();
}

void Slider::setHandle(RectTransform* handle) {
    handle_ = handle;
    showValue();
}

void Slider::showValue() {
    const float t = normalizedValue();
    if (fill_ != nullptr)
        fill_->setFillAmount(t);
    if (handle_ != nullptr) {
        glm::vec2 min = handle_->anchorMin();
        glm::vec2 max = handle_->anchorMax();
        if (direction_ == Direction::LeftToRight) {
            // Both anchors meet at t on the sliding axis, so the handle's length there is its size
            // delta alone; the anchors of the other axis are kept.
            min.x = max.x = t;
        } else {
            min.y = max.y = t;
        }
        handle_->setAnchors(min, max);
    }
}

float Slider::valueAt(const Rect& rect, glm::vec2 local) const {
    const int axis = direction_ == Direction::LeftToRight ? 0 : 1;
    const double length = rect.size()[axis];
    // Written as a negation so that a NaN length is caught along with zero and negative ones,
    // before the division.
    if (!(length > 0.0))
        return value_;
    // In double, so that the point pointFor() gives maps back onto the same value.
    const double t = std::clamp((static_cast<double>(local[axis]) - rect.min[axis]) / length, 0.0, 1.0);
    return static_cast<float>(min_ + (static_cast<double>(max_) - min_) * t);
}

glm::vec2 Slider::pointFor(const Rect& rect, float value) const {
    const int axis = direction_ == Direction::LeftToRight ? 0 : 1;
    const double t =
        max_ > min_ ? (static_cast<double>(conform(value)) - min_) / (static_cast<double>(max_) - min_) : 0.0;
    glm::vec2 p = rect.centre();
    p[axis] = static_cast<float>(rect.min[axis] + rect.size()[axis] * t);
    return p;
}

bool Slider::onHandle(const Rect& rect, glm::vec2 local) const {
    const glm::vec2 at = pointFor(rect, value_);
    if (handle_ != nullptr) {
        // With an identity map as the parent's, the handle's "screen" is the slider's own units,
        // the space `local` is in.
        const Placement h = handle_->place(Placement(rect, glm::mat3(1.0f)));
        return h.contains(local);
    }
    // Without a handle object, a square as thick as the track counts as the handle.
    const int axis = direction_ == Direction::LeftToRight ? 0 : 1;
    return std::abs(local[axis] - at[axis]) <= rect.size()[1 - axis] * 0.5f;
}

void Slider::onPress(const Placement& placement, glm::vec2 local) {
    const Rect& rect = placement.rect();
    if (onHandle(rect, local)) {
        // Taking the handle moves nothing until the finger does.
        grab_ = local - pointFor(rect, value_);
        return;
    }
    grab_ = glm::vec2(0.0f);
    setValue(valueAt(rect, local));
}

void Slider::onDrag(const Placement& placement, glm::vec2 local) {
    setValue(valueAt(placement.rect(), local - grab_));
}

void Slider::addControlValues(nlohmann::ordered_json& entry) const {
    entry["value"] = jsonNumber(value_);
}

}  // namespace sw::ui
