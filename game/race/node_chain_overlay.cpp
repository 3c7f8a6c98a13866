/*
 * Draws a track's chain of child nodes as scene geometry that a key shows and hides. update()
 * flips the visibility through setShown(), which builds the overlay the first time it is asked to
 * show it and afterwards just switches that object active or inactive. build() bakes the nodes'
 * positions into the meshes, so a node moved later is still drawn where it was.
 */
#include "game/race/node_chain_overlay.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/race/ai_node.h"
#include "game/race/ai_path.h"

namespace game {
namespace {

constexpr float kLineThickness = 0.25f;  ///< m
constexpr int kIgnoreRaycastLayer = 2;   ///< the overlay must not block cameras or wheels

sw::render::Material& flat(sw::Engine& engine, const std::string& name, const glm::vec4& color) {
    sw::render::Material& m = engine.materials().obtain(name);
    m.setColor("_Color", color);
    return m;
}

}  // namespace

bool NodeChainOverlay::shown() const {
    return overlay_ != nullptr && overlay_->activeSelf();
}

void NodeChainOverlay::describe(sw::Fields& f) const {
    f.add("shown", shown());
}

void NodeChainOverlay::update() {
    if (engine().input().keyPressed(toggleKey))
        setShown(!shown());
}

void NodeChainOverlay::setShown(bool shown) {
    if (shown && overlay_ == nullptr)
        build();
    // Still null when hiding is asked for before anything was built.
    if (overlay_ != nullptr)
        overlay_->setActive(shown);
}

void NodeChainOverlay::build() {
    sw::Engine& e = engine();
    overlay_ = scene().create("Node Chain Overlay");
    overlay_->setLayer(kIgnoreRaycastLayer);
    const glm::vec4 pathColor =
        object().get<AIPath>() ? object().get<AIPath>()->pathColor : glm::vec4(1, 0.5f, 0, 1);

    // One mesh per colour keeps it to three draws however long the track is.
    auto spheres = std::make_shared<sw::render::Mesh>("overlay nodes");
    auto braking = std::make_shared<sw::render::Mesh>("overlay braking nodes");
    auto lines = std::make_shared<sw::render::Mesh>("overlay lines");
    const auto sphere = sw::render::MeshFactory::sphere(1.0f, 8, 12);
    const auto unitBox = sw::render::MeshFactory::box({1.0f, 1.0f, 1.0f});
    for (sw::SceneObject* child : object().children()) {
        const AINode* node = child->get<AINode>();
        if (node == nullptr)
            continue;
        const glm::vec3 p = child->transform().position();
        (node->nodeSetting.brakeing ? braking : spheres)->append(*sphere, glm::translate(glm::mat4(1.0f), p));
        // A node without a successor keeps its sphere, but no line leaves it.
        if (node->nextNode == nullptr)
            continue;
        const glm::vec3 q = node->nextNode->transform().position();
        const float length = glm::distance(p, q);
        // Coinciding nodes give no direction for lookRotation to turn toward.
        if (length < 1e-3f)
            continue;
        // Scale acts first, then rotation, then translation: the box is stretched along its z
        // axis, turned toward q and centred between the nodes. For p = (0, 0, 0) and q = (0, 0,
        // 10) that is a z scale of 10 and a centre of (0, 0, 5).
        glm::mat4 m = glm::translate(glm::mat4(1.0f), (p + q) * 0.5f);
        m *= glm::mat4_cast(sw::math::lookRotation(q - p));
        m = glm::scale(m, {kLineThickness, kLineThickness, length});
        lines->append(*unitBox, m);
    }
    auto part = [&](const char* name, std::shared_ptr<sw::render::Mesh> mesh, sw::render::Material& mat) {
        sw::SceneObject* o = scene().create(name, overlay_);
        o->setLayer(kIgnoreRaycastLayer);
        o->add<sw::render::MeshRenderer>(std::move(mesh), &mat);
    };
    // The plain nodes share one mesh and so one colour, taken from the first child; when that
    // child has no AINode, the path's colour stands in.
    const AINode* any = object().children().empty() ? nullptr : object().children().front()->get<AINode>();
    part("Nodes", spheres, flat(e, "Overlay Node", any ? any->GizmosColor : pathColor));
    part("Braking Nodes", braking, flat(e, "Overlay Braking Node", {1, 0, 0, 1}));
    part("Chain", lines, flat(e, "Overlay Chain", pathColor));
}

}  // namespace game
