#include "content/tracks/barrier_wall.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

/// Right of the direction of travel at point k, flat.
glm::vec3 sideAt(const std::vector<glm::vec3>& line, bool closed, std::size_t k) {
    const std::size_t n = line.size();
    glm::vec3 dir;
    if (closed) {
        dir = line[(k + 1) % n] - line[(k + n - 1) % n];
    } else if (k == 0) {
        dir = line[1] - line[0];
    } else if (k + 1 >= n) {
        dir = line[k] - line[k - 1];
    } else {
        dir = line[k + 1] - line[k - 1];
    }
    dir.y = 0.0f;
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : glm::vec3(0, 0, 1);
    return {dir.z, 0.0f, -dir.x};
}

}  // namespace

sw::SceneObject* buildBarrierWall(sw::Scene& scene, sw::SceneObject* parent, const std::string& name,
                                  const std::vector<glm::vec3>& line, bool closed, float offset,
                                  sw::render::Material& light, sw::render::Material& dark, int layer,
                                  const BarrierWall& wall) {
    sw::SceneObject* root = scene.create(name, parent);
    root->setLayer(layer);
    const std::size_t n = line.size();
    if (n < 2)
        return root;
    // The road-side face runs along the offset line; the box reaches away from the road behind it.
    const float outward = offset >= 0.0f ? 1.0f : -1.0f;
    std::vector<glm::vec3> face;
    for (std::size_t k = 0; k < n; ++k)
        face.push_back(line[k] + sideAt(line, closed, k) * offset);
    if (closed)
        face.push_back(face.front());

    auto lightMesh = std::make_shared<sw::render::Mesh>(name + " Light");
    auto darkMesh = std::make_shared<sw::render::Mesh>(name + " Dark");
    // One draw per colour for each stretch of wall: a whole lap's wall in one mesh would be drawn
    // (and cast into the shadow map) in full from anywhere, the stretches behind the camera too.
    int stretch = 0;
    float stretchLength = 0.0f;
    auto flush = [&] {
        if (lightMesh->triangleCount() + darkMesh->triangleCount() == 0)
            return;
        const std::string number = " " + std::to_string(++stretch);
        scene.create(name + " Light Blocks" + number, root)->add<sw::render::MeshRenderer>(lightMesh, &light);
        scene.create(name + " Dark Blocks" + number, root)->add<sw::render::MeshRenderer>(darkMesh, &dark);
        lightMesh = std::make_shared<sw::render::Mesh>(name + " Light");
        darkMesh = std::make_shared<sw::render::Mesh>(name + " Dark");
        stretchLength = 0.0f;
    };
    int piece = 0;
    std::size_t from = 0;
    while (from + 1 < face.size()) {
        std::size_t to = from + 1;
        while (to + 1 < face.size() && glm::distance(face[from], face[to]) < wall.minPiece)
            ++to;
        glm::vec3 a = face[from], b = face[to];
        glm::vec3 road = line[to % n] - line[from % n];
        from = to;
        glm::vec3 along = b - a;
        along.y = 0.0f;
        road.y = 0.0f;
        const float length = glm::length(along);
        if (length < 1e-3f)
            continue;
        along /= length;
        // Inside a bend tighter than the offset the wall's line folds back on itself; a piece
        // running against the road there would stand across it, and its neighbours close the gap.
        if (glm::dot(along, road) < 0.3f * glm::length(road))
            continue;
        const glm::vec3 away = glm::vec3(along.z, 0.0f, -along.x) * outward;
        // Each piece runs a little past its ends, so that neighbours overlap at a bend and no gap
        // opens between them.
        const float overlap = std::min(0.5f * wall.thickness, 0.5f);
        // From below the lower of the road and the field (a raised road has its run-off below it),
        // but never further than a little under the road: a bridge's wall must not close the road
        // that passes beneath it.
        const float low = std::min(a.y, b.y);
        const float bottom = std::max(std::min(low, 0.0f) - 0.5f, low - wall.reachBelow);
        const float top = std::max(a.y, b.y) + wall.height;
        glm::vec3 centre = 0.5f * (a + b) + away * (0.5f * wall.thickness);
        centre.y = 0.5f * (bottom + top);
        const glm::vec3 size(wall.thickness, top - bottom, length + 2.0f * overlap);

        sw::SceneObject* o = scene.create(name + " " + std::to_string(piece), root);
        o->setLayer(layer);
        o->transform().setPosition(centre);
        o->transform().setRotation(sw::math::lookRotation(along));
        auto* box = o->add<sw::Collider>(sw::Collider::Box{size});
        box->friction = wall.friction;

        const glm::mat4 place =
            glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(sw::math::lookRotation(along));
        // Drawn end to end without the overlap: overlapping faces in one plane would flicker.
        const glm::vec3 drawn(size.x, size.y, length);
        (piece % 2 == 0 ? lightMesh : darkMesh)->append(*sw::render::MeshFactory::box(drawn), place);
        ++piece;
        stretchLength += length;
        if (stretchLength >= wall.drawnStretch)
            flush();
    }
    flush();
    return root;
}

}  // namespace content
