/*
 * Turns a program name and a list of defines into a compiled GlShader, one for each combination,
 * owned by a map under a text key. get() looks the key up and otherwise assembles, compiles and
 * records the result, so prepare() only has to call it ahead of drawing. check() takes the same
 * steps but leaves the map alone. The pointers handed out belong to the map: releaseAllBut()
 * destroys the shaders it drops, so a pointer kept across it may dangle.
 */
#include "engine/render/shader_library.h"

#include <set>

#include "engine/core/log.h"
#include "engine/render/shader_sources.h"

namespace sw::render {
namespace {

// Order counts: "rim" with A, B gives "rim+A+B" and with B, A gives "rim+B+A", which are built and
// kept as two variants.
std::string keyOf(const std::string& program, const std::vector<std::string>& defines) {
    std::string key = program;
    for (const std::string& d : defines)
        key += "+" + d;
    return key;
}

// Lit programs' fragment sources come after the lighting they share.
std::string fragmentSource(const shaders::Program& p) {
    return p.lit ? std::string(shaders::lighting()) + p.fragment : std::string(p.fragment);
}

}  // namespace

std::string ShaderLibrary::check(const std::string& program, std::vector<std::string> defines) {
    const shaders::Program* p = shaders::find(program);
    if (p == nullptr)
        return "no program named " + program;
    if (p->always != nullptr)
        defines.emplace_back(p->always);
    const std::string fragmentBody = fragmentSource(*p);
    GlShader shader;
    std::string log;
    if (!shader.build(shaders::build(p->vertex, defines, es_),
                      shaders::build(fragmentBody.c_str(), defines, es_), log)) {
        return log;
    }
    return {};
}

GlShader* ShaderLibrary::built(const std::string& program, const std::vector<std::string>& defines) const {
    const auto it = variants_.find(keyOf(program, defines));
    // nullptr also stands for a variant that was tried and failed.
    return it != variants_.end() ? it->second.get() : nullptr;
}

int ShaderLibrary::prepare(const std::vector<Variant>& wanted) {
    int built = 0;
    for (const Variant& v : wanted) {
        if (variants_.count(keyOf(v.program, v.defines)) != 0)
            continue;
        get(v.program, v.defines);
        // Counts the attempt, whether or not the variant compiled.
        ++built;
    }
    return built;
}

int ShaderLibrary::releaseAllBut(const std::vector<Variant>& wanted) {
    std::set<std::string> keep;
    for (const Variant& v : wanted)
        keep.insert(keyOf(v.program, v.defines));
    return static_cast<int>(
        std::erase_if(variants_, [&](const auto& kv) { return keep.count(kv.first) == 0; }));
}

GlShader* ShaderLibrary::get(const std::string& program, const std::vector<std::string>& defines) {
    const std::string key = keyOf(program, defines);
    if (auto it = variants_.find(key); it != variants_.end())
        return it->second.get();
    const shaders::Program* p = shaders::find(program);
    std::unique_ptr<GlShader> shader;
    if (p != nullptr) {
        std::vector<std::string> all = defines;
        // Kept out of the key, since it depends on the program name alone.
        if (p->always != nullptr)
            all.emplace_back(p->always);
        const std::string fragmentBody = fragmentSource(*p);
        shader = std::make_unique<GlShader>();
        std::string log;
        if (!shader->build(shaders::build(p->vertex, all, es_),
                           shaders::build(fragmentBody.c_str(), all, es_), log)) {
            log::error("shader " + key + " does not build: " + log);
            shader.reset();
        }
    } else {
        log::error("no shader program named " + program);
    }
    GlShader* raw = shader.get();
    // A failed build is stored as nullptr, so later calls neither compile nor log again.
    variants_.emplace(key, std::move(shader));
    return raw;
}

}  // namespace sw::render
