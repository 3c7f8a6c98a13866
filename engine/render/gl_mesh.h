#pragma once

#include <cstdint>

#include <epoxy/gl.h>

namespace sw::render {

class Mesh;

// A mesh's vertices and indices on the GPU, with instance attributes (a model matrix in
// attributes 4 … 7) read from a buffer given at draw time.
class GlMesh {
  public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Uploads the mesh when it is new or changed since the last upload.
    void sync(const Mesh& mesh);
    /// `count` instances whose matrices start at byte `offset` of `instances`.
    void draw(GLuint instances, std::size_t offset, int count) const;
    [[nodiscard]] int indexCount() const { return indexCount_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    std::uint64_t revision_ = ~0ull;
};

}  // namespace sw::render
