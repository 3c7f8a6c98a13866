/*
 * Works out which part of an image's rectangle its fill covers, and reports the image's values for
 * a dump. fillShape() returns points in 0 … 1 of the rectangle: a four-point band for the straight
 * fills, or for a radial one a fan from the centre along the square's edge.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/json_number.h"
#include "engine/ui/rect_transform.h"

namespace sw::ui {
namespace {

const std::vector<glm::vec2> kWhole{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

/// Where a ray from the centre at this angle (degrees, counter-clockwise from +u) leaves the square.
glm::vec2 onSquare(double degrees) {
    const double r = glm::radians(degrees);
    const double c = std::cos(r);
    const double s = std::sin(r);
    // The larger of the two is at least about 0.707, so this never divides by zero. At 45 degrees
    // the reach is 0.707 and the point is the corner (1, 1).
    const double reach = 0.5 / std::max(std::abs(c), std::abs(s));
    return {static_cast<float>(0.5 + c * reach), static_cast<float>(0.5 + s * reach)};
}

std::vector<glm::vec2> band(float u0, float u1, float v0, float v1) {
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

}  // namespace

Image::Image(const glm::vec4& color, std::string icon) : icon_(std::move(icon)) {
    setColor(color);
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because clamp would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::vector<glm::vec2> Image::fillShape() const {
    const float f = fillAmount_;
    switch (fillMethod_) {
        case FillMethod::None:
            return kWhole;
        case FillMethod::Horizontal:
            if (f <= 0.0f)
                return {};
            // From the right, a fill of 0.25 covers u from 0.75 to 1.
            return fillOrigin_ == FillOrigin::Right ? band(1.0f - f, 1.0f, 0.0f, 1.0f)
                                                    : band(0.0f, f, 0.0f, 1.0f);
        case FillMethod::Vertical:
            if (f <= 0.0f)
                return {};
            return fillOrigin_ == FillOrigin::Top ? band(0.0f, 1.0f, 1.0f - f, 1.0f)
                                                  : band(0.0f, 1.0f, 0.0f, f);
        case FillMethod::Radial360:
            break;
    }
    if (f <= 0.0f)
        return {};
    // A full turn would start and end on the same point, so the plain quad is returned instead.
    if (f >= 1.0f)
        return kWhole;

    const double start = fillOrigin_ == FillOrigin::Right  ? 0.0
                         : fillOrigin_ == FillOrigin::Top  ? 90.0
                         : fillOrigin_ == FillOrigin::Left ? 180.0
                                                           : 270.0;
    const double dir = fillClockwise_ ? -1.0 : 1.0;
    const double sweep = 360.0 * f;
    // The pie's edge runs straight between the square's corners, so the corners it passes are
    // the only points needed between its two ends.
    std::vector<double> along;
    // Measures how far along the sweep each corner lies, brought into 0 … 360 whichever way it
    // turns. From the top, clockwise, a fill of 0.25 sweeps 90 degrees: the corner at 45 lies 45
    // along and is kept, the others lie at 315, 225 and 135 and are dropped.
    for (int k = 0; k < 4; ++k) {
        const double corner = 45.0 + 90.0 * k;
        double s = std::fmod(dir * (corner - start), 360.0);
        if (s <= 0.0)
            s += 360.0;
        // Strictly less, since a corner exactly at the end is added as the fan's last point.
        if (s < sweep)
            along.push_back(s);
    }
    // The loop visits corners counter-clockwise from 45 degrees, but the fan needs them in sweep
    // order or its triangles would overlap.
    std::sort(along.begin(), along.end());
    std::vector<glm::vec2> fan{{0.5f, 0.5f}, onSquare(start)};
    for (double s : along)
        fan.push_back(onSquare(start + dir * s));
    fan.push_back(onSquare(start + dir * sweep));
    return fan;
}

void Image::addDumpValues(nlohmann::ordered_json& entry) const {
    addColor(entry);
    entry["fill"] = jsonNumber(fillAmount_);
    const RectTransform* r = findRect();
    // An image without a RectTransform reports a rotation of 0.
    entry["rotation"] = jsonNumber(r ? r->rotation() : 0.0f);
}

}  // namespace sw::ui
