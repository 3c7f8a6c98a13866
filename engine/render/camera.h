#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace sw::render {

// A view into the scene from its object's position, looking along the object's +Z. Cameras draw
// in order of depth; one whose viewport is a corner of the screen (a minimap) is drawn over the
// ones before it, as a disc when `circular` is set.
class Camera : public Behaviour {
  public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
    };
    enum class Clear : std::uint8_t { Sky, Color, Nothing };

    [[nodiscard]] const char* typeName() const override { return "Camera"; }
    void describe(Fields& fields) const override;

    float fieldOfView = 60.0f;  ///< vertical, degrees, 1 … 179
    float nearClip = 0.3f;      ///< m
    float farClip = 1000.0f;    ///< m
    bool orthographic = false;
    float orthographicSize = 5.0f;   ///< half the view's height in metres
    glm::vec4 viewport{0, 0, 1, 1};  ///< x, y, width, height as fractions of the screen, origin bottom-left
    float depth = 0.0f;              ///< drawing order: lower first
    Clear clear = Clear::Sky;
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;  ///< layers drawn, one bit per layer
    bool circular = false;                    ///< a round viewport with a rim, for the minimap

    /// The viewport in screen pixels: x, y, width, height.
    [[nodiscard]] glm::vec4 pixelRect() const;
    [[nodiscard]] float aspect() const;
    [[nodiscard]] glm::mat4 projectionMatrix() const;
    /// World to the graphics API's eye space (looking down −Z).
    [[nodiscard]] glm::mat4 viewMatrix() const;
    [[nodiscard]] glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    /// Pixel x, pixel y (origin bottom-left of the screen) and the distance in front of the camera
    /// along its view axis (negative behind it).
    [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    /// Fractions of the viewport (0 … 1 inside it) and the distance in front, as above.
    [[nodiscard]] glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    /// The ray from the near plane through a screen pixel.
    [[nodiscard]] Ray screenPointToRay(const glm::vec2& pixel) const;
};

}  // namespace sw::render
