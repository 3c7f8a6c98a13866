#include "content/tracks/side_bands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/mesh.h"

namespace content {

std::shared_ptr<sw::render::Mesh> sideBands(const sw::render::Mesh& whole, float width, float middle) {
    auto bands = std::make_shared<sw::render::Mesh>(whole.name());
    const auto& vertices = whole.vertices();
    const auto& indices = whole.indices();
    const float hiddenFrom = 0.5f - 0.5f * middle / width, hiddenTo = 0.5f + 0.5f * middle / width;
    constexpr float kSame = 1e-4f;  // of the width: two fractions across this close are one
    const auto u = [&](std::uint32_t v) { return vertices[v].uv.x; };

    // Corners are shared as in the whole strip: one of its own by its number, a point cut on one
    // of its edges by the edge's ends and the fraction.
    std::map<std::uint32_t, std::uint32_t> kept;
    std::map<std::tuple<std::uint32_t, std::uint32_t, long>, std::uint32_t> cut;
    const auto corner = [&](std::uint32_t v) {
        const auto [at, added] = kept.try_emplace(v, 0u);
        if (added)
            at->second = bands->addVertex(vertices[v]);
        return at->second;
    };
    // The point `at` across on the edge p-q, which crosses it.
    const auto crossing = [&](std::uint32_t p, std::uint32_t q, float at) {
        const auto key = std::make_tuple(std::min(p, q), std::max(p, q), std::lround(at / kSame));
        const auto [found, added] = cut.try_emplace(key, 0u);
        if (added) {
            const float t = (at - u(p)) / (u(q) - u(p));
            const auto& a = vertices[p];
            const auto& b = vertices[q];
            found->second = bands->addVertex({glm::mix(a.position, b.position, t),
                                              glm::normalize(glm::mix(a.normal, b.normal, t)),
                                              glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)});
        }
        return found->second;
    };
    // The part of a triangle on one side of the fraction `at` (below it, or above), as a fan of
    // triangles in the triangle's own plane and turn.
    std::vector<std::uint32_t> polygon;
    const auto keepSide = [&](const std::uint32_t(&corners)[3], float at, bool below) {
        const auto inside = [&](std::uint32_t v) { return below ? u(v) <= at + kSame : u(v) >= at - kSame; };
        polygon.clear();
        const auto add = [&](std::uint32_t v) {
            if (polygon.empty() || polygon.back() != v)
                polygon.push_back(v);
        };
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = corners[k], q = corners[(k + 1) % 3];
            if (inside(p))
                add(corner(p));
            if (inside(p) != inside(q))
                add(crossing(p, q, at));
        }
        if (polygon.size() > 1 && polygon.front() == polygon.back())
            polygon.pop_back();
        for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
            bands->addTriangle(polygon[0], polygon[k], polygon[k + 1]);
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t corners[3] = {indices[t], indices[t + 1], indices[t + 2]};
        keepSide(corners, hiddenFrom, true);
        keepSide(corners, hiddenTo, false);
    }
    return bands;
}

}  // namespace content
