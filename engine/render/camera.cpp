/*
 * Turns a camera's settings and its object's transform into matrices, and converts points between
 * world, viewport and screen. The pixel rectangle gives the aspect, the aspect shapes the
 * projection, and projection times view carries a world point to clip space. Nothing is cached, so
 * each call follows the current screen size, settings and transform.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/transform.h"
#include "engine/render/graphics.h"

namespace sw::render {

void Camera::describe(Fields& fields) const {
    fields.add("fieldOfView", fieldOfView);
    fields.add("nearClipPlane", nearClip);
    fields.add("farClipPlane", farClip);
    fields.add("orthographic", orthographic);
    fields.add("depth", depth);
}

// On a 1280×720 screen a viewport of {0.75, 0.75, 0.25, 0.25} gives {960, 540, 320, 180}.
glm::vec4 Camera::pixelRect() const {
    const glm::vec2 screen = glm::vec2(services().get<Graphics>().screenSize());
    return {viewport.x * screen.x, viewport.y * screen.y, viewport.z * screen.x, viewport.w * screen.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A viewport without height gets a square aspect instead of a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Near stays above zero and far beyond near, because the projections divide by both the near
    // distance and the gap.
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), a, n, f);
}

glm::mat4 Camera::viewMatrix() const {
    // The world is left-handed (+Z forward); eye space looks down −Z, so mirror Z after moving
    // into the camera's own frame. Scale on the camera's object does not distort the view.
    const Transform& t = object().transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // A point 10 m ahead of the camera ends up at z = −10 in eye space.
    return flip * glm::inverse(world);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    // In perspective w is the distance ahead, so a point level with the camera would divide by
    // zero. Behind the camera w is negative and x and y come out mirrored: check the sign of z
    // before using them.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Camera::Ray Camera::screenPointToRay(const glm::vec2& pixel) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 ndc((pixel.x - r.x) / r.z * 2.0f - 1.0f, (pixel.y - r.y) / r.w * 2.0f - 1.0f);
    // Unprojecting one point on the near plane and one on the far plane serves both projections;
    // orthographic rays come out parallel. The division by w below undoes the perspective.
    const glm::mat4 inv = glm::inverse(viewProjection());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace sw::render
