#pragma once

#include "vehicle/vehicle_settings.h"

namespace sw {

// The tyre's grip: a Pacejka-style curve that rises to a peak and falls to a slide level,
// applied to the combined slip (slip ratio and slip angle, each scaled by where it peaks), so
// that a wheel spinning or locked also loses sideways grip. Friction falls a little with load.
class TyreModel {
  public:
    struct Force {
        float longitudinal = 0.0f;  ///< N along the wheel's heading
        float lateral = 0.0f;       ///< N along the wheel's right
    };

    /// nominalLoad: N on this tyre with the car at rest, the load at which μ is `friction`.
    TyreModel(const VehicleSettings::Tyre& tyre, float nominalLoad);

    /// slipRatio: (surface speed − ground speed) / |ground speed|; slipAngle: radians, positive
    /// when the contact patch moves to the wheel's right; load: N.
    [[nodiscard]] Force force(float slipRatio, float slipAngle, float load) const;
    /// The curve for a combined slip normalised so that the peak is at 1: 0 at 0, 1 at 1, then
    /// falling toward the slide level.
    [[nodiscard]] float shape(float normalisedSlip) const;
    /// μ at a load, after load sensitivity.
    [[nodiscard]] float frictionAt(float load) const;
    /// The normalised combined slip of a slip ratio and angle (1 = at the peak).
    [[nodiscard]] float combinedSlip(float slipRatio, float slipAngle) const;
    /// The arc tangent the model uses: to about 1e-5 rad, several times cheaper than the library's.
    [[nodiscard]] static float atan(float x);

  private:
    VehicleSettings::Tyre tyre_;
    float nominalLoad_;
    float peakAngle_;  ///< radians
    float b_, c_, e_;  ///< the curve's stiffness, shape and curvature factors
};

}  // namespace sw
