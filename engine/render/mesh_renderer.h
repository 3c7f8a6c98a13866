#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace sw::render {

// Draws a mesh with a material at its object's place. The material is normally a shared one from
// the engine's library; material() makes (once) and returns this renderer's own instance, which
// nothing else sees, as the paint editor and the obstacle fade need.
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, Material* material)
        : mesh_(std::move(mesh)), shared_(material) {}
    ~MeshRenderer() override;

    [[nodiscard]] const char* typeName() const override { return "MeshRenderer"; }
    void describe(Fields& fields) const override;

    [[nodiscard]] const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    /// The material drawn: the own instance if there is one, else the shared material.
    [[nodiscard]] Material* sharedMaterial() const { return instance_ ? instance_ : shared_; }
    /// Replaces the material; an own instance made before is let go.
    void setSharedMaterial(Material* material);
    /// This renderer's own instance, copied from the shared material the first time it is asked for.
    /// nullptr while the renderer has no material.
    Material* material();
    [[nodiscard]] bool hasOwnInstance() const { return instance_ != nullptr; }

    bool castShadows = true;
    bool receiveShadows = true;
    /// Drawn on both sides (thin parts such as rims seen from inside).
    bool twoSided = false;

  private:
    void onDestroy() override;
    void releaseInstance();

    std::shared_ptr<Mesh> mesh_;
    Material* shared_ = nullptr;
    Material* instance_ = nullptr;
};

}  // namespace sw::render
