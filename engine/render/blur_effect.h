#pragma once

#include "engine/core/behaviour.h"

namespace sw::render {

// A full-screen blur on the camera of the same object, drawn while this behaviour is enabled
// (the race blurs the view behind the pause panel).
class BlurEffect : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "BlurEffect"; }
    void describe(Fields& fields) const override;

    float radius = 3.0f;  ///< blur spread in pixels of the half-size image, 0.5 … 8
    int iterations = 2;   ///< passes of the two-way blur, 1 … 4
};

}  // namespace sw::render
