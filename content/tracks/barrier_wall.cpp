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

// A piece of the wall as it is drawn: its road-side face from a to b along the ground.
struct DrawnPiece {
    glm::vec3 a{0.0f}, b{0.0f};
    glm::vec3 away{0.0f};  ///< flat, from the road into the wall
    bool joined = false;   ///< its start is the previous piece's end
};

// Two triangles a-b-c, a-c-d, wound to face `normal`.
void addFacing(sw::render::Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
               const glm::vec3& d, const glm::vec3& normal, const glm::vec4& color) {
    const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0.0f;
    const auto va = mesh.addVertex({a, normal, {0, 0}, color});
    const auto vb = mesh.addVertex({b, normal, {1, 0}, color});
    const auto vc = mesh.addVertex({c, normal, {1, 1}, color});
    const auto vd = mesh.addVertex({d, normal, {0, 1}, color});
    if (flip) {
        mesh.addQuad(va, vd, vc, vb);
    } else {
        mesh.addQuad(va, vb, vc, vd);
    }
}

// The wall drawn as one continuous band per stretch: its face, top and back, mitred where two
// pieces meet, so that no gap opens at a bend and no face hides behind a neighbour; only where
// the chain breaks is an end closed. Its height follows the ground at each joint. The stripes
// are the pieces' corner colours, so a stretch is one draw.
void drawWall(sw::Scene& scene, sw::SceneObject* root, const std::string& name,
              const std::vector<DrawnPiece>& pieces, bool closed, const BarrierWall& wall,
              sw::render::Material& material, const glm::vec4& light, const glm::vec4& dark) {
    const std::size_t n = pieces.size();
    if (n == 0)
        return;
    const bool loops = closed && n > 2 && glm::distance(pieces.back().b, pieces.front().a) < 1e-3f;
    auto joinedBefore = [&](std::size_t i) { return i == 0 ? loops : pieces[i].joined; };
    // The back corner at the start of piece i: along the mean of the two pieces' outward sides.
    auto backAt = [&](std::size_t i) {
        glm::vec3 out = pieces[i].away;
        if (joinedBefore(i)) {
            const glm::vec3 mean = pieces[i].away + pieces[(i + n - 1) % n].away;
            const float len = glm::length(mean);
            if (len > 1e-3f) {
                out = mean / len;
                out /= std::max(glm::dot(out, pieces[i].away), 0.5f);
            }
        }
        return pieces[i].a + out * wall.thickness;
    };
    auto bottomOf = [&](float y) { return std::max(std::min(y, 0.0f) - 0.5f, y - wall.reachBelow); };
    auto mesh = std::make_shared<sw::render::Mesh>(name);
    float length = 0.0f;
    int stretch = 0;
    auto flush = [&] {
        if (mesh->triangleCount() == 0)
            return;
        sw::SceneObject* o = scene.create(name + " Blocks " + std::to_string(++stretch), root);
        o->setLayer(root->layer());
        // No stretch casts: the renderer leaves the long ones out of the shadow map anyway, and
        // a short one (the last of a wall) would throw the only wall shadow on the lap and make
        // the road across the view look its shadows up.
        o->add<sw::render::MeshRenderer>(mesh, &material)->castShadows = false;
        mesh = std::make_shared<sw::render::Mesh>(name);
        length = 0.0f;
    };
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const DrawnPiece& p = pieces[i];
        const bool joinedAfter = i + 1 < n ? pieces[i + 1].joined : loops;
        const glm::vec3 fa = p.a, fb = p.b;
        const glm::vec3 ba = backAt(i);
        const glm::vec3 bb = joinedAfter ? backAt((i + 1) % n) : p.b + p.away * wall.thickness;
        const glm::vec3 h(0.0f, wall.height, 0.0f);
        auto low = [&](const glm::vec3& at, float y) { return glm::vec3(at.x, bottomOf(y), at.z); };
        const glm::vec4& color = i % 2 == 0 ? light : dark;
        addFacing(*mesh, low(fa, fa.y), low(fb, fb.y), fb + h, fa + h, -p.away, color);
        addFacing(*mesh, fa + h, fb + h, glm::vec3(bb.x, fb.y, bb.z) + h, glm::vec3(ba.x, fa.y, ba.z) + h, up,
                  color);
        addFacing(*mesh, low(ba, fa.y), low(bb, fb.y), glm::vec3(bb.x, fb.y, bb.z) + h,
                  glm::vec3(ba.x, fa.y, ba.z) + h, p.away, color);
        const glm::vec3 along = glm::normalize(fb - fa);
        if (!joinedBefore(i)) {
            addFacing(*mesh, low(fa, fa.y), fa + h, glm::vec3(ba.x, fa.y, ba.z) + h, low(ba, fa.y), -along,
                      color);
        }
        if (!joinedAfter) {
            addFacing(*mesh, low(fb, fb.y), fb + h, glm::vec3(bb.x, fb.y, bb.z) + h, low(bb, fb.y), along,
                      color);
        }
        length += glm::distance(fa, fb);
        if (length >= wall.drawnStretch)
            flush();
    }
    flush();
}

}  // namespace

sw::SceneObject* buildBarrierWall(sw::Scene& scene, sw::SceneObject* parent, const std::string& name,
                                  const std::vector<glm::vec3>& line, bool closed, float offset,
                                  sw::render::Material& material, const glm::vec4& light,
                                  const glm::vec4& dark, int layer, const BarrierWall& wall) {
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

    int piece = 0;
    std::vector<DrawnPiece> drawn;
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

        // Drawn end to end without the overlap: overlapping faces in one plane would flicker.
        const bool joined = !drawn.empty() && glm::distance(drawn.back().b, a) < 1e-3f;
        drawn.push_back({a, b, away, joined});
        ++piece;
    }
    drawWall(scene, root, name, drawn, closed, wall, material, light, dark);
    return root;
}

}  // namespace content
