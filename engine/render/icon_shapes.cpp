/*
 * Describes the icons as signed distances built from segments, boxes and circles, and samples them
 * into byte bitmaps. Shapes combine by arithmetic: min joins two, max with a negated distance cuts
 * one out of another, and subtracting a constant thickens or rounds. distance() picks the shape by
 * number, and bake() calls it once for each texel. Nothing here keeps state.
 */
#include "engine/render/icon_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sw::render {
namespace {

using glm::vec2;

// Projects p onto the line a–b and clamps to its ends, so the distance past an end is to that end
// point. a and b must differ, or the division is by zero.
float segment(vec2 p, vec2 a, vec2 b) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// b holds half extents. The first term counts outside the box, the second inside: d = (0.3, 0.4)
// gives 0.5, while the centre of a 0.55 × 0.42 box gives -0.42.
float box(vec2 p, vec2 b) {
    const vec2 d = glm::abs(p) - b;
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// A five-pointed star of outer radius r; rf sets how deep the notches between the points go.
float fivePointStar(vec2 p, float r, float rf) {
    const vec2 k1(0.809016994375f, -0.587785252292f);
    const vec2 k2(-k1.x, k1.y);
    // This mirroring and the two reflections below fold the plane until one edge, from a tip to a
    // notch, stands for all ten.
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    // The edge runs from the tip at (0, r) to a notch at radius r * rf, so 0.9 and 0.45 put the
    // notches at 0.405.
    const vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side > 0.0f ? 1.0f : side < 0.0f ? -1.0f : 0.0f);
}

float ring(vec2 p) {
    return std::abs(glm::length(p) - 0.8f) - 0.14f;
}

float arrow(vec2 p) {
    float d = segment(p, {0.45f, 0.0f}, {-0.45f, 0.0f});
    d = std::min(d, segment(p, {0.5f, 0.0f}, {0.0f, 0.45f}));
    d = std::min(d, segment(p, {0.5f, 0.0f}, {0.0f, -0.45f}));
    return d - 0.11f;
}

float lock(vec2 p) {
    const float body = box(p - vec2(0.0f, -0.3f), {0.55f, 0.42f}) - 0.06f;
    // Below y = 0.15 the height drops out of the length, which turns the arc into two straight
    // legs. They are cut off at 0.1, under the body's top edge at 0.18, so no gap shows.
    float shackle = std::abs(glm::length(vec2(p.x, std::max(p.y - 0.15f, 0.0f))) - 0.33f) - 0.09f;
    shackle = std::max(shackle, -(p.y - 0.1f));
    const float hole = glm::length(p - vec2(0.0f, -0.28f)) - 0.1f;
    return std::max(std::min(body, shackle), -hole);
}

float star(vec2 p) {
    return fivePointStar(p * vec2(1.0f, -1.0f) + vec2(0.0f, 0.08f), 0.9f, 0.45f);
}

float pedal(vec2 p) {
    const float pad = box(p, {0.42f, 0.75f}) - 0.12f;
    const float rows = p.y * 3.0f;
    // Three rows to a unit, each with a groove at its middle; the inner box leaves four, at y =
    // ±1/6 and ±1/2.
    const float grooves = std::abs(rows - std::floor(rows) - 0.5f) - 0.12f;
    return std::max(pad, -std::max(grooves, box(p, {0.3f, 0.62f})));
}

float steering(vec2 p) {
    const float rim = std::abs(glm::length(p) - 0.78f) - 0.12f;
    const float hub = glm::length(p) - 0.2f;
    const float spokes =
        std::min(segment(p, {-0.75f, 0.05f}, {0.75f, 0.05f}), segment(p, {0.0f, 0.0f}, {0.0f, -0.75f})) -
        0.08f;
    return std::min(rim, std::min(hub, spokes));
}

float disc(vec2 p) {
    return glm::length(p) - 0.98f;
}

float check(vec2 p) {
    return std::min(segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}),
                    segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f})) -
           0.13f;
}

}  // namespace

float IconShapes::distance(int shape, glm::vec2 p) {
    switch (shape) {
        case 2:
            return ring(p);
        case 3:
            return arrow(p);
        case 4:
            return lock(p);
        case 5:
            return star(p);
        case 6:
            return pedal(p);
        case 7:
            return steering(p);
        case 8:
            return disc(p);
        case 10:
            return check(p);
        default:
            // Inside everywhere, so an unknown number comes out as a filled square.
            return -1.0f;
    }
}

// `size` and `pad` must be positive, since both divide. With 32 and 4 the bitmap is 40 texels
// wide, a texel is 1/16 unit and 32 levels: one texel outside the edge stores 96, one inside 160.
std::vector<unsigned char> IconShapes::bake(int shape, int size, int pad) {
    const int side = size + 2 * pad;
    std::vector<unsigned char> texels(static_cast<std::size_t>(side * side));
    const float unitsPerTexel = 2.0f / static_cast<float>(size);
    const float levelsPerTexel = 128.0f / static_cast<float>(pad);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Texel centres: the icon's -1 … 1 lies on the inner `size` texels' outer edges.
            const vec2 p =
                (vec2(static_cast<float>(x - pad), static_cast<float>(y - pad)) + 0.5f) * unitsPerTexel -
                1.0f;
            const float level = 128.0f - distance(shape, p) / unitsPerTexel * levelsPerTexel;
            // Four texels inside would give 256 in that example, so the clamp is what keeps the
            // byte from wrapping to 0.
            texels[static_cast<std::size_t>(y * side + x)] =
                static_cast<unsigned char>(std::clamp(std::lround(level), 0L, 255L));
        }
    }
    return texels;
}

}  // namespace sw::render
