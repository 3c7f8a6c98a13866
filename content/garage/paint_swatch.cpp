#include "content/garage/paint_swatch.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec4;
using Polygon = std::vector<vec2>;

constexpr float kCorner = 0.1f;  ///< corner radius, in 0 … 1 of the swatch
constexpr int kCornerSteps = 4;
constexpr float kWaist =
    0.7f;  ///< where a two-tone's upper colour starts, up the swatch (its lock covers the lower 0.4)
constexpr float kFlake = 0.03f;  ///< half the size of one flake

/// The rounded square, counter-clockwise.
Polygon roundedSquare() {
    constexpr float kPi = 3.14159265f;
    const std::array<vec2, 4> centres{vec2(1.0f - kCorner, kCorner), vec2(1.0f - kCorner, 1.0f - kCorner),
                                      vec2(kCorner, 1.0f - kCorner), vec2(kCorner, kCorner)};
    Polygon out;
    for (int c = 0; c < 4; ++c) {
        const float start = (static_cast<float>(c) - 1.0f) * kPi * 0.5f;
        for (int s = 0; s <= kCornerSteps; ++s) {
            const float a = start + kPi * 0.5f * static_cast<float>(s) / kCornerSteps;
            out.push_back(centres[static_cast<std::size_t>(c)] + kCorner * vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

/// The part of a convex polygon at or above `v`.
Polygon above(const Polygon& shape, float v) {
    Polygon out;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
        if (a.y >= v)
            out.push_back(a);
        if ((a.y >= v) != (b.y >= v))
            out.push_back(glm::mix(a, b, (v - a.y) / (b.y - a.y)));
    }
    return out;
}

void fan(sw::ui::Picture& picture, const Polygon& shape, const std::function<vec4(vec2)>& colour) {
    for (std::size_t i = 1; i + 1 < shape.size(); ++i) {
        for (const vec2 p : {shape[0], shape[i], shape[i + 1]})
            picture.points.push_back({p, colour(p)});
    }
}

vec4 opaque(vec4 c) {
    return {glm::vec3(c), 1.0f};
}

}  // namespace

std::shared_ptr<const sw::ui::Picture> paintSwatch(const sw::render::Material& paint) {
    auto picture = std::make_shared<sw::ui::Picture>();
    const vec4 face = opaque(paint.getColor("_Color"));
    const vec4 second = opaque(paint.getColor("_SecondaryPaint"));
    // The car-paint shader turns the face colour toward the secondary one at grazing angles by
    // `_FresnelScale`: the swatch's far corner shows that edge colour.
    const vec4 edge = glm::mix(face, second, glm::clamp(paint.getFloat("_FresnelScale"), 0.0f, 1.0f));
    const Polygon square = roundedSquare();
    fan(*picture, square, [&](vec2 p) { return glm::mix(face, edge, (p.x + 1.0f - p.y) * 0.5f); });
    if (paint.getFloat("_TwoToneHeight") > 0.0f)
        fan(*picture, above(square, kWaist), [&](vec2) { return second; });
    if (paint.isKeywordEnabled("FLAKES") && paint.getFloat("_FlakesColorOverride") > 0.5f) {
        // A fixed scatter (golden-ratio steps), the same on every swatch of that kind.
        for (int k = 0; k < 18; ++k) {
            const vec2 c{0.15f + 0.7f * std::fmod(0.31f + static_cast<float>(k) * 0.618034f, 1.0f),
                         0.15f + 0.7f * (static_cast<float>(k) + 0.5f) / 18.0f};
            const Polygon flake{c + vec2(0.0f, -kFlake), c + vec2(kFlake, 0.0f), c + vec2(0.0f, kFlake),
                                c + vec2(-kFlake, 0.0f)};
            fan(*picture, flake, [&](vec2) { return second; });
        }
    }
    return picture;
}

}  // namespace content
