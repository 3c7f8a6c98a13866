#include "vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sw {
namespace {

// atan to about 1e-5 rad: the curve is evaluated for every wheel several times a step, and the
// library's atan is most of its cost.
float fastAtan(float x) {
    const bool big = std::abs(x) > 1.0f;
    const float t = big ? 1.0f / x : x;
    const float t2 = t * t;
    const float p =
        t * (0.99997726f +
             t2 * (-0.33262347f +
                   t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f + t2 * -0.01172120f)))));
    if (!big)
        return p;
    return (x > 0.0f ? 0.5f : -0.5f) * std::numbers::pi_v<float> - p;
}

}  // namespace

float TyreModel::atan(float x) {
    return fastAtan(x);
}

TyreModel::TyreModel(const VehicleSettings::Tyre& tyre, float nominalLoad)
    : tyre_(tyre), nominalLoad_(std::max(nominalLoad, 1.0f)) {
    peakAngle_ = tyre_.peakSlipAngle * std::numbers::pi_v<float> / 180.0f;
    // sin(C·π/2) is the level the curve tends to far past its peak.
    c_ = 2.0f - 2.0f / std::numbers::pi_v<float> * std::asin(std::clamp(tyre_.slideFriction, 0.05f, 0.99f));
    e_ = std::min(tyre_.curvature, 0.95f);
    // The peak is where C·atan(φ) = π/2, φ = Bx − E(Bx − atan Bx); solve for B with the peak at x = 1.
    // φ(B) is increasing in B for E < 1, so Newton's method from the E = 0 answer converges.
    const float target = std::tan(std::numbers::pi_v<float> / (2.0f * c_));
    float b = target;
    for (int i = 0; i < 30; ++i) {
        const float f = b - e_ * (b - std::atan(b)) - target;
        const float slope = 1.0f - e_ + e_ / (1.0f + b * b);
        const float next = b - f / slope;
        if (std::abs(next - b) < 1e-6f) {
            b = next;
            break;
        }
        b = next;
    }
    b_ = b;
}

float TyreModel::shape(float x) const {
    const float bx = b_ * x;
    return std::sin(c_ * fastAtan(bx - e_ * (bx - fastAtan(bx))));
}

float TyreModel::frictionAt(float load) const {
    const float extra = load / nominalLoad_ - 1.0f;
    return tyre_.friction *
           std::clamp(1.0f - tyre_.loadSensitivity * extra, 0.3f, 1.0f + tyre_.loadSensitivity);
}

float TyreModel::combinedSlip(float slipRatio, float slipAngle) const {
    const float x = slipRatio / tyre_.peakSlipRatio;
    const float y = slipAngle / peakAngle_;
    return std::sqrt(x * x + y * y);
}

TyreModel::Force TyreModel::force(float slipRatio, float slipAngle, float load) const {
    if (!(load > 0.0f))
        return {};
    const float x = slipRatio / tyre_.peakSlipRatio;
    const float y = slipAngle / peakAngle_;
    const float slip = std::sqrt(x * x + y * y);
    if (!(slip > 1e-6f) || !std::isfinite(slip))
        return {};
    const float total = frictionAt(load) * load * shape(slip);
    // Each direction takes the share of the force that its part of the slip has.
    return {total * x / slip, -total * y / slip};
}

}  // namespace sw
