#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace content {

// Where the road runs, for placing things beside it: how far a point of the field lies from the
// nearest stretch of road, found through a grid of the road's points.
class RoadMap {
  public:
    /// `points` along the road's centre line, a few metres apart.
    explicit RoadMap(const std::vector<glm::vec3>& points, float cell = 24.0f);

    struct Nearest {
        float distance = 1e9f;  ///< m, across the ground
        float height = 0.0f;    ///< m, of that road point
        int index = -1;         ///< of that road point; −1 when none lies within the search
    };
    /// The nearest road point across the ground within `within` metres (the search stops there).
    [[nodiscard]] Nearest nearest(const glm::vec2& at, float within = 200.0f) const;
    /// The lowest road point within `radius` across the ground, ignoring the points whose index
    /// lies within `skip` of `self` (the road's own stretch). Nearest::index −1 when there is none.
    [[nodiscard]] Nearest lowestOther(const glm::vec2& at, float radius, int self, int skip) const;
    /// The same for the highest road point (a bridge over this stretch).
    [[nodiscard]] Nearest highestOther(const glm::vec2& at, float radius, int self, int skip) const;

  private:
    [[nodiscard]] long long key(int cx, int cz) const;
    [[nodiscard]] Nearest other(const glm::vec2& at, float radius, int self, int skip, bool lowest) const;

    const std::vector<glm::vec3>& points_;
    float cell_;
    std::unordered_map<long long, std::vector<int>> grid_;
};

}  // namespace content
