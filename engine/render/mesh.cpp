/*
 * Builds indexed triangle geometry on the CPU, keeping the bounding box and a revision number in
 * step with it. Vertices go in first, and triangles then refer to them by index. Every edit raises
 * revision_, so code that uploads the mesh can see that its copy is old.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cassert>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace sw::render {

// Call this before storing the vertex: an empty list is what tells it to start the box at p.
void Mesh::growBounds(const glm::vec3& p) {
    if (vertices_.empty()) {
        min_ = max_ = p;
    } else {
        min_ = glm::min(min_, p);
        max_ = glm::max(max_, p);
    }
}

std::uint32_t Mesh::addVertex(const Vertex& v) {
    growBounds(v.position);
    vertices_.push_back(v);
    ++revision_;
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    assert(a < vertices_.size() && b < vertices_.size() && c < vertices_.size());
    indices_.insert(indices_.end(), {a, b, c});
    ++revision_;
}

// Splits along the diagonal a–c, so the corners must be given in order around the outline.
void Mesh::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

// `other` must be a different mesh, because its vertices are walked while this one's list grows.
void Mesh::append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling; the transform must
    // be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Levels append a thousand-odd small pieces into one mesh: room grows by doubling, once per
    // append rather than once per vertex.
    auto makeRoom = [](auto& list, std::size_t more) {
        if (list.size() + more > list.capacity())
            list.reserve(std::max(list.size() + more, 2 * list.capacity()));
    };
    makeRoom(vertices_, other.vertices_.size());
    makeRoom(indices_, other.indices_.size());
    for (Vertex v : other.vertices_) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        v.color *= tint;
        growBounds(v.position);
        vertices_.push_back(v);
    }
    revision_ += other.vertices_.size();  // one for each vertex added, as addVertex counts
    // A mirroring transform turns the winding inside out; swap two corners to keep fronts out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        // With 100 vertices already here, the triangle 0, 1, 2 becomes 100, 101, 102, or 100, 102,
        // 101 when mirrored.
        const std::uint32_t a = base + other.indices_[i];
        const std::uint32_t b = base + other.indices_[i + 1];
        const std::uint32_t c = base + other.indices_[i + 2];
        if (mirrored) {
            indices_.insert(indices_.end(), {a, c, b});
        } else {
            indices_.insert(indices_.end(), {a, b, c});
        }
    }
    ++revision_;
}

void Mesh::setColor(const glm::vec4& color) {
    for (Vertex& v : vertices_)
        v.color = color;
    ++revision_;
}

void Mesh::computeNormals() {
    for (Vertex& v : vertices_)
        v.normal = glm::vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vertex& a = vertices_[indices_[i]];
        Vertex& b = vertices_[indices_[i + 1]];
        Vertex& c = vertices_[indices_[i + 2]];
        // The cross product is twice the triangle's area long, so larger faces weigh more in a
        // shared vertex's normal.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices_) {
        const float len = glm::length(v.normal);
        // Vertices without a triangle, or with only degenerate ones, have no direction to
        // normalize and point up instead.
        v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0, 1, 0);
    }
    ++revision_;
}

void Mesh::clear() {
    vertices_.clear();
    indices_.clear();
    min_ = max_ = glm::vec3(0.0f);
    // The revision goes on counting rather than restarting, so a cleared mesh is not mistaken for
    // an earlier state.
    ++revision_;
}

float Mesh::boundsRadius() const {
    // Half the box's diagonal, measured from its centre: a 2 × 2 × 1 box gives 1.5.
    return glm::length(max_ - min_) * 0.5f;
}

}  // namespace sw::render
