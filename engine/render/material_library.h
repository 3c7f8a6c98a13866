#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"

namespace sw::render {

// The app-wide materials by name. Scenes refer to them by name, so a change (a rim colour, a
// paint) is seen by every scene for the rest of the run. A renderer's own instance of a material
// lives here too, until its renderer lets it go. Pointers stay valid for the library's life.
class MaterialLibrary {
  public:
    /// The material of that name, made with the shader's defaults if it does not exist yet. An
    /// existing material keeps its parameters (and its shader).
    Material& obtain(const std::string& name, const std::string& shader = "Standard");
    /// The same, with `firstUse` run once on a material made now: the first scene to ask sets its
    /// starting look, and what was changed since (a paint, a colour) stays.
    Material& obtain(const std::string& name, const std::string& shader,
                     const std::function<void(Material&)>& firstUse);
    /// nullptr for an unknown name. Shared materials are found before instances.
    [[nodiscard]] Material* find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;

    /// A copy of `source` named "<name> (Instance)", owned here until release().
    Material& instantiate(const Material& source);
    void release(const Material* instance);
    [[nodiscard]] std::size_t instanceCount() const { return instances_.size(); }

  private:
    std::vector<std::unique_ptr<Material>> shared_;
    std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace sw::render
