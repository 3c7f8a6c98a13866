/*
 * Buckets road points by square ground cell, so a search visits only the cells round a spot
 * instead of the whole road. The constructor fills the grid once with indices into the caller's
 * vector, which is held by reference and so must outlive the map and stay unchanged. Queries work
 * across the ground, a vec2's y being world z, and report height separately.
 */
#include "content/tracks/road_map.h"

#include <cmath>
#include <cstdlib>

namespace content {

RoadMap::RoadMap(const std::vector<glm::vec3>& points, float cell) : points_(points), cell_(cell) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Floor, not a plain cast, keeps cells equal either side of zero: with 24 m cells, x = -5
        // falls in cell -1, not 0.
        const int cx = static_cast<int>(std::floor(points[i].x / cell_));
        const int cz = static_cast<int>(std::floor(points[i].z / cell_));
        grid_[key(cx, cz)].push_back(static_cast<int>(i));
    }
}

long long RoadMap::key(int cx, int cz) const {
    // Going through unsigned stops a negative cz from sign-extending over the half that holds cx.
    return (static_cast<long long>(cx) << 32) ^ static_cast<long long>(static_cast<unsigned>(cz));
}

RoadMap::Nearest RoadMap::nearest(const glm::vec2& at, float within) const {
    Nearest best;
    const int cx = static_cast<int>(std::floor(at.x / cell_));
    const int cz = static_cast<int>(std::floor(at.y / cell_));
    const int reach = static_cast<int>(std::ceil(within / cell_));
    // Rings of cells outward; a ring further out than the best distance so far cannot win.
    for (int ring = 0; ring <= reach; ++ring) {
        // A point in ring r is at least r - 1 cells away: with 24 m cells and a best of 20 m, ring
        // 1 is still searched, ring 2 is not.
        if (best.index >= 0 && static_cast<float>(ring - 1) * cell_ > best.distance)
            break;
        for (int dz = -ring; dz <= ring; ++dz) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::abs(dx) != ring && std::abs(dz) != ring)
                    continue;
                const auto it = grid_.find(key(cx + dx, cz + dz));
                if (it == grid_.end())
                    continue;
                for (const int i : it->second) {
                    const glm::vec3& p = points_[static_cast<std::size_t>(i)];
                    const float d = std::hypot(p.x - at.x, p.z - at.y);
                    if (d < best.distance && d <= within)
                        best = {d, p.y, i};
                }
            }
        }
    }
    return best;
}

RoadMap::Nearest RoadMap::lowestOther(const glm::vec2& at, float radius, int self, int skip) const {
    return other(at, radius, self, skip, true);
}

RoadMap::Nearest RoadMap::highestOther(const glm::vec2& at, float radius, int self, int skip) const {
    return other(at, radius, self, skip, false);
}

RoadMap::Nearest RoadMap::other(const glm::vec2& at, float radius, int self, int skip, bool lowest) const {
    Nearest low;
    const int n = static_cast<int>(points_.size());
    const int cx = static_cast<int>(std::floor(at.x / cell_));
    const int cz = static_cast<int>(std::floor(at.y / cell_));
    const int reach = static_cast<int>(std::ceil(radius / cell_));
    // No early exit here, since height decides and a farther cell may still win.
    for (int dz = -reach; dz <= reach; ++dz) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const auto it = grid_.find(key(cx + dx, cz + dz));
            if (it == grid_.end())
                continue;
            for (const int i : it->second) {
                const int apart = std::abs(i - self);
                // Index distance wraps round the lap: with n = 400 and self = 2, point 398 is 4
                // apart, not 396.
                if (std::min(apart, n - apart) <= skip)
                    continue;
                const glm::vec3& p = points_[static_cast<std::size_t>(i)];
                const float d = std::hypot(p.x - at.x, p.z - at.y);
                if (d <= radius && (low.index < 0 || (lowest ? p.y < low.height : p.y > low.height)))
                    low = {d, p.y, i};
            }
        }
    }
    return low;
}

}  // namespace content
