/*
 * Splits one large mesh into several smaller ones, each with its own scene object and renderer,
 * either by distance along the triangle order or by a square grid. Both ways assign whole
 * triangles by their centre and copy vertices on first use, through a map from old to new vertex
 * numbers. Corners stay shared inside a piece and are duplicated between pieces.
 */
#include "content/tracks/drawn_stretches.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

std::vector<sw::render::MeshRenderer*> drawInStretches(sw::Scene& scene, sw::SceneObject* parent,
                                                       const std::string& name, const sw::render::Mesh& whole,
                                                       sw::render::Material& material,
                                                       const DrawnStretches& stretches) {
    std::vector<sw::render::MeshRenderer*> out;
    const auto& vertices = whole.vertices();
    const auto& indices = whole.indices();
    auto mesh = std::make_shared<sw::render::Mesh>(whole.name());
    // The whole mesh's vertex number → the stretch's, so that shared corners stay shared.
    std::unordered_map<std::uint32_t, std::uint32_t> copied;
    // Centre of the current stretch's first triangle, from which the stretch's reach is measured.
    glm::vec3 first{0.0f};
    // Hands the collected mesh to a new object and starts an empty one. The map is cleared with
    // it, because its numbers refer to the finished mesh's vertices. With no triangles collected
    // it does nothing, so no empty object appears.
    auto flush = [&] {
        if (mesh->triangleCount() == 0)
            return;
        sw::SceneObject* o = scene.create(name + " " + std::to_string(out.size() + 1), parent);
        o->setLayer(parent->layer());
        auto* renderer = o->add<sw::render::MeshRenderer>(mesh, &material);
        renderer->castShadows = false;
        out.push_back(renderer);
        mesh = std::make_shared<sw::render::Mesh>(whole.name());
        copied.clear();
    };
    // The 0 is a placeholder, replaced at once by the real number when the vertex is new to this
    // stretch.
    auto corner = [&](std::uint32_t v) {
        const auto [at, added] = copied.try_emplace(v, 0u);
        if (added)
            at->second = mesh->addVertex(vertices[v]);
        return at->second;
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 centre = (vertices[indices[t]].position + vertices[indices[t + 1]].position +
                                  vertices[indices[t + 2]].position) /
                                 3.0f;
        // Measured from the stretch's first triangle, not along the road: what the view culls
        // by is the stretch's extent, and a hairpin inside it costs nothing more.
        if (mesh->triangleCount() > 0 && glm::distance(centre, first) > stretches.length)
            flush();
        // Comes after the possible flush, so the triangle that was too far opens the next stretch:
        // at a length of 120, one centred 130 m from `first` becomes the new `first`.
        if (mesh->triangleCount() == 0)
            first = centre;
        mesh->addTriangle(corner(indices[t]), corner(indices[t + 1]), corner(indices[t + 2]));
    }
    // The last stretch rarely ends on a cut, so what is left over is drawn here.
    flush();
    return out;
}

// `tile` divides the coordinates and must be above zero. Unlike the stretches, tiles all stay open
// until the end, so the triangles may come in any order.
std::vector<sw::render::MeshRenderer*> drawInTiles(sw::Scene& scene, sw::SceneObject* parent,
                                                   const std::string& name, const sw::render::Mesh& whole,
                                                   sw::render::Material& material, float tile) {
    struct Tile {
        std::shared_ptr<sw::render::Mesh> mesh;
        std::unordered_map<std::uint32_t, std::uint32_t> copied;
    };
    // Ordered by x, then z, so the numbers in the objects' names follow the grid and not the order
    // of the triangles.
    std::map<std::pair<int, int>, Tile> tiles;
    const auto& vertices = whole.vertices();
    const auto& indices = whole.indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 centre = (vertices[indices[t]].position + vertices[indices[t + 1]].position +
                                  vertices[indices[t + 2]].position) /
                                 3.0f;
        // Floor, not a plain cast, keeps tiles equal around zero: with 50 m tiles x = -10 falls in
        // tile -1, where truncation would put it in tile 0 together with x = 10.
        Tile& into = tiles[{static_cast<int>(std::floor(centre.x / tile)),
                            static_cast<int>(std::floor(centre.z / tile))}];
        if (!into.mesh)
            into.mesh = std::make_shared<sw::render::Mesh>(whole.name());
        std::uint32_t corners[3];
        for (int k = 0; k < 3; ++k) {
            const auto [at, added] = into.copied.try_emplace(indices[t + static_cast<std::size_t>(k)], 0u);
            if (added)
                at->second = into.mesh->addVertex(vertices[indices[t + static_cast<std::size_t>(k)]]);
            corners[k] = at->second;
        }
        into.mesh->addTriangle(corners[0], corners[1], corners[2]);
    }
    std::vector<sw::render::MeshRenderer*> out;
    for (auto& [key, piece] : tiles) {
        sw::SceneObject* o = scene.create(name + " " + std::to_string(out.size() + 1), parent);
        o->setLayer(parent->layer());
        auto* renderer = o->add<sw::render::MeshRenderer>(piece.mesh, &material);
        renderer->castShadows = false;
        out.push_back(renderer);
    }
    return out;
}

}  // namespace content
