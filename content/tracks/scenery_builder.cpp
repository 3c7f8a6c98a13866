#include "content/tracks/scenery_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/tracks/drawn_stretches.h"
#include "content/tracks/road_map.h"
#include "content/tracks/scenery_kit.h"
#include "content/tracks/side_bands.h"
#include "content/tracks/track_builder.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace content {
namespace {

using Batch = SceneryKit::Batch;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBarrierGap = 3.0f;  ///< m from the road's edge to its barrier, as the track builder puts it
constexpr float kClear = 2.5f;       ///< m kept free outside the barrier
constexpr int kLineSubdivision = 4;  ///< centre-line points per node gap
constexpr float kFarTree = 40.0f;    ///< m from the road beyond which a tree is drawn coarser

// Repeatable randomness from the track's name, so a level looks the same every time.
class Dice {
  public:
    explicit Dice(const std::string& seed) {
        for (const char c : seed)
            state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    }
    float next() {  // 0 … 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t state_ = 1469598103934665603ull;
};

vec4 shade(const vec4& c, float f) {
    return {glm::clamp(vec3(c) * f, 0.0f, 1.0f), c.w};
}

struct Line {
    std::vector<vec3> points;
    std::vector<vec3> forward;  ///< along the ground
    std::vector<vec3> right;
    std::vector<float> turn;  ///< radians per metre, + to the right
    std::vector<float> bank;  ///< radians, + the right edge lower

    /// The road's surface (or its run-off) `across` metres right of point i.
    [[nodiscard]] vec3 at(std::size_t i, float across) const {
        return points[i] + right[i] * across + vec3(0.0f, bankRise(bank[i], across), 0.0f);
    }
};

Line lineOf(const TrackData& track) {
    Line l;
    l.points = smoothCentreLine(track, kLineSubdivision);
    l.bank = smoothBanks(track, kLineSubdivision);
    const std::size_t n = l.points.size();
    l.forward.resize(n);
    l.right.resize(n);
    l.turn.resize(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const vec3 prev = l.points[(i + n - 1) % n], next = l.points[(i + 1) % n];
        vec3 d = next - prev;
        d.y = 0.0f;
        l.forward[i] = glm::length(d) > 1e-4f ? glm::normalize(d) : vec3(0, 0, 1);
        l.right[i] = {l.forward[i].z, 0.0f, -l.forward[i].x};
    }
    for (std::size_t i = 0; i < n; ++i) {
        const vec3 a = l.forward[(i + n - 1) % n], b = l.forward[(i + 1) % n];
        const float len = glm::distance(l.points[(i + n - 1) % n], l.points[(i + 1) % n]);
        const float cross = a.z * b.x - a.x * b.z;  // + turning toward +X from +Z: to the right
        l.turn[i] = len > 1e-3f ? std::asin(std::clamp(cross, -1.0f, 1.0f)) / len : 0.0f;
    }
    return l;
}

float yawOf(const vec3& forward) {
    return std::atan2(forward.x, forward.z);
}

// Everything placed keeps clear of the road; `free` tells whether a footprint of that radius fits.
struct Field {
    const RoadMap& road;
    float edge;  ///< m from the centre line to the barrier
    const std::vector<TrackData::Pad>& pads;

    [[nodiscard]] bool free(const vec3& at, float radius) const {
        if (road.nearest({at.x, at.z}, edge + kClear + radius + 1.0f).index >= 0)
            return false;
        for (const auto& p : pads) {
            if (std::fabs(at.x - p.center.x) < p.sizeX * 0.5f + radius + 2.0f &&
                std::fabs(at.z - p.center.z) < p.sizeZ * 0.5f + radius + 2.0f) {
                return false;
            }
        }
        return true;
    }
};

// Under raised road: an earth bank where the ground below is open, a deck on pillars where
// another road passes underneath.
void raisedRoad(SceneryKit& kit, const Line& line, const RoadMap& road, const TrackData& track,
                const TrackTheme& theme) {
    const float half = track.roadWidth * 0.5f + kBarrierGap + 0.3f;
    const std::size_t n = line.points.size();
    const vec4 bank = shade(theme.ground, 0.8f), deck = {0.55f, 0.55f, 0.56f, 1.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const vec3 a = line.points[i], b = line.points[(i + 1) % n];
        if (a.y < 0.25f && b.y < 0.25f)
            continue;
        const vec2 mid{(a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f};
        const auto under = road.lowestOther(mid, half + track.roadWidth, static_cast<int>(i), 40);
        const bool passedUnder = under.index >= 0 && under.height < std::min(a.y, b.y) - 3.0f;
        const vec3 ra = line.right[i], rb = line.right[(i + 1) % n];
        if (passedUnder) {
            const vec3 c = (a + b) * 0.5f;
            const float len = glm::distance(a, b) + 0.3f;
            const float slope = std::atan2(b.y - a.y, glm::length(vec2(b.x - a.x, b.z - a.z)));
            glm::mat4 m = glm::translate(glm::mat4(1.0f), c - vec3(0.0f, 0.6f, 0.0f));
            m = glm::rotate(m, yawOf(line.forward[i]), vec3(0, 1, 0));
            m = glm::rotate(m, -slope, vec3(1, 0, 0));
            m = glm::scale(m, {half * 2.0f, 1.1f, len});
            static const auto unit = sw::render::MeshFactory::box({1, 1, 1});
            kit.mesh(Batch::Obstacle, *unit, m, deck);
            continue;
        }
        // Pillars at the ends of a deck: where open ground meets a passed-under stretch.
        const auto nextUnder =
            road.lowestOther({b.x, b.z}, half + track.roadWidth, static_cast<int>(i + 1), 40);
        const auto prevUnder = road.lowestOther({a.x, a.z}, half + track.roadWidth, static_cast<int>(i), 40);
        if ((nextUnder.index >= 0 && nextUnder.height < b.y - 3.0f) ||
            (prevUnder.index >= 0 && prevUnder.height < a.y - 3.0f)) {
            for (const float side : {-1.0f, 1.0f}) {
                const vec3 p = a + ra * (side * (half - 1.0f));
                kit.cone(Batch::Obstacle, {p.x, 0.0f, p.z}, 0.9f, 0.9f, a.y - 0.5f, deck, 8);
            }
        }
        // The bank's two sides, from the barrier's foot down and out to the ground.
        for (const float side : {-1.0f, 1.0f}) {
            const vec3 ta = line.at(i, side * half), tb = line.at((i + 1) % n, side * half);
            const vec3 fa = ta + ra * (side * std::max(ta.y, 0.0f) * 1.4f),
                       fb = tb + rb * (side * std::max(tb.y, 0.0f) * 1.4f);
            sw::render::Mesh quad;
            const vec3 normal = glm::normalize(ra * side + vec3(0, 1.4f, 0));
            const auto v0 = quad.addVertex({ta, normal, {0, 0}});
            const auto v1 = quad.addVertex({tb, normal, {0, 0}});
            const auto v2 = quad.addVertex({{fb.x, -0.05f, fb.z}, normal, {0, 0}});
            const auto v3 = quad.addVertex({{fa.x, -0.05f, fa.z}, normal, {0, 0}});
            if (side > 0) {
                quad.addQuad(v0, v3, v2, v1);
            } else {
                quad.addQuad(v0, v1, v2, v3);
            }
            kit.mesh(Batch::Plain, quad, glm::mat4(1.0f), bank);
        }
    }
}

// Rows of seats along the road; `yaw` turns the stand's back (+Z) away from the road.
void grandstand(SceneryKit& kit, const vec3& at, float yaw, float length) {
    const vec4 concrete{0.62f, 0.62f, 0.6f, 1},
        seats[3] = {{0.8f, 0.15f, 0.12f, 1}, {0.15f, 0.3f, 0.75f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    const vec3 back{std::sin(yaw), 0.0f, std::cos(yaw)};
    for (int row = 0; row < 6; ++row) {
        const vec3 p = at + back * (1.2f * static_cast<float>(row));
        kit.box(Batch::Obstacle, p, {length, 0.8f + 0.8f * static_cast<float>(row), 1.2f}, yaw, concrete);
        kit.box(Batch::Obstacle, p + vec3(0.0f, 0.8f + 0.8f * static_cast<float>(row), 0.0f),
                {length - 0.6f, 0.25f, 0.7f}, yaw, seats[row % 3]);
    }
    // Roof on posts.
    const vec3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
    for (const float s : {-0.45f, 0.0f, 0.45f}) {
        kit.cone(Batch::Obstacle, at + back * 7.0f + side * (length * s), 0.2f, 0.2f, 8.0f, concrete, 6);
    }
    kit.box(Batch::Obstacle, at + back * 3.5f + vec3(0.0f, 8.0f, 0.0f), {length + 2.0f, 0.3f, 8.5f}, yaw,
            {0.85f, 0.85f, 0.88f, 1});
}

void billboard(SceneryKit& kit, const vec3& at, float yaw, Dice& dice, bool night) {
    static const vec4 colours[] = {{0.9f, 0.2f, 0.15f, 1},
                                   {0.1f, 0.45f, 0.9f, 1},
                                   {0.95f, 0.75f, 0.1f, 1},
                                   {0.15f, 0.7f, 0.3f, 1},
                                   {0.95f, 0.95f, 0.95f, 1}};
    const vec3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const vec4 post{0.3f, 0.3f, 0.32f, 1};
    kit.cone(Batch::Obstacle, at - side * 3.5f, 0.2f, 0.2f, 3.0f, post, 6);
    kit.cone(Batch::Obstacle, at + side * 3.5f, 0.2f, 0.2f, 3.0f, post, 6);
    const vec4 face = colours[static_cast<int>(dice.next() * 4.99f)];
    const vec4 stripe = colours[static_cast<int>(dice.next() * 4.99f)];
    kit.box(night ? Batch::Glow : Batch::Obstacle, at + vec3(0.0f, 3.0f, 0.0f), {9.0f, 3.2f, 0.3f}, yaw,
            face);
    kit.box(night ? Batch::Glow : Batch::Obstacle,
            at + vec3(0.0f, 3.9f, 0.0f) - vec3(std::sin(yaw), 0, std::cos(yaw)) * 0.2f, {7.0f, 0.8f, 0.1f},
            yaw, stripe);
}

// `poolHeight`: of the road under the lamp's head, where its light falls at night.
void lampPost(SceneryKit& kit, const vec3& at, const vec3& toRoad, float poolHeight, bool night) {
    const vec4 pole{0.35f, 0.36f, 0.38f, 1};
    kit.cone(Batch::Obstacle, at, 0.14f, 0.14f, 7.5f, pole, 6);
    const vec3 head = at + toRoad * 1.6f + vec3(0.0f, 7.3f, 0.0f);
    kit.box(Batch::Obstacle, at + toRoad * 0.8f + vec3(0.0f, 7.35f, 0.0f), {0.15f, 0.15f, 1.8f},
            yawOf(toRoad), pole);
    kit.box(night ? Batch::Glow : Batch::Obstacle, head - vec3(0.0f, 0.15f, 0.0f), {0.5f, 0.18f, 0.9f},
            yawOf(toRoad), night ? vec4(1.0f, 0.85f, 0.55f, 1) : vec4(0.8f, 0.8f, 0.75f, 1));
    if (night) {
        // The pool of light on the road under the lamp. It lies above the kerbs (3 cm up), not
        // level with them, or the two fight over every pixel where the pool reaches the kerb.
        kit.flat(Batch::Glow, vec3(head.x, poolHeight + 0.06f, head.z), 5.0f, 5.0f, 0.0f,
                 {0.35f, 0.28f, 0.16f, 1});
    }
}

// `far`: well away from the road, where it is only ever seen through the haze.
void tree(SceneryKit& kit, const vec3& at, TrackTheme::Trees kind, const vec4& foliage, Dice& dice,
          Batch batch, bool far) {
    const float s = dice.range(0.75f, 1.35f);
    const vec4 leaf = shade(foliage, dice.range(0.8f, 1.15f)), bark{0.32f, 0.22f, 0.14f, 1};
    switch (kind) {
        case TrackTheme::Trees::Pines:
            kit.post(batch, at, 0.3f * s, 1.6f * s, bark);
            kit.cone(batch, at + vec3(0, 1.2f * s, 0), 2.6f * s, 0.0f, 5.0f * s, leaf, 6);
            kit.cone(batch, at + vec3(0, 3.6f * s, 0), 1.9f * s, 0.0f, 4.0f * s, shade(leaf, 1.1f), 6);
            break;
        case TrackTheme::Trees::Leafy:
            kit.post(batch, at, 0.35f * s, 3.0f * s, bark);
            kit.crown(batch, at + vec3(0, 4.2f * s, 0), vec3(2.8f, 2.4f, 2.8f) * s, leaf, far);
            break;
        case TrackTheme::Trees::Palms: {
            kit.post(batch, at, 0.3f * s, 7.0f * s, {0.5f, 0.4f, 0.28f, 1});
            const vec3 top = at + vec3(0, 7.0f * s, 0);
            // Fronds are seen from above: one flat leaf each.
            for (int k = 0; k < 5; ++k) {
                const float a = static_cast<float>(k) * 2.0f * kPi / 5.0f + dice.next();
                glm::mat4 m = glm::translate(glm::mat4(1.0f), top);
                m = glm::rotate(m, a, vec3(0, 1, 0));
                m = glm::rotate(m, 0.5f, vec3(1, 0, 0));
                m = glm::translate(m, vec3(0, 0, 1.6f * s));
                m = glm::scale(m, vec3(0.9f, 1.0f, 3.2f) * s);
                static const auto leafMesh = sw::render::MeshFactory::plane(1.0f, 1.0f);
                kit.mesh(batch, *leafMesh, m, leaf);
            }
            break;
        }
        case TrackTheme::Trees::Dead:
            kit.post(batch, at, 0.25f * s, 3.5f * s, {0.35f, 0.3f, 0.26f, 1});
            kit.crown(batch, at + vec3(0, 3.2f * s, 0), vec3(1.4f, 1.0f, 1.4f) * s, shade(foliage, 0.7f),
                      far);
            break;
        case TrackTheme::Trees::None:
            break;
    }
}

// A building of the theme's kind, its front toward the road.
void building(SceneryKit& kit, const vec3& at, float yaw, const TrackTheme& theme, Dice& dice, Batch batch) {
    const vec4 wall = shade(theme.buildingColor, dice.range(0.75f, 1.2f));
    const vec3 toRoad{std::sin(yaw), 0.0f, std::cos(yaw)};
    switch (theme.buildings) {
        case TrackTheme::Buildings::Warehouses: {
            const vec3 size{dice.range(18, 34), dice.range(7, 12), dice.range(12, 20)};
            kit.box(batch, at, size, yaw, wall);
            kit.box(batch, at + vec3(0, size.y, 0), {size.x + 0.6f, 0.6f, size.z + 0.6f}, yaw,
                    shade(wall, 0.7f));
            kit.box(batch, at + toRoad * (size.z * 0.5f), {size.x * 0.35f, size.y * 0.6f, 0.2f}, yaw,
                    {0.25f, 0.3f, 0.35f, 1});
            // Stacked containers in front.
            static const vec4 boxes[] = {{0.75f, 0.2f, 0.12f, 1},
                                         {0.1f, 0.35f, 0.65f, 1},
                                         {0.2f, 0.55f, 0.3f, 1},
                                         {0.85f, 0.6f, 0.12f, 1}};
            const vec3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
            for (int k = 0; k < 3; ++k) {
                const vec3 p =
                    at + side * (size.x * 0.5f + 5.0f) + toRoad * (static_cast<float>(k) * 2.8f - 3.0f);
                kit.box(batch, p, {6.0f, 2.6f, 2.5f}, yaw + kPi * 0.5f,
                        boxes[(k + static_cast<int>(dice.next() * 4)) % 4]);
                if (dice.next() < 0.5f)
                    kit.box(batch, p + vec3(0, 2.6f, 0), {6.0f, 2.6f, 2.5f}, yaw + kPi * 0.5f, boxes[k % 4]);
            }
            break;
        }
        case TrackTheme::Buildings::Towers: {
            const vec3 size{dice.range(14, 26), dice.range(20, 70), dice.range(14, 26)};
            kit.box(batch, at, size, yaw, wall);
            // Rows of lit windows on the faces toward the road.
            const vec3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
            for (float y = 3.0f; y < size.y - 2.0f; y += 3.5f) {
                if (dice.next() < 0.25f)
                    continue;
                const vec4 lit = dice.next() < 0.5f ? vec4(1.0f, 0.85f, 0.5f, 1) : vec4(0.6f, 0.8f, 1.0f, 1);
                kit.panel(Batch::Glow, at + toRoad * (size.z * 0.5f + 0.1f) + vec3(0, y + 0.6f, 0),
                          size.x * 0.8f, 1.2f, yaw, lit);
                kit.panel(Batch::Glow, at + side * (size.x * 0.5f + 0.1f) + vec3(0, y + 0.6f, 0),
                          size.z * 0.8f, 1.2f, yaw + kPi * 0.5f, shade(lit, 0.8f));
            }
            break;
        }
        case TrackTheme::Buildings::Hangars: {
            const float w = dice.range(26, 40), len = dice.range(30, 45);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
            m = glm::rotate(m, yaw, vec3(0, 1, 0));
            m = glm::rotate(m, kPi * 0.5f, vec3(0, 1, 0));
            m = glm::scale(m, {len, w * 0.45f, w * 0.5f});
            static const auto drum = sw::render::MeshFactory::cylinder(1.0f, 1.0f, 12);
            kit.mesh(batch, *drum, m, {0.72f, 0.74f, 0.76f, 1});
            kit.box(batch, at + toRoad * (len * 0.5f - 0.2f), {w * 0.7f, w * 0.3f, 0.3f}, yaw,
                    {0.3f, 0.32f, 0.36f, 1});
            break;
        }
        case TrackTheme::Buildings::Cabins: {
            const vec3 size{dice.range(7, 10), 3.2f, dice.range(6, 8)};
            kit.box(batch, at, size, yaw, {0.55f, 0.35f, 0.2f, 1});
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at + vec3(0, size.y, 0));
            m = glm::rotate(m, yaw, vec3(0, 1, 0));
            m = glm::rotate(m, kPi * 0.25f, vec3(0, 0, 1));
            m = glm::scale(m, {size.z * 0.55f, size.z * 0.55f, size.x + 0.6f});
            m = glm::rotate(glm::mat4(1.0f), 0.0f, vec3(0, 1, 0)) * m;
            static const auto unit = sw::render::MeshFactory::box({1, 1, 1});
            glm::mat4 roof = glm::translate(glm::mat4(1.0f), at + vec3(0, size.y, 0));
            roof = glm::rotate(roof, yaw + kPi * 0.5f, vec3(0, 1, 0));
            roof = glm::rotate(roof, kPi * 0.25f, vec3(1, 0, 0));
            roof = glm::scale(roof, {size.x + 0.6f, size.z * 0.7f, size.z * 0.7f});
            kit.mesh(batch, *unit, roof,
                     theme.snowCaps ? vec4(0.92f, 0.94f, 0.97f, 1) : vec4(0.45f, 0.15f, 0.12f, 1));
            (void)m;
            break;
        }
        case TrackTheme::Buildings::Tanks: {
            if (dice.next() < 0.45f) {
                const float r = dice.range(6, 11), h = dice.range(8, 16);
                kit.cone(batch, at, r, r, h, {0.7f, 0.7f, 0.68f, 1}, 16);
                kit.cone(batch, at + vec3(0, h, 0), r, r * 0.3f, 2.0f, {0.6f, 0.6f, 0.58f, 1}, 16);
            } else if (dice.next() < 0.4f) {
                kit.cone(batch, at, 2.2f, 1.4f, dice.range(30, 48), {0.55f, 0.4f, 0.34f, 1}, 8);
            } else {
                const vec3 size{dice.range(22, 36), dice.range(8, 14), dice.range(14, 22)};
                kit.box(batch, at, size, yaw, wall);
                for (float x = -0.4f; x <= 0.41f; x += 0.2f) {
                    const vec3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
                    kit.box(batch, at + side * (size.x * x) + vec3(0, size.y, 0),
                            {size.x * 0.12f, 2.0f, size.z}, yaw, shade(wall, 0.8f));
                }
            }
            break;
        }
        case TrackTheme::Buildings::None:
            break;
    }
}

struct Extent {
    vec2 lo{1e9f}, hi{-1e9f};
    [[nodiscard]] vec2 centre() const { return (lo + hi) * 0.5f; }
    [[nodiscard]] float radius() const { return glm::length(hi - lo) * 0.5f; }
};

Extent extentOf(const Line& line) {
    Extent e;
    for (const vec3& p : line.points) {
        e.lo = glm::min(e.lo, vec2(p.x, p.z));
        e.hi = glm::max(e.hi, vec2(p.x, p.z));
    }
    return e;
}

// A ring of hills, mesas or peaks round the whole track, far enough to sit in the haze.
void horizon(SceneryKit& kit, const Extent& extent, const TrackTheme& theme, Dice& dice) {
    if (theme.hills == TrackTheme::Hills::None)
        return;
    const float base = extent.radius() + 180.0f;
    const int count = 26;
    for (int k = 0; k < count; ++k) {
        const float a = (static_cast<float>(k) + dice.range(-0.3f, 0.3f)) * 2.0f * kPi / count;
        const float r = base + dice.range(0.0f, 160.0f);
        const vec3 at{extent.centre().x + std::sin(a) * r, -1.0f, extent.centre().y + std::cos(a) * r};
        const vec4 c = shade(theme.hillColor, dice.range(0.8f, 1.15f));
        switch (theme.hills) {
            case TrackTheme::Hills::Rolling:
                kit.hill(Batch::Far, at, {dice.range(90, 160), dice.range(25, 50), dice.range(90, 160)}, c);
                break;
            case TrackTheme::Hills::Mesas: {
                const float w = dice.range(40, 90), h = dice.range(30, 70);
                kit.cone(Batch::Far, at, w, w * 0.8f, h, c, 8);
                kit.cone(Batch::Far, at + vec3(0, h, 0), w * 0.8f, w * 0.75f, 3.0f, shade(c, 1.15f), 8);
                break;
            }
            case TrackTheme::Hills::Peaks: {
                const float w = dice.range(70, 130), h = dice.range(70, 150);
                kit.cone(Batch::Far, at, w, 0.0f, h, c, 8);
                if (theme.snowCaps) {
                    kit.cone(Batch::Far, at + vec3(0, h * 0.62f, 0), w * 0.4f, 0.0f, h * 0.39f,
                             {0.95f, 0.96f, 1.0f, 1}, 8);
                }
                break;
            }
            case TrackTheme::Hills::Dunes:
            case TrackTheme::Hills::None:
                break;
        }
    }
}

// Raised road gets solid shoulders out to its barriers and a little past them: on the flat the
// field is under a wheel that leaves the road, up on a bank there would be nothing.
void shoulders(sw::Scene& scene, sw::SceneObject* parent, const Line& line, const TrackData& track,
               sw::render::Material& material) {
    const std::size_t n = line.points.size();
    // A banked road stands above the field at its high edge even where its centre does not.
    auto raised = [&](std::size_t i) {
        for (std::size_t k = 0; k <= 6; ++k) {
            const std::size_t j = (i + n + k - 3) % n;
            if (line.points[j].y > 0.05f || std::fabs(line.bank[j]) > 0.01f)
                return true;
        }
        return false;
    };
    // Start the walk at a point on the flat, so that no run is cut in two by the lap's seam.
    std::size_t first = 0;
    while (first < n && raised(first))
        ++first;
    if (first == n)
        first = 0;
    const float width = track.roadWidth + 2.0f * (kBarrierGap + 0.8f);
    // The drawn shoulder reaches this far in under the road's edges; the rest the road hides.
    constexpr float kUnderRoad = 0.5f;  // m
    std::vector<glm::vec3> run;
    std::vector<float> banks;
    auto flush = [&] {
        if (run.size() >= 2) {
            auto mesh = sw::render::MeshFactory::roadStrip(run, std::vector<float>(run.size(), width), false,
                                                           banks, surfaceColumns(banks, width * 0.5f));
            auto tri = std::make_shared<sw::TriangleMesh>();
            for (const auto& v : mesh->vertices())
                tri->vertices.push_back(v.position);
            tri->indices = mesh->indices();
            sw::SceneObject* o = scene.create("Shoulder", parent);
            o->add<sw::Collider>(sw::Collider::Mesh{tri});
            drawInStretches(scene, o, "Shoulder",
                            *sideBands(*mesh, width, track.roadWidth - 2.0f * kUnderRoad), material);
        }
        run.clear();
        banks.clear();
    };
    for (std::size_t k = 0; k <= n; ++k) {
        const std::size_t i = (first + k) % n;
        if (k < n && raised(i)) {
            run.push_back(line.points[i] - glm::vec3(0.0f, 0.04f, 0.0f));
            banks.push_back(line.bank[i]);
        } else {
            flush();
        }
    }
}

}  // namespace

void buildScenery(sw::Scene& scene, sw::SceneObject* parent, const TrackData& track,
                  const TrackTheme& theme) {
    const Line line = lineOf(track);
    const RoadMap road(line.points);
    const float edge = track.roadWidth * 0.5f + kBarrierGap;
    const Field field{road, edge, track.pads};
    Dice dice(track.name);
    SceneryKit kit;
    const std::size_t n = line.points.size();

    raisedRoad(kit, line, road, track, theme);

    // The start: a grandstand and billboards on the open side, a gantry over the line.
    const std::size_t start = static_cast<std::size_t>(track.startNode) * kLineSubdivision;
    {
        const vec3 p = line.points[start % n], r = line.right[start % n], f = line.forward[start % n];
        for (const float side : {1.0f, -1.0f}) {
            const vec3 at = p + r * (side * (edge + kClear + 1.0f)) + vec3(0.0f, 0.0f, 0.0f);
            const vec3 stand{at.x, 0.0f, at.z};
            if (field.free(stand + r * (side * 8.0f), 5.0f) && p.y < 0.5f) {
                grandstand(kit, stand, yawOf(r * side), 40.0f);
                break;
            }
        }
        // A gantry over the line, unless a bridge passes over the start (its beam would stand
        // up through the bridge's road); the bridge marks the line there.
        const vec4 gantry{0.2f, 0.2f, 0.22f, 1};
        const float w = edge + 0.8f;
        const auto over = road.highestOther({p.x, p.z}, w + edge, static_cast<int>(start % n), 40);
        if (over.index < 0 || over.height < p.y + 3.0f) {
            for (const float side : {-1.0f, 1.0f})
                kit.cone(Batch::Obstacle, p + r * (side * w), 0.35f, 0.35f, 6.5f, gantry, 8);
            kit.box(Batch::Obstacle, p + vec3(0.0f, 6.0f, 0.0f), {w * 2.0f + 0.7f, 1.2f, 0.8f}, yawOf(f),
                    gantry);
            kit.box(theme.night ? Batch::Glow : Batch::Obstacle, p + vec3(0.0f, 6.1f, 0.0f) - f * 0.45f,
                    {w * 1.2f, 0.7f, 0.1f}, yawOf(f), {0.95f, 0.95f, 0.95f, 1});
        }
    }

    // Bends: tyre walls outside the tight ones, cones at their apex, a billboard before them.
    int lastBend = -1000;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = line.turn[i];
        if (std::fabs(t) < 1.0f / 45.0f)
            continue;
        const float outside = t > 0.0f ? -1.0f : 1.0f;  // a bend to the right has its outside on the left
        const vec3 p = line.points[i], r = line.right[i];
        const vec3 wall = p + r * (outside * (edge + 1.3f));
        if (i % 2 == 0 && p.y < 0.3f) {
            static const vec4 tyre[3] = {
                {0.08f, 0.08f, 0.08f, 1}, {0.85f, 0.1f, 0.1f, 1}, {0.92f, 0.92f, 0.92f, 1}};
            for (int h = 0; h < 3; ++h) {
                kit.cone(Batch::Obstacle, {wall.x, 0.4f * static_cast<float>(h), wall.z}, 0.45f, 0.45f, 0.38f,
                         tyre[(i / 2 + static_cast<std::size_t>(h)) % 3], 8);
            }
        }
        if (std::fabs(t) > 1.0f / 30.0f && i % 3 == 0 && p.y < 0.3f) {
            const vec3 cone = p - r * (outside * (track.roadWidth * 0.5f + 1.2f));
            kit.cone(Batch::Plain, {cone.x, 0.0f, cone.z}, 0.28f, 0.0f, 0.75f, {1.0f, 0.45f, 0.05f, 1}, 8);
        }
        if (static_cast<int>(i) - lastBend > 60) {
            // A billboard outside the bend, facing the cars coming into it.
            const std::size_t before = (i + n - 12) % n;
            const vec3 b = line.points[before] + line.right[before] * (outside * (edge + kClear + 4.0f));
            if (field.free({b.x, 0.0f, b.z}, 3.5f))
                billboard(kit, {b.x, 0.0f, b.z}, yawOf(-line.forward[before]), dice, theme.night);
        }
        lastBend = static_cast<int>(i);
    }

    // Lamp posts: along the whole lap at night, beside the start straight by day.
    const std::size_t lampStep = 7;
    for (std::size_t i = 0; i < n; i += lampStep) {
        const std::size_t fromStart = (i + n - start % n) % n;
        if (!theme.night && fromStart > 40 && fromStart < n - 40)
            continue;
        const float side = (i / lampStep) % 2 == 0 ? 1.0f : -1.0f;
        const vec3 r = line.right[i];
        const vec3 at = line.at(i, side * (edge + 0.8f));
        if (road.nearest({at.x, at.z}, edge).index >= 0 &&
            road.nearest({at.x, at.z}, edge).distance < edge - 0.5f)
            continue;
        lampPost(kit, at, -r * side, line.at(i, side * (edge - 0.8f)).y, theme.night);
    }

    // Buildings and trees over the open field.
    const Extent extent = extentOf(line);
    const vec2 lo = extent.lo - vec2(170.0f), hi = extent.hi + vec2(170.0f);
    for (int k = 0, placed = 0; k < theme.buildingCount * 30 && placed < theme.buildingCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(dice.next() * static_cast<float>(n - 1));
        const float side = dice.next() < 0.5f ? -1.0f : 1.0f;
        const float out = edge + kClear + dice.range(20.0f, 70.0f);
        const vec3 at = line.points[i] * vec3(1, 0, 1) + line.right[i] * (side * out);
        if (!field.free(at, 22.0f))
            continue;
        building(kit, at, yawOf(-line.right[i] * side), theme, dice,
                 out < 50.0f ? Batch::Obstacle : Batch::Plain);
        ++placed;
    }
    if (theme.trees != TrackTheme::Trees::None) {
        const float area = (hi.x - lo.x) * (hi.y - lo.y);
        const int tries = static_cast<int>(area / 1000.0f * theme.treeDensity * 0.6f);
        for (int k = 0; k < tries; ++k) {
            const vec3 at{dice.range(lo.x, hi.x), 0.0f, dice.range(lo.y, hi.y)};
            const auto near = road.nearest({at.x, at.z}, 110.0f);
            if (near.index < 0 || near.distance < edge + kClear + 3.0f)
                continue;
            // Thicker near the road, where they are seen; thinner toward the haze.
            if (dice.next() > 1.2f - near.distance / 160.0f * 0.9f)
                continue;
            if (!field.free(at, 3.0f))
                continue;
            tree(kit, at, theme.trees, theme.foliage, dice,
                 near.distance < 25.0f ? Batch::Obstacle : Batch::Plain, near.distance > kFarTree);
        }
    }

    horizon(kit, extent, theme, dice);

    sw::render::MaterialLibrary& materials = scene.engine().materials();
    sw::render::Material& lit = materials.obtain("Scenery", "Standard");
    sw::render::Material& glow = materials.obtain("Scenery Glow", "Unlit");
    // Past where the haze leaves 2 % of a thing's own colour, nobody can tell it is there.
    const float hazeReach = 2.0f / std::max(theme.fogDensity, 1e-4f);
    kit.addTo(scene, parent, lit, glow, std::min(400.0f, hazeReach), std::min(800.0f, hazeReach));
    shoulders(scene, parent, line, track,
              materials.obtain("Shoulder " + theme.name, "Standard", [&](sw::render::Material& m) {
                  m.setColor("_Color", shade(theme.ground, 0.85f));
              }));

    // Water beyond the far side of the track: a sea wall along it, the sea itself glossy.
    if (theme.water) {
        const float shore = extent.lo.x - 60.0f;
        auto sea = sw::render::MeshFactory::plane(900.0f, 1600.0f, 20.0f);
        // The sea and its wall lie beyond the shore, 60 m off the road and so never under the
        // minimap, which shows a few dozen metres round the car: it leaves them out with the
        // rest of the scenery instead of setting up their tiles every frame for no pixel.
        sw::SceneObject* o = scene.create("Sea", parent);
        o->setLayer(kSceneryLayer);
        o->transform().setLocalPosition({shore - 450.0f, 0.02f, extent.centre().y});
        auto& water = materials.obtain("Sea " + theme.name, "Standard", [&](sw::render::Material& m) {
            m.setColor("_Color",
                       theme.name == "sunset" ? vec4(0.25f, 0.3f, 0.45f, 1) : vec4(0.1f, 0.28f, 0.42f, 1));
            m.setFloat("_Glossiness", 0.9f);
        });
        for (sw::render::MeshRenderer* tile : drawInTiles(scene, o, "Sea", *sea, water, 600.0f))
            tile->receiveShadows = false;
        auto wall = sw::render::MeshFactory::box({2.0f, 1.2f, 1600.0f});
        sw::SceneObject* w = scene.create("Sea Wall", parent);
        w->setLayer(kSceneryLayer);
        w->transform().setLocalPosition({shore, 0.3f, extent.centre().y});
        w->add<sw::render::MeshRenderer>(wall,
                                         &materials.obtain("Sea Wall", "Standard",
                                                           [](sw::render::Material& m) {
                                                               m.setColor("_Color", {0.6f, 0.58f, 0.55f, 1});
                                                           }))
            ->castShadows = false;
    }

    // Open pads: asphalt laid on the field, with a ring of cones to drift round.
    for (const auto& pad : track.pads) {
        sw::SceneObject* o = scene.create("Pad", parent);
        o->transform().setLocalPosition(pad.center + vec3(0.0f, 0.01f, 0.0f));
        o->add<sw::render::MeshRenderer>(sw::render::MeshFactory::plane(pad.sizeX, pad.sizeZ, 4.0f),
                                         &materials.obtain("Road " + theme.name, "Standard"))
            ->castShadows = false;
        SceneryKit cones;
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * 2.0f * kPi / 16.0f;
            const float rr = std::min(pad.sizeX, pad.sizeZ) * 0.18f;
            cones.cone(Batch::Plain, pad.center + vec3(std::sin(a) * rr, 0.0f, std::cos(a) * rr), 0.3f, 0.0f,
                       0.8f, {1.0f, 0.45f, 0.05f, 1});
        }
        cones.addTo(scene, parent, lit, glow);
    }
}

}  // namespace content
