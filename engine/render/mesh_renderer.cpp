#include "engine/render/mesh_renderer.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/render/material_library.h"

namespace sw::render {

MeshRenderer::~MeshRenderer() {
    // The library outlives scenes; an instance goes with the renderer that made it. A renderer
    // that was never attached has no engine to reach, and then made no instance either.
    if (instance_ != nullptr)
        releaseInstance();
}

void MeshRenderer::describe(Fields& fields) const {
    fields.add("mesh", mesh_ ? mesh_->name() : std::string());
    fields.add("material", sharedMaterial());
}

void MeshRenderer::setSharedMaterial(Material* material) {
    releaseInstance();
    shared_ = material;
}

Material* MeshRenderer::material() {
    if (instance_ == nullptr && shared_ != nullptr)
        instance_ = &services().get<MaterialLibrary>().instantiate(*shared_);
    return instance_ ? instance_ : shared_;
}

void MeshRenderer::onDestroy() {
    releaseInstance();
}

void MeshRenderer::releaseInstance() {
    if (instance_ == nullptr)
        return;
    services().get<MaterialLibrary>().release(instance_);
    instance_ = nullptr;
}

}  // namespace sw::render
