#include "engine/render/shadow_footprints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace sw::render {

bool rectsOverlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x <= b.x + b.z && b.x <= a.x + a.z && a.y <= b.y + b.w && b.y <= a.y + a.w;
}

namespace {

glm::ivec4 join(const glm::ivec4& a, const glm::ivec4& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels held by the corners of a box (8, index bits x y z) or of a box and its copy moved
// along a line (16, the fourth bit the copy); corners one bit apart are joined by an edge. What
// reaches round behind the camera is cut at its near side first.
template <std::size_t N>
std::optional<glm::ivec4> cornersOnScreen(const std::array<glm::vec4, N>& clip, const glm::ivec4& viewport) {
    constexpr float kNear = 1e-3f;
    glm::vec2 mn(1e9f), mx(-1e9f);
    bool any = false;
    const auto add = [&](const glm::vec4& c) {
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        mn = glm::min(mn, ndc);
        mx = glm::max(mx, ndc);
        any = true;
    };
    for (std::size_t i = 0; i < N; ++i) {
        if (clip[i].w > kNear)
            add(clip[i]);
        // Where an edge passes the camera's plane, its point just in front counts.
        for (std::size_t bit = 1; bit < N; bit <<= 1) {
            const std::size_t j = i | bit;
            if (j == i || (clip[i].w > kNear) == (clip[j].w > kNear))
                continue;
            const float t = (kNear - clip[i].w) / (clip[j].w - clip[i].w);
            glm::vec4 c = clip[i] + (clip[j] - clip[i]) * t;
            c.w = kNear;
            add(c);
        }
    }
    if (!any)
        return std::nullopt;
    mn = glm::clamp(mn, glm::vec2(-1.0f), glm::vec2(1.0f));
    mx = glm::clamp(mx, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (mn.x >= mx.x || mn.y >= mx.y)
        return std::nullopt;  // off screen
    const glm::vec2 size(viewport.z, viewport.w);
    // A pixel's margin all round: the edge pixels are then surely inside.
    const glm::ivec2 a = glm::max(glm::ivec2(glm::floor((mn * 0.5f + 0.5f) * size)) - 1, glm::ivec2(0));
    const glm::ivec2 b = glm::min(glm::ivec2(glm::ceil((mx * 0.5f + 0.5f) * size)) + 1, glm::ivec2(size));
    return glm::ivec4(viewport.x + a.x, viewport.y + a.y, b.x - a.x, b.y - a.y);
}

glm::vec3 corner(const glm::vec3& lo, const glm::vec3& hi, std::size_t i) {
    return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

}  // namespace

std::optional<glm::ivec4> boxOnScreen(const glm::vec3& lo, const glm::vec3& hi, const glm::mat4& viewProj,
                                      const glm::ivec4& viewport) {
    std::array<glm::vec4, 8> clip;
    for (std::size_t i = 0; i < clip.size(); ++i)
        clip[i] = viewProj * glm::vec4(corner(lo, hi, i), 1.0f);
    return cornersOnScreen(clip, viewport);
}

std::vector<glm::ivec4> shadowFootprints(const std::vector<CasterBounds>& casters, const glm::vec3& sunTravel,
                                         const glm::mat4& viewProj, const glm::ivec4& viewport, float reach,
                                         int maxRects, float edge) {
    std::vector<glm::ivec4> rects;
    if (casters.empty())
        return rects;
    const glm::vec3 travel = glm::normalize(sunTravel);
    // A low sun throws shadows too long to bound usefully.
    if (travel.y > -0.2f)
        return {viewport};
    for (const CasterBounds& c : casters) {
        // The caster's own box, turned as it stands, swept along the light until its top is
        // `reach` below its bottom: the corners of both ends bound every shadow it throws (the box
        // round the swept volume in the world would hold far more where the light comes at a slant).
        // Grown by `edge` along each of its own axes (in world metres, whatever the caster's scale).
        const glm::vec3 grow =
            edge / glm::max(glm::vec3(glm::length(glm::vec3(c.model[0])), glm::length(glm::vec3(c.model[1])),
                                      glm::length(glm::vec3(c.model[2]))),
                            glm::vec3(1e-6f));
        std::array<glm::vec3, 8> world;
        float low = 1e30f, high = -1e30f;
        for (std::size_t i = 0; i < world.size(); ++i) {
            world[i] = glm::vec3(c.model * glm::vec4(corner(c.lo - grow, c.hi + grow, i), 1.0f));
            low = std::min(low, world[i].y);
            high = std::max(high, world[i].y);
        }
        const glm::vec3 shift = travel * ((high - low + reach) / -travel.y);
        std::array<glm::vec4, 16> clip;
        for (std::size_t i = 0; i < world.size(); ++i) {
            clip[i] = viewProj * glm::vec4(world[i], 1.0f);
            clip[i + 8] = viewProj * glm::vec4(world[i] + shift, 1.0f);
        }
        if (auto r = cornersOnScreen(clip, viewport))
            rects.push_back(*r);
    }
    // Join what overlaps until nothing does.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rectsOverlap(rects[i], rects[j])) {
                    rects[i] = join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    if (static_cast<int>(rects.size()) > maxRects) {
        glm::ivec4 all = rects.front();
        for (const glm::ivec4& r : rects)
            all = join(all, r);
        rects = {all};
    }
    return rects;
}

}  // namespace sw::render
