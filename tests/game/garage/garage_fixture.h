#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "support/test_world.h"

namespace garagetest {

/// Materials "Mat1" … "MatN" of the app-wide library.
inline std::vector<sw::render::Material*> materials(sw::Engine& engine, int count) {
    std::vector<sw::render::Material*> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(&engine.materials().obtain("Mat" + std::to_string(n)));
    return out;
}

/// An object with a mesh renderer built in `built`, to be painted.
inline sw::SceneObject* paintable(sw::Scene& scene, const std::string& name, sw::render::Material* built) {
    sw::SceneObject* o = scene.create(name);
    o->add<sw::render::MeshRenderer>(sw::render::MeshFactory::box({1.0f, 1.0f, 1.0f}), built);
    return o;
}

inline sw::render::Material* painted(const sw::SceneObject* o) {
    return o->get<sw::render::MeshRenderer>()->sharedMaterial();
}

}  // namespace garagetest
