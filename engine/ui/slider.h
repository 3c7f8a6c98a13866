#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/rect.h"
#include "engine/ui/ui_control.h"

namespace sw::ui {

class Image;
class RectTransform;

// A value in [min, max] set by dragging along the slider's rectangle (left to right or bottom to
// top). Pressing on the handle drags it from where the finger took it; pressing elsewhere on the
// track jumps there first. The value is always clamped, and rounded when whole numbers are asked
// for; the listeners hear every change and nothing else.
class Slider : public UiControl {
  public:
    using Listener = std::function<void(float value)>;
    enum class Direction { LeftToRight, BottomToTop };

    Slider() = default;
    Slider(float min, float max, float value);

    [[nodiscard]] const char* typeName() const override { return "Slider"; }
    [[nodiscard]] const char* kind() const override { return "slider"; }

    [[nodiscard]] float value() const { return value_; }
    void setValue(float value);  ///< notifies when the value (after clamping) changes
    void setValueWithoutNotify(float value);
    [[nodiscard]] float minValue() const { return min_; }
    [[nodiscard]] float maxValue() const { return max_; }
    /// A reversed range is put in order; the value is clamped into the new range, notifying if it moves.
    void setRange(float min, float max);
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);
    [[nodiscard]] Direction direction() const { return direction_; }
    void setDirection(Direction d) { direction_ = d; }

    /// 0 at min, 1 at max (0 when the range is empty).
    [[nodiscard]] float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

    void addValueChangedListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void bind(std::string handler, Listener listener);
    void bind(std::string handler, std::string argument, Listener listener);

    /// The image whose fill amount shows the value, and the child rectangle that rides the track.
    void setFill(Image* fill);
    void setHandle(RectTransform* handle);

    /// The value under a point of the slider's own rectangle (clamped, unrounded).
    [[nodiscard]] float valueAt(const Rect& rect, glm::vec2 local) const;
    /// The point on the track's centre line where this value sits.
    [[nodiscard]] glm::vec2 pointFor(const Rect& rect, float value) const;

  private:
    void onPress(const Placement& placement, glm::vec2 local) override;
    void onDrag(const Placement& placement, glm::vec2 local) override;
    void addControlValues(nlohmann::ordered_json& entry) const override;
    [[nodiscard]] float conform(float v) const;
    [[nodiscard]] bool onHandle(const Rect& rect, glm::vec2 local) const;
    void showValue();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Image* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    glm::vec2 grab_{0.0f};  ///< from the handle's centre to where the finger took it
    std::vector<Listener> listeners_;
};

}  // namespace sw::ui
