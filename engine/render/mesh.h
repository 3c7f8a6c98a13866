#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw::render {

// Triangles in the object's own space. Front faces are wound so that (b − a) × (c − a) points
// out of the surface. Meshes are shared between renderers; the renderer uploads a mesh once and
// again only when its revision changes.
class Mesh {
  public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};  ///< multiplies the material colour
    };

    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::vector<Vertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
    [[nodiscard]] std::size_t triangleCount() const { return indices_.size() / 3; }

    std::uint32_t addVertex(const Vertex& v);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// Appends another mesh placed by `transform` (static batching: one draw for many pieces).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& tint = glm::vec4(1.0f));
    /// Sets every vertex colour.
    void setColor(const glm::vec4& color);
    /// Recomputes smooth normals from the triangles.
    void computeNormals();
    void clear();

    [[nodiscard]] glm::vec3 boundsMin() const { return min_; }
    [[nodiscard]] glm::vec3 boundsMax() const { return max_; }
    [[nodiscard]] glm::vec3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    [[nodiscard]] float boundsRadius() const;

    [[nodiscard]] std::uint64_t revision() const { return revision_; }

  private:
    /// Widens the bounds to take in a vertex about to be added (the first one sets them).
    void growBounds(const glm::vec3& p);

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec3 min_{0.0f}, max_{0.0f};
    std::uint64_t revision_ = 0;
};

}  // namespace sw::render
