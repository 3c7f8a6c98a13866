#pragma once

#include "engine/core/behaviour.h"

namespace sw::render {

// Keeps what lies at `focalLength` in front of the camera sharp and blurs what is nearer or
// farther, more with a wider aperture.
class DepthOfField : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "DepthOfField"; }
    void describe(Fields& fields) const override;

    float focalLength = 10.0f;  ///< distance in focus, m
    float focalSize = 2.0f;     ///< depth around it that stays sharp, m
    float aperture = 0.6f;      ///< 0 … 1: how fast the blur grows away from the focus
    float maxBlur = 6.0f;       ///< blur radius limit in pixels
};

}  // namespace sw::render
