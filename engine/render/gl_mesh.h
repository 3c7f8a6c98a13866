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
    /// `count` instances whose matrices start at byte `offset` of `instances`. With
    /// `baseInstance` (a driver that draws from a given first instance) the instance attributes
    /// keep pointing at the buffer's start, so the vertex layout never changes between draws.
    void draw(GLuint instances, std::size_t offset, int count, bool baseInstance) const;
    [[nodiscard]] int indexCount() const { return indexCount_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    mutable GLuint pointsAt_ = 0;  ///< the instance buffer whose start the attributes point at, if any
    int indexCount_ = 0;
    std::uint64_t revision_ = ~0ull;
};

}  // namespace sw::render
