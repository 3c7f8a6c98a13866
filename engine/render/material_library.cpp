/*
 * Owns materials in two lists: shared ones, found or made by name, and instances cloned for a
 * single user. Each sits behind its own unique_ptr, so a growing list moves pointers and leaves
 * references to materials valid.
 */
#include "engine/render/material_library.h"

#include <algorithm>

namespace sw::render {

Material& MaterialLibrary::obtain(const std::string& name, const std::string& shader) {
    for (auto& m : shared_) {
        if (m->name() == name)
            return *m;
    }
    shared_.push_back(std::make_unique<Material>(name, shader));
    return *shared_.back();
}

Material& MaterialLibrary::obtain(const std::string& name, const std::string& shader,
                                  const std::function<void(Material&)>& firstUse) {
    const std::size_t before = shared_.size();
    Material& m = obtain(name, shader);
    // A longer list is the sign that obtain() made the material now; an empty `firstUse` is
    // skipped.
    if (shared_.size() != before && firstUse)
        firstUse(m);
    return m;
}

Material* MaterialLibrary::find(std::string_view name) const {
    for (const auto& m : shared_) {
        if (m->name() == name)
            return m.get();
    }
    // Instances of one source share a name, and the oldest one left is returned.
    for (const auto& m : instances_) {
        if (m->name() == name)
            return m.get();
    }
    return nullptr;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& m : shared_)
        out.push_back(m->name());
    return out;
}

Material& MaterialLibrary::instantiate(const Material& source) {
    instances_.push_back(source.clone(source.name() + " (Instance)"));
    return *instances_.back();
}

void MaterialLibrary::release(const Material* instance) {
    // Matched by address, not name. Null or a shared material removes nothing; after a match,
    // pointers to the instance dangle.
    std::erase_if(instances_, [&](const auto& m) { return m.get() == instance; });
}

}  // namespace sw::render
