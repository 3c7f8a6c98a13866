#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sw {

// Triangles for a static mesh collider (a road, a wall strip): vertices in the owner's local
// space and three indices per triangle. Shared between colliders, never changed once in use.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
    /// Empty when the mesh can be used; otherwise why not (for the log of whoever built it).
    [[nodiscard]] std::string problem() const;
};

}  // namespace sw
