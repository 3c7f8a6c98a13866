/*
 * Finds the first reason a mesh cannot be used, checking the counts, then each index against the
 * vertices, then each vertex for NaN or infinity.
 */
#include "engine/physics/triangle_mesh.h"

#include <cmath>

namespace sw {

std::string TriangleMesh::problem() const {
    if (indices.empty())
        return "the mesh has no triangles";
    if (indices.size() % 3 != 0)
        return "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // With 4 vertices the valid indices are 0 to 3, so 4 is already refused.
        if (indices[i] >= vertices.size()) {
            return "index " + std::to_string(i) + " points past the " + std::to_string(vertices.size()) +
                   " vertices";
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "vertex " + std::to_string(i) + " is not a finite point";
        }
    }
    return {};
}

}  // namespace sw
