/*
 * Keeps a mesh's vertices and indices in GL buffers and draws many instances of it in one call.
 * Sync copies the mesh over when its revision has changed and must come before draw, which uses
 * the index count stored there. Attributes 0 to 3 come from the mesh, 4 to 7 from an instance
 * buffer the caller supplies. The vertex array remembers both layouts, so draw touches the
 * instance pointers only when it has to.
 */
#include "engine/render/gl_mesh.h"

#include <cstddef>

#include "engine/render/mesh.h"

namespace sw::render {

GlMesh::~GlMesh() {
    if (vao_ != 0)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0)
        glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0)
        glDeleteBuffers(1, &ibo_);
}

void GlMesh::sync(const Mesh& mesh) {
    // The check on vao_ forces the first upload even if the revisions happen to match.
    if (mesh.revision() == revision_ && vao_ != 0)
        return;
    revision_ = mesh.revision();
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        using V = Mesh::Vertex;
        const auto stride = static_cast<GLsizei>(sizeof(V));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, color)));
        // Four vec4s, 64 bytes in all, advance once per instance rather than per vertex; draw sets
        // their pointers, as the buffer is known only there.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribDivisor(4 + i, 1);
        }
        // The vertex array records this binding, so the other branch need only bind the array to
        // get its index buffer back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    } else {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Mesh::Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(mesh.indices().size());
    // Unbinding keeps later index buffer bindings elsewhere from altering this vertex array.
    glBindVertexArray(0);
}

// Offset is in bytes into the instance buffer. With baseInstance it must be a multiple of 64, as
// it is turned into an instance number.
void GlMesh::draw(GLuint instances, std::size_t offset, int count, bool baseInstance) const {
    if (indexCount_ == 0 || count <= 0)
        return;
    glBindVertexArray(vao_);
    // Pointers moved at every draw make a driver see a vertex layout that keeps changing: Mesa
    // then lays the arrays out another way after a few draws and builds every program's vertex
    // stage a second time for it. With a first instance to draw from they are set once.
    const std::size_t start = baseInstance ? 0 : offset;
    // With a base instance the pointers stay at the buffer's start and are set again only for
    // another buffer; without one they carry the offset and so change with each draw.
    if (!baseInstance || pointsAt_ != instances) {
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        for (GLuint i = 0; i < 4; ++i) {
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(start + 16 * i));
        }
        // Zero records that the pointers may now hold an offset, so the next base-instance draw
        // sets them afresh.
        pointsAt_ = baseInstance ? instances : 0;
    }
    if (baseInstance) {
        // An offset of 640 bytes starts at instance 10, the same data the moved pointers would
        // reach.
        const auto first = static_cast<GLuint>(offset / 64);
        // OpenGL ES has this call only as an extension, under the EXT name.
        if (epoxy_is_desktop_gl()) {
            glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count,
                                                first);
        } else {
            glDrawElementsInstancedBaseInstanceEXT(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count,
                                                   first);
        }
    } else {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    }
}

}  // namespace sw::render
