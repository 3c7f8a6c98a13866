/*
 * Stores a material's parameters by name and derives from them which shader variant it uses and
 * whether it is blended. entry_ points at the catalog's entry for shader_ and supplies the
 * defaults, the offered keywords and the blending flags, so the two change together. Changes raise
 * revision_, which also serves as the clock for ordering colour writes.
 */
#include "engine/render/material.h"

#include "engine/render/shader_catalog.h"

namespace sw::render {

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)), entry_(&ShaderCatalog::get(shader_)) {
    // The catalog may have fallen back to another shader, so the name is taken from the entry it
    // returned.
    shader_ = entry_->name;
    applyDefaults();
}

void Material::applyDefaults() {
    // try_emplace leaves existing values alone, which is how setShader() keeps what was set
    // before.
    for (const auto& [k, v] : entry_->floats)
        floats_.try_emplace(k, v);
    for (const auto& [k, v] : entry_->colors) {
        // Stamp 0 ranks a default below any setColor(), even when a later shader change adds it.
        if (colors_.try_emplace(k, v).second)
            colorWritten_[k] = 0;
    }
}

void Material::setShader(std::string shader) {
    entry_ = &ShaderCatalog::get(shader);
    shader_ = entry_->name;
    applyDefaults();
    ++revision_;
}

void Material::setFloat(std::string_view param, float value) {
    auto it = floats_.find(param);
    if (it == floats_.end()) {
        floats_.emplace(std::string(param), value);
    } else {
        it->second = value;
    }
    ++revision_;
}

float Material::getFloat(std::string_view param) const {
    auto it = floats_.find(param);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::hasFloat(std::string_view param) const {
    return floats_.find(param) != floats_.end();
}

void Material::setColor(std::string_view param, const glm::vec4& value) {
    // Raised before stamping, so the first write already gets 1 and beats the defaults.
    ++revision_;
    auto it = colors_.find(param);
    if (it == colors_.end()) {
        colors_.emplace(std::string(param), value);
        colorWritten_[std::string(param)] = revision_;
    } else {
        it->second = value;
        // colors_ and colorWritten_ hold the same keys, so this find cannot miss; code that adds a
        // colour must fill both.
        colorWritten_.find(param)->second = revision_;
    }
}

glm::vec4 Material::getColor(std::string_view param) const {
    auto it = colors_.find(param);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

bool Material::hasColor(std::string_view param) const {
    return colors_.find(param) != colors_.end();
}

// Stamps 3 for `a` and 5 for `b` give `b`. The result is one of the two arguments, so it lives as
// long as the caller's string.
std::string_view Material::latestColor(std::string_view a, std::string_view b) const {
    auto ia = colorWritten_.find(a);
    auto ib = colorWritten_.find(b);
    if (ib == colorWritten_.end())
        return a;
    if (ia == colorWritten_.end())
        return b;
    return ib->second > ia->second ? b : a;
}

void Material::enableKeyword(std::string_view keyword) {
    // Only a real change counts, so repeating the call each frame leaves the revision alone.
    if (keywords_.emplace(keyword).second)
        ++revision_;
}

void Material::disableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end())
        return;
    keywords_.erase(it);
    ++revision_;
}

void Material::setKeyword(std::string_view keyword, bool on) {
    if (on) {
        enableKeyword(keyword);
    } else {
        disableKeyword(keyword);
    }
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

std::string Material::variantKey() const {
    std::string key = shader_;
    // Enabled keywords the shader does not offer are skipped, so they do not cause another
    // variant.
    for (const std::string& k : entry_->keywords) {
        if (isKeywordEnabled(k))
            key += "+" + k;
    }
    return key;
}

bool Material::blended() const {
    if (entry_->transparent)
        return true;
    // A missing parameter reads as 0 and would count as faded, so a fading shader needs defaults
    // for both. The 0.999 leaves room for rounding.
    if (entry_->fades)
        return getFloat("_Transparency") < 0.999f || getColor("_Color").w < 0.999f;
    return false;
}

std::unique_ptr<Material> Material::clone(std::string name) const {
    // Colour stamps and the revision are copied too, so equal revisions do not mean the same
    // material.
    auto copy = std::make_unique<Material>(*this);
    copy->name_ = std::move(name);
    return copy;
}

}  // namespace sw::render
