#include "engine/render/renderer.h"

#if defined(__GLIBC__)
#include <malloc.h>  // malloc_trim
#endif

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/skid_marks.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace sw::render {
namespace {

std::vector<std::string> keywordDefines(const Material& m) {
    std::vector<std::string> out;
    for (const std::string& k : m.shaderEntry().keywords) {
        if (m.isKeywordEnabled(k))
            out.push_back(k);
    }
    return out;
}

// How much a model matrix enlarges a bounding sphere.
float maxScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

bool litPerCorner(const Material& m, int sizeClass) {
    return sizeClass >= m.shaderEntry().perCornerFrom;
}

// The defines of a material drawn per corner: the shader's own, and whether the shadow is looked up.
void addPerCornerDefines(const Material& m, bool shadowLookup, std::vector<std::string>& defines) {
    if (!m.shaderEntry().perCornerDefine.empty())
        defines.push_back(m.shaderEntry().perCornerDefine);
    if (!shadowLookup)
        defines.push_back("UNSHADOWED");
}

// Planes of the view frustum (x, y, z, d) from a view-projection matrix, pointing inward.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& plane : p)
        plane /= glm::length(glm::vec3(plane));
    return p;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), c) + p.w < -r)
            return false;
    }
    return true;
}

// The world box round a mesh placed by `model`.
CasterBounds worldBounds(const Mesh& mesh, const glm::mat4& model) {
    CasterBounds box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 p((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(model * glm::vec4(p, 1.0f));
        box.lo = glm::min(box.lo, w);
        box.hi = glm::max(box.hi, w);
    }
    return box;
}

const Environment& defaultEnvironment() {
    static const Environment e;
    return e;
}

}  // namespace

Renderer::Renderer(bool es) : es_(es), shaders_(es) {}

Renderer::~Renderer() {
    meshes_.clear();
    if (instanceBuffer_ != 0)
        glDeleteBuffers(1, &instanceBuffer_);
    if (dynamicBuffer_ != 0)
        glDeleteBuffers(1, &dynamicBuffer_);
    if (dynamicVao_ != 0)
        glDeleteVertexArrays(1, &dynamicVao_);
    if (emptyVao_ != 0)
        glDeleteVertexArrays(1, &emptyVao_);
    if (dummyShadow_ != 0)
        glDeleteTextures(1, &dummyShadow_);
    if (noise_ != 0)
        glDeleteTextures(1, &noise_);
    if (identityInstance_ != 0)
        glDeleteBuffers(1, &identityInstance_);
    skyDomes_[0].reset();
    skyDomes_[1].reset();
}

bool Renderer::init(std::string& problem) {
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() == es_) {
        problem = std::string("an OpenGL ") + (es_ ? "ES" : "desktop") +
                  " context was asked for, the driver gave " + (es_ ? "desktop OpenGL" : "OpenGL ES");
        return false;
    }
    if (const auto* v = glGetString(GL_VERSION))
        contextVersion_ = reinterpret_cast<const char*>(v);
    GLint depthKind = GL_NONE, depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthKind);
    if (depthKind != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    windowDepth_ = depthBits > 0;
    baseInstance_ = epoxy_is_desktop_gl() ? version >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance")
                                          : epoxy_has_gl_extension("GL_EXT_base_instance");
    if (version < (es_ ? 30 : 33)) {
        problem = "OpenGL " + std::string(es_ ? "ES 3.0" : "3.3") + " is needed, the driver offers " +
                  std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicBuffer_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);
    // A 1×1 shadow map that never shadows, bound whenever shadows are off (the minimap's view,
    // a low sun). Of the real map's format, wrap and filter: a software renderer builds a
    // program's draw state for the kind of texture it samples, so a view without shadows then
    // draws with the states the shadowed view built, and the first coin on the map builds none.
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    const unsigned short far = 0xffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Value noise that tiles, for surfaces' grain: one lookup instead of arithmetic per pixel.
    glGenTextures(1, &noise_);
    glBindTexture(GL_TEXTURE_2D, noise_);
    std::vector<unsigned char> noise(128 * 128);
    std::uint32_t state = 0x2545f491u;
    for (unsigned char& n : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        n = static_cast<unsigned char>(state >> 24);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 128, 128, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (const char* p : {"standard", "sky", "blit"}) {
        if (shaders_.get(p) == nullptr) {
            problem = std::string("the ") + p + " shader does not build on this driver";
            return false;
        }
    }
    // The sky dome and a buffer holding one identity matrix to draw it with.
    // Rings close together near the horizon, where the gradient changes fastest. The short
    // dome stops just under the horizon, for scenes whose ground hides everything below it: on a
    // software renderer the pixels of the lower half, tested and thrown away, cost a millisecond.
    constexpr float kWhole[] = {90.0f, 60.0f, 35.0f, 18.0f, 8.0f, 3.0f, 0.0f, -4.0f, -15.0f, -40.0f, -90.0f};
    constexpr float kShort[] = {90.0f, 60.0f, 35.0f, 18.0f, 8.0f, 3.0f, 0.0f, -4.0f};
    skyMeshes_[0] = MeshFactory::dome(1.0f, kWhole, 20);
    skyMeshes_[1] = MeshFactory::dome(1.0f, kShort, 20);
    for (int i = 0; i < 2; ++i) {
        skyDomes_[i] = std::make_unique<GlMesh>();
        skyDomes_[i]->sync(*skyMeshes_[i]);
    }
    glGenBuffers(1, &identityInstance_);
    glBindBuffer(GL_ARRAY_BUFFER, identityInstance_);
    const glm::mat4 identity(1.0f);
    glBufferData(GL_ARRAY_BUFFER, sizeof(identity), &identity, GL_STATIC_DRAW);
    ui_ = std::make_unique<UiPainter>(shaders_);
    if (!ui_->init(problem))
        return false;
    return true;
}

GlMesh* Renderer::gpuMesh(const std::shared_ptr<Mesh>& mesh) {
    auto& slot = meshes_[mesh.get()];
    // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
    if (!slot.second || slot.first.lock() != mesh) {
        slot.first = mesh;
        slot.second = std::make_unique<GlMesh>();
    }
    slot.second->sync(*mesh);
    return slot.second.get();
}

std::vector<ShaderLibrary::Variant> Renderer::wantedPrograms(Services& services, Scene& scene) const {
    std::vector<ShaderLibrary::Variant> out;
    const QualitySettings::Level& level = services.get<Graphics>().quality().current();
    for (const char* fixed : {"standard", "sky", "blit", "sun"})
        out.push_back({fixed, {}});
    // The rest only where the scene can ever draw them: the driver keeps close to a megabyte for
    // each program built.
    if (level.shadowMapSize > 0)
        out.push_back({"shadow", {}});
    if (!scene.behavioursOf<SkidMarks>().empty())
        out.push_back({"skid", {}});
    if (!scene.behavioursOf<ParticleEmitter>().empty())
        out.push_back({"particle", {}});
    // The sun's flare strength is the cameras' to change at any frame, so only the level decides.
    if (level.lensFlare) {
        out.push_back({"probe", {}});
        out.push_back({"flare", {}});
    }
    for (const MeshRenderer* r : scene.behavioursOf<MeshRenderer>()) {
        const Material* m = r->sharedMaterial();
        if (m == nullptr)
            continue;
        const std::vector<std::string> keywords = keywordDefines(*m);
        const std::string& program = m->shaderEntry().program;
        out.push_back({program, keywords});
        // The variants of the sizes lit per corner, with and without the shadow look-up.
        for (int sizeClass = 0; sizeClass < 3; ++sizeClass) {
            if (!litPerCorner(*m, sizeClass))
                continue;
            for (const bool shadowLookup : {true, false}) {
                std::vector<std::string> lit = keywords;
                addPerCornerDefines(*m, shadowLookup, lit);
                out.push_back({program, lit});
            }
        }
    }
    const std::vector<Camera*> cameras = scene.behavioursOf<Camera>();
    if (cameras.size() > 1)
        out.push_back({"minimap", {}});
    for (const Camera* c : cameras)
        ScreenEffects::wantedPrograms(level, c->object(), out);
    UiPainter::wantedPrograms(scene, out);
    return out;
}

void Renderer::prepareScene(Services& services, Scene& scene) {
    const bool firstOfRun = preparedLoad_ == 0;
    preparedLoad_ = services.get<SceneManager>().loadsCompleted();
    toPrepare_ = wantedPrograms(services, scene);
    if (firstOfRun && progressiveStart_)
        progressive_.begin();
    if (!firstOfRun) {
        warmUp_ = true;
        progressive_.stop();
        // The scene that went takes the programs only it could draw with (the menu's showroom
        // leaves with the menu), before the new scene's are built: the driver keeps close to a
        // megabyte for each program, so the two scenes' never add up. Its meshes' buffers go
        // too, before the new scene's are uploaded.
        std::erase_if(meshes_, [](const auto& kv) { return kv.second.first.expired(); });
        shaders_.releaseAllBut(toPrepare_);
        stats_.programsPrepared += shaders_.prepare(toPrepare_);
        stats_.loadedPrograms = stats_.programsPrepared > 0;
        // Every program is linked now: the compiler's memory goes back before this frame's first
        // draws compile their variants, so the two never add up (the frame's peak: 4.5 MB less).
        if (stats_.loadedPrograms)
            releaseCompiler();
        toPrepare_.clear();
    }
}

void Renderer::prepareSome() {
    // One program a frame: on a software renderer one costs tens of milliseconds to build.
    while (!toPrepare_.empty()) {
        const ShaderLibrary::Variant v = std::move(toPrepare_.back());
        toPrepare_.pop_back();
        if (shaders_.prepare({v}) > 0) {
            ++stats_.programsPrepared;
            return;
        }
    }
}

GlShader* Renderer::programFor(const Material& material, int sizeClass, bool shadowLookup) {
    std::vector<std::string> defines = keywordDefines(material);
    if (litPerCorner(material, sizeClass))
        addPerCornerDefines(material, shadowLookup, defines);
    return shaders_.get(material.shaderEntry().program, defines);
}

void Renderer::bindFrameUniforms(GlShader& s, const glm::mat4& viewProj, const glm::vec3& eye,
                                 const Environment& env, const FrameLight& light) {
    s.use();
    if (s.passStamp == passStamp_)
        return;
    s.passStamp = passStamp_;
    s.set("uViewProj", viewProj);
    s.set("uLightViewProj", light.lightViewProj);
    s.set("uCameraPos", eye);
    s.set("uSunDir", light.sunDir);
    s.set("uSunColor", light.sunColor);
    s.set("uSkyZenith", env.skyZenith);
    s.set("uSkyHorizon", env.skyHorizon);
    s.set("uGround", env.groundColor);
    s.set("uAmbient", env.ambientIntensity);
    s.set("uFogColor", env.fogColor);
    s.set("uFogDensity", env.fog ? env.fogDensity : 0.0f);
    s.set("uShadowsOn", light.shadows ? 1.0f : 0.0f);
    s.set("uShadowStrength", env.shadowStrength);
    s.set("uRimLight", env.rimLight);
    s.set("uShadowMap", 5);
    s.set("uNoise", 6);
}

void Renderer::applyMaterial(GlShader& s, const Material& m, const Mesh* mesh) {
    for (const auto& [name, value] : m.floats())
        s.set(name, value);
    for (const auto& [name, value] : m.colors())
        s.set(name, value);
    if (const ShaderCatalog::Entry& e = m.shaderEntry(); !e.latestColorUniform.empty())
        s.set(e.latestColorUniform, m.getColor(m.latestColor(e.latestColorA, e.latestColorB)));
    if (mesh != nullptr) {
        s.set("uBoundsMin", mesh->boundsMin());
        s.set("uBoundsMax", mesh->boundsMax());
    }
}

void Renderer::stage(const char* name) {
    if (!profiling_)
        return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    if (name != nullptr)
        stats_.stageMs[name] += std::chrono::duration<double, std::milli>(now - stageStart_).count();
    stageStart_ = now;
}

void Renderer::collect(Scene& scene, const Camera& camera, const glm::mat4& viewProj) {
    opaque_.clear();
    blended_.clear();
    const auto planes = frustumPlanes(viewProj);
    const glm::vec3 eye = camera.object().transform().position();
    for (MeshRenderer* r : scene.behavioursOf<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh() || r->sharedMaterial() == nullptr)
            continue;
        if ((camera.cullingMask & (1u << (r->object().layer() & 31))) == 0)
            continue;
        const Mesh& mesh = *r->mesh();
        if (mesh.indices().empty())
            continue;
        const glm::mat4 model = r->object().transform().localToWorld();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.boundsCenter(), 1.0f));
        const float scale = maxScale(model);
        if (!sphereVisible(planes, centre, mesh.boundsRadius() * scale))
            continue;
        Material* m = r->sharedMaterial();
        const float radius = mesh.boundsRadius() * scale;
        const int sizeClass = radius < 4.0f ? 0 : radius < 40.0f ? 1 : 2;
        // Sizes in steps of about 5 %, so copies of one mesh stay together for instancing.
        const int radiusKey = static_cast<int>(std::log(std::max(radius, 0.01f)) * 20.0f);
        Item item{r, m, gpuMesh(r->mesh()), &mesh, model, glm::length(centre - eye), sizeClass, radiusKey};
        if (m->blended()) {
            blended_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
    }
}

void Renderer::drawItems(std::vector<Item>& items, const glm::mat4& viewProj, const glm::vec3& eye,
                         const Environment& env, const FrameLight& light, bool blended,
                         const glm::ivec4& viewport) {
    if (items.empty())
        return;
    if (blended) {
        std::sort(items.begin(), items.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });
    } else {
        // Small things before big ones (the road before the ground under it), so the depth test
        // spares the shading of what they hide; within a size, the same program, material and
        // mesh next to each other, each run one instanced draw.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.radiusKey != b.radiusKey)
                return a.radiusKey < b.radiusKey;
            if (a.material->shader() != b.material->shader())
                return a.material->shader() < b.material->shader();
            if (a.material != b.material)
                return a.material < b.material;
            if (a.mesh != b.mesh)
                return a.mesh < b.mesh;
            return a.renderer->twoSided < b.renderer->twoSided;
        });
    }
    instanceData_.clear();
    for (const Item& i : items)
        instanceData_.push_back(i.model);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(glm::mat4)),
                 instanceData_.data(), GL_STREAM_DRAW);
    // Opaque surfaces lit per corner leave the shadow look-up out, except where the casters'
    // shadows may fall (see renderShadows): those receivers reaching into a footprint are drawn
    // with it under the footprint's scissor first, then without it everywhere on a strict depth
    // test, which passes no pixel the first draw covered. So no pixel is shaded twice, and a
    // software renderer, which shades every corner of a mesh drawn again wherever the scissor
    // then lets its pixels through, sets up only the receivers that reach the footprint twice.
    std::vector<glm::ivec4> footprints;
    std::vector<std::optional<glm::ivec4>>& onScreen = onScreen_;
    onScreen.assign(items.size(), std::nullopt);
    if (!blended && light.shadows) {
        // Filtered look-ups soften a shadow's edge by up to a texel; the receivers' look-ups are
        // moved 4 cm off their surface.
        footprints = shadowFootprints(shadowCasters_, -light.sunDir, viewProj, viewport, 0.5f, 4,
                                      2.0f * light.shadowTexel + 0.04f);
        for (std::size_t k = 0; k < items.size() && !footprints.empty(); ++k) {
            if (!litPerCorner(*items[k].material, items[k].sizeClass) || !items[k].renderer->receiveShadows)
                continue;
            const CasterBounds box = worldBounds(*items[k].source, items[k].model);
            onScreen[k] = boxOnScreen(box.lo, box.hi, viewProj, viewport);
        }
    }
    const auto meets = [&](std::size_t k, const glm::ivec4& rect) {
        return onScreen[k] && rectsOverlap(*onScreen[k], rect);
    };
    std::vector<char>& inFootprint = inFootprint_;
    inFootprint.assign(items.size(), 0);
    for (std::size_t k = 0; k < items.size(); ++k) {
        inFootprint[k] = std::any_of(footprints.begin(), footprints.end(),
                                     [&](const glm::ivec4& r) { return meets(k, r); })
                             ? 1
                             : 0;
    }
    // The depth test's state, which the driver builds a program's variant for (0 the usual, 2 strict).
    int depthState = 0;
    // Draws the runs of `selected` items; a surface lit per corner looks the shadow up only when
    // `shadowed`, everything else always does.
    const auto drawRuns = [&](const std::vector<char>& selected, bool shadowed) {
        std::size_t i = 0;
        while (i < items.size()) {
            std::size_t j = i + 1;
            if (!blended) {
                while (j < items.size() && items[j].material == items[i].material &&
                       items[j].mesh == items[i].mesh &&
                       items[j].renderer->twoSided == items[i].renderer->twoSided &&
                       items[j].sizeClass == items[i].sizeClass && selected[j] == selected[i]) {
                    ++j;
                }
            }
            if (selected[i] == 0) {
                i = j;
                continue;
            }
            const bool perCorner = !blended && litPerCorner(*items[i].material, items[i].sizeClass);
            GlShader* shader = programFor(*items[i].material, items[i].sizeClass, !perCorner || shadowed);
            if (shader != nullptr && progressive_.admit(shader, blended ? 1 : depthState)) {
                bindFrameUniforms(*shader, viewProj, eye, env, light);
                applyMaterial(*shader, *items[i].material, items[i].source);
                if (items[i].renderer->twoSided) {
                    glDisable(GL_CULL_FACE);
                } else {
                    glEnable(GL_CULL_FACE);
                }
                const bool timed = drawProfiling_ && mainViewDrawing_;
                std::chrono::steady_clock::time_point start;
                if (timed) {
                    glFinish();
                    start = std::chrono::steady_clock::now();
                }
                items[i].mesh->draw(instanceBuffer_, i * sizeof(glm::mat4), static_cast<int>(j - i),
                                    baseInstance_);
                if (timed) {
                    glFinish();
                    std::string key = items[i].material->name();
                    if (perCorner && shadowed)
                        key += " (shadowed)";
                    stats_.drawMs[key] +=
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count();
                }
                ++stats_.drawCalls;
                stats_.triangles += items[i].mesh->indexCount() / 3 * static_cast<int>(j - i);
            }
            i = j;
        }
    };
    std::vector<char>& selected = selected_;
    selected.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        selected[k] = inFootprint[k] == 0 ? 1 : 0;
    drawRuns(selected, false);
    if (std::find(inFootprint.begin(), inFootprint.end(), 1) != inFootprint.end()) {
        // Footprints do not overlap (shadowFootprints joins those that would), so each pixel is
        // first drawn by at most one of them.
        glDepthFunc(GL_LESS);
        depthState = 2;
        for (const glm::ivec4& r : footprints) {
            for (std::size_t k = 0; k < items.size(); ++k)
                selected[k] = meets(k, r) ? 1 : 0;
            glScissor(r.x, r.y, r.z, r.w);
            drawRuns(selected, true);
        }
        glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
        drawRuns(inFootprint, false);
        glDepthFunc(GL_LEQUAL);
    }
    glEnable(GL_CULL_FACE);
}

void Renderer::renderShadows(const Camera& camera, FrameLight& light, int mapSize, float distance,
                             bool soft) {
    // One orthographic map around the part of the view nearest the camera, snapped to whole
    // texels so the shadows' edges do not crawl as the camera moves.
    const Transform& t = camera.object().transform();
    const float radius = distance * 0.6f;
    glm::vec3 centre = t.position() + t.forward() * (distance * 0.4f);
    const glm::vec3 up = std::abs(light.sunDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -light.sunDir, up);
    glm::vec4 lc = view * glm::vec4(centre, 1.0f);
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const glm::mat4 proj =
        glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - 80.0f, -lc.z + 80.0f);
    light.lightViewProj = proj * view;
    light.shadowTexel = texel;
    const auto planes = frustumPlanes(light.lightViewProj);
    shadowCasters_.clear();
    std::vector<const Item*> casters;
    for (const Item& i : opaque_) {
        // The ground and the road are receivers only; rasterising them into the map would
        // cost as much as the rest of the shadows together.
        if (!i.renderer->castShadows || i.sizeClass == 2)
            continue;
        const glm::vec3 c = glm::vec3(i.model * glm::vec4(i.source->boundsCenter(), 1.0f));
        if (!sphereVisible(planes, c, i.source->boundsRadius() * maxScale(i.model)))
            continue;
        casters.push_back(&i);
    }
    // Nothing to cast a shadow: no map to clear (clearing one costs more than drawing a car).
    if (casters.empty())
        return;
    light.shadows = true;
    glm::vec2 castLo(1e9f), castHi(-1e9f);  // the casters' extent across the sun's view
    for (const Item* i : casters) {
        const glm::vec3 lo = i->source->boundsMin(), hi = i->source->boundsMax();
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 p((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
            const glm::vec3 w = glm::vec3(i->model * glm::vec4(p, 1.0f));
            const glm::vec2 l = glm::vec2(view * glm::vec4(w, 1.0f));
            castLo = glm::min(castLo, l);
            castHi = glm::max(castHi, l);
        }
        shadowCasters_.push_back({lo, hi, i->model});
    }
    // When the casters gather in a small part of the map (a car on its own, the showroom), the
    // map closes in on them: the same texels, sharper shadows. Its size comes in steps, so texels
    // keep their size (and the edges their place) while the casters turn and move.
    // Texels no finer than 2 cm: a car filling the map would cost as many pixels as the screen.
    const float needed =
        std::max({castHi.x - castLo.x, castHi.y - castLo.y, 0.02f * static_cast<float>(mapSize)}) * 0.5f +
        0.3f;
    float fitted = 1.5f;
    while (fitted < needed)
        fitted *= std::sqrt(2.0f);
    if (fitted < radius) {
        const float fine = 2.0f * fitted / static_cast<float>(mapSize);
        const glm::vec2 mid = glm::floor((castLo + castHi) * 0.5f / fine) * fine;
        light.lightViewProj = glm::ortho(mid.x - fitted, mid.x + fitted, mid.y - fitted, mid.y + fitted,
                                         -lc.z - 80.0f, -lc.z + 80.0f) *
                              view;
        light.shadowTexel = fine;
    }

    shadow_.ensure({mapSize, mapSize}, RenderTarget::Kind::ShadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadow_.depth());
    const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    shadow_.bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);  // thin parts (rims, panels) cast from both sides
    GlShader* s = shaders_.get("shadow");
    if (s != nullptr && progressive_.admit(s, 0)) {
        s->use();
        s->set("uLightViewProj", light.lightViewProj);
        std::sort(casters.begin(), casters.end(),
                  [](const Item* a, const Item* b) { return a->mesh < b->mesh; });
        instanceData_.clear();
        for (const Item* i : casters)
            instanceData_.push_back(i->model);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(glm::mat4)),
                     instanceData_.data(), GL_STREAM_DRAW);
        std::size_t i = 0;
        while (i < casters.size()) {
            std::size_t j = i + 1;
            while (j < casters.size() && casters[j]->mesh == casters[i]->mesh)
                ++j;
            casters[i]->mesh->draw(instanceBuffer_, i * sizeof(glm::mat4), static_cast<int>(j - i),
                                   baseInstance_);
            ++stats_.drawCalls;
            i = j;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void Renderer::drawSky(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye,
                       const Environment& env, const FrameLight& light) {
    GlShader* s = shaders_.get("sky");
    if (s == nullptr || !progressive_.admit(s, 0))
        return;
    bindFrameUniforms(*s, viewProj, eye, env, light);
    // On the far plane, tested but not written: it fills only what the scene left empty.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyDomes_[env.groundToHorizon ? 1 : 0]->draw(identityInstance_, 0, 1, baseInstance_);
    ++stats_.drawCalls;
    if (light.sunDir.y > -0.05f) {
        if (GlShader* sun = shaders_.get("sun"); sun != nullptr && progressive_.admit(sun, 0)) {
            bindFrameUniforms(*sun, viewProj, eye, env, light);
            sun->set("uRight", camera.object().transform().right());
            sun->set("uUp", camera.object().transform().up());
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++stats_.drawCalls;
            glDisable(GL_BLEND);
        }
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::beginDynamic() {
    // See-through, neither hiding nor hidden by each other, seen from both sides.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
}

void Renderer::drawDynamic(GlShader& shader, const Material& material,
                           const std::vector<DynamicVertex>& vertices) {
    applyMaterial(shader, material, nullptr);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DynamicVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
}

void Renderer::endDynamic() {
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::warmOpaque(Scene& scene, const glm::mat4& viewProj, const glm::vec3& eye,
                          const Environment& env, const FrameLight& light) {
    std::set<std::pair<GlShader*, int>> done;
    const glm::mat4 none(0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(none), &none, GL_STREAM_DRAW);
    for (MeshRenderer* r : scene.behavioursOf<MeshRenderer>()) {
        Material* m = r->sharedMaterial();
        if (!r->mesh() || m == nullptr || m->blended() || r->mesh()->indices().empty())
            continue;
        const float radius = r->mesh()->boundsRadius() * maxScale(r->object().transform().localToWorld());
        const int sizeClass = radius < 4.0f ? 0 : radius < 40.0f ? 1 : 2;
        const bool perCorner = litPerCorner(*m, sizeClass);
        // The passes of drawItems: plain on LEQUAL; and for a receiver, with the look-up on LESS
        // under a footprint and without it on LESS round it.
        const int passes = perCorner && r->receiveShadows && light.shadows ? 3 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int state = pass == 0 ? 0 : 2;
            GlShader* s = programFor(*m, sizeClass, !perCorner || pass == 1);
            if (s == nullptr || !done.insert({s, state}).second)
                continue;
            glDepthFunc(state == 2 ? GL_LESS : GL_LEQUAL);
            bindFrameUniforms(*s, viewProj, eye, env, light);
            applyMaterial(*s, *m, r->mesh().get());
            gpuMesh(r->mesh())->draw(instanceBuffer_, 0, 1, baseInstance_);
            ++stats_.drawCalls;
        }
    }
    glDepthFunc(GL_LEQUAL);
}

void Renderer::warmDynamic(const char* program, bool offset, const glm::mat4& viewProj, const glm::vec3& eye,
                           const Environment& env, const FrameLight& light) {
    GlShader* s = shaders_.get(program);
    if (s == nullptr)
        return;
    bindFrameUniforms(*s, viewProj, eye, env, light);
    beginDynamic();
    if (offset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    const std::vector<DynamicVertex> point(3, DynamicVertex{eye, {0, 0}, {0, 0, 0, 0}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(point.size() * sizeof(DynamicVertex)), point.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    endDynamic();
}

void Renderer::drawSkidMarks(Scene& scene, const glm::mat4& viewProj, const glm::vec3& eye,
                             const Environment& env, const FrameLight& light) {
    std::map<Material*, std::vector<DynamicVertex>> byMaterial;
    for (SkidMarks* marks : scene.behavioursOf<SkidMarks>()) {
        if (!marks->isActiveAndEnabled() || marks->material == nullptr || marks->segments().empty())
            continue;
        auto& v = byMaterial[marks->material];
        for (const SkidMarks::Segment& s : marks->segments()) {
            const DynamicVertex a0{s.a0, {0, 0}, {1, 1, 1, s.alphaA}}, a1{s.a1, {1, 0}, {1, 1, 1, s.alphaA}};
            const DynamicVertex b0{s.b0, {0, 1}, {1, 1, 1, s.alphaB}}, b1{s.b1, {1, 1}, {1, 1, 1, s.alphaB}};
            v.insert(v.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
    if (byMaterial.empty())
        return;
    GlShader* s = shaders_.get("skid");
    if (s == nullptr || !progressive_.admit(s, 0))
        return;
    bindFrameUniforms(*s, viewProj, eye, env, light);
    beginDynamic();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (auto& [material, vertices] : byMaterial)
        drawDynamic(*s, *material, vertices);
    glDisable(GL_POLYGON_OFFSET_FILL);
    endDynamic();
}

void Renderer::drawParticles(Scene& scene, const Camera& camera, const glm::mat4& viewProj,
                             const Environment& env, const FrameLight& light) {
    const glm::vec3 eye = camera.object().transform().position();
    const glm::vec3 right = camera.object().transform().right();
    const glm::vec3 up = camera.object().transform().up();
    struct Puff {
        const ParticleEmitter::Particle* p;
        const ParticleEmitter* e;
        float distance;
    };
    std::map<Material*, std::vector<Puff>> byMaterial;
    for (ParticleEmitter* e : scene.behavioursOf<ParticleEmitter>()) {
        if (!e->isActiveAndEnabled() || e->material == nullptr)
            continue;
        auto& list = byMaterial[e->material];
        for (const auto& p : e->particles())
            list.push_back({&p, e, glm::length(p.position - eye)});
    }
    if (byMaterial.empty())
        return;
    GlShader* s = shaders_.get("particle");
    if (s == nullptr || !progressive_.admit(s, 0))
        return;
    bindFrameUniforms(*s, viewProj, eye, env, light);
    beginDynamic();
    std::vector<DynamicVertex> v;
    for (auto& [material, puffs] : byMaterial) {
        if (puffs.empty())
            continue;
        std::sort(puffs.begin(), puffs.end(),
                  [](const Puff& a, const Puff& b) { return a.distance > b.distance; });
        v.clear();
        for (const Puff& puff : puffs) {
            const float f = ParticleEmitter::lifeFraction(*puff.p);
            const auto& st = puff.e->settings;
            const float size = st.startSize + (st.endSize - st.startSize) * std::pow(f, 0.6f);
            const float alpha = std::min(1.0f, f * 8.0f) * std::pow(1.0f - f, 1.5f);
            const float c = std::cos(puff.p->spin), sn = std::sin(puff.p->spin);
            const glm::vec3 r = (right * c + up * sn) * (size * 0.5f);
            const glm::vec3 u = (up * c - right * sn) * (size * 0.5f);
            const glm::vec4 col(1.0f, puff.p->spin, 1.0f, alpha);
            const DynamicVertex a{puff.p->position - r - u, {0, 0}, col},
                b{puff.p->position + r - u, {1, 0}, col};
            const DynamicVertex cc{puff.p->position + r + u, {1, 1}, col},
                d{puff.p->position - r + u, {0, 1}, col};
            v.insert(v.end(), {a, b, cc, a, cc, d});
        }
        drawDynamic(*s, *material, v);
    }
    endDynamic();
}

void Renderer::renderCamera(Services& services, Scene& scene, Camera& camera, const Environment& env,
                            GLuint fbo, glm::ivec4 viewport, bool probeSun, bool upsideDown) {
    const QualitySettings::Level& q = services.get<Graphics>().quality().current();
    const glm::mat4 viewProj =
        upsideDown ? ScreenEffects::upsideDown(camera.viewProjection()) : camera.viewProjection();
    const glm::vec3 eye = camera.object().transform().position();
    ++passStamp_;

    FrameLight light;
    light.sunDir = -glm::normalize(env.sunDirection);
    light.sunColor = env.sunColor * env.sunIntensity;
    collect(scene, camera, viewProj);
    stage(nullptr);
    if (q.shadowMapSize > 0 && !camera.orthographic && light.sunDir.y > 0.05f) {
        renderShadows(camera, light, q.shadowMapSize, q.shadowDistance, q.softShadows);
    }
    stage("shadows");
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, light.shadows ? shadow_.depth() : dummyShadow_);
    if (!light.shadows && dummyShadowSoft_ != q.softShadows) {
        dummyShadowSoft_ = q.softShadows;
        const GLint filter = q.softShadows ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed; the view's mirror turns outward faces clockwise (and drawn upside
    // down, back again).
    glFrontFace(upsideDown ? GL_CCW : GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glClearColor(camera.clearColor.x, camera.clearColor.y, camera.clearColor.z, 1.0f);
    // The sky dome covers every pixel the scene leaves, so its cameras need only the depth cleared.
    glClear(camera.clear == Camera::Clear::Sky ? GL_DEPTH_BUFFER_BIT
                                               : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stage("clear");
    // Opaque things first, the sky after them: it is then only shaded where nothing stands.
    drawItems(opaque_, viewProj, eye, env, light, false, viewport);
    if (warmUp_ && mainViewDrawing_)
        warmOpaque(scene, viewProj, eye, env, light);
    // Handing the opaque scene over now lets a renderer that draws on the processor's other cores
    // (a software one) start on it while this thread goes on with the rest of the frame.
    glFlush();
    stage("opaque");
    if (camera.clear == Camera::Clear::Sky)
        drawSky(camera, viewProj, eye, env, light);
    if (probeSun)
        stats_.drawCalls += flare_.probe(camera, env, emptyVao_, upsideDown);
    stage("sky");
    drawSkidMarks(scene, viewProj, eye, env, light);
    if (warmUp_ && mainViewDrawing_) {
        if (!scene.behavioursOf<SkidMarks>().empty())
            warmDynamic("skid", true, viewProj, eye, env, light);
        if (!scene.behavioursOf<ParticleEmitter>().empty())
            warmDynamic("particle", false, viewProj, eye, env, light);
    }
    if (!blended_.empty()) {
        // See-through things (a faded obstacle) neither hide what lies behind them nor the smoke.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(blended_, viewProj, eye, env, light, true, viewport);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    stage("blended");
    drawParticles(scene, camera, viewProj, env, light);
    stage("particles");
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::drawMainView(Services& services, Scene& scene, Camera& camera, const Environment& env,
                            glm::ivec2 size, GLuint finalTarget, const glm::vec4& rect) {
    const QualitySettings::Level& q = services.get<Graphics>().quality().current();
    const glm::ivec4 screenRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.z),
                                static_cast<int>(rect.w));
    const glm::mat4 viewProj = camera.viewProjection();
    const glm::mat4 prev = previousViewProj_.contains(&camera) ? previousViewProj_[&camera] : viewProj;
    previousViewProj_[&camera] = viewProj;

    const ScreenEffects::Plan plan = ScreenEffects::plan(q, camera);
    stats_.motionBlurred = plan.motion != nullptr;
    const bool flare =
        q.lensFlare && env.flareStrength > 0.0f && plan.blur == nullptr && progressive_.admit(&flare_, 0);
    // A capture's target has a depth buffer; the window may not (see GlWindow).
    if (plan.direct() && (finalTarget != 0 || windowDepth_)) {
        // Nothing to do between the scene and the screen: draw straight into it. On a software
        // renderer every full-screen pass saved is a few milliseconds.
        mainViewDrawing_ = true;
        renderCamera(services, scene, camera, env, finalTarget, screenRect, flare);
        mainViewDrawing_ = false;
        if (flare) {
            flare_.read(finalTarget != 0);
            glViewport(screenRect.x, screenRect.y, screenRect.z, screenRect.w);
            stats_.drawCalls += flare_.draw(camera, env, size, emptyVao_);
        }
        return;
    }
    // Otherwise through offscreen targets: at the level's resolution, multisampled at the levels
    // that ask for it, then the screen effects, then scaled onto the screen.
    glm::ivec2 px;
    const GLuint sceneTarget = effects_.beginScene(plan, glm::ivec2(screenRect.z, screenRect.w), px);
    mainViewDrawing_ = true;
    renderCamera(services, scene, camera, env, sceneTarget, {0, 0, px.x, px.y}, flare, plan.upsideDown);
    mainViewDrawing_ = false;
    // Held back, the view stays in its target, under the veil: the effects' programs come in
    // a frame of their own.
    if (!progressive_.admit(&effects_, 0))
        return;
    const auto drawn = [&](const glm::mat4& m) { return plan.upsideDown ? ScreenEffects::upsideDown(m) : m; };
    stats_.drawCalls += effects_.apply(plan, camera, drawn(viewProj), drawn(prev), finalTarget, screenRect,
                                       emptyVao_, warmUp_);
    stage("effects");
    stats_.drawCalls += effects_.present(finalTarget, screenRect, emptyVao_);
    stage("upscale");
    if (flare) {
        flare_.read(finalTarget != 0);
        stats_.drawCalls += flare_.draw(camera, env, size, emptyVao_);
    }
    stage("flare");
}

void Renderer::render(Services& services, glm::ivec2 size, GLuint finalTarget) {
    stats_ = {};
    size = glm::max(size, glm::ivec2(1));
    services.get<Graphics>().setScreenSize(size);
    Scene* scene = services.get<SceneManager>().active();

    std::vector<Camera*> cameras;
    if (scene != nullptr) {
        for (Camera* c : scene->behavioursOf<Camera>()) {
            if (c->isActiveAndEnabled())
                cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const bool sceneStarts =
        scene != nullptr && services.get<SceneManager>().loadsCompleted() != preparedLoad_;
    if (sceneStarts)
        prepareScene(services, *scene);
    // The start's first frame is the UI's alone.
    if (!progressive_.drawsView())
        cameras.clear();
    stats_.cameras = static_cast<int>(cameras.size());

    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    // A camera that covers the screen clears it itself; only a screen without one is cleared here.
    const bool covered = std::any_of(cameras.begin(), cameras.end(), [&](const Camera* c) {
        const glm::vec4 r = c->pixelRect();
        return r.z >= size.x * 0.5f && r.w >= size.y * 0.5f;
    });
    if (!covered) {
        glClearColor(kBackground.x, kBackground.y, kBackground.z, kBackground.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const Environment& env =
        scene && Environment::in(*scene) ? *Environment::in(*scene) : defaultEnvironment();
    // The first camera that covers most of the screen is the main view; the rest are corner views
    // (the minimap), each drawn into its own small target first and shown as a disc with a rim over
    // the main view. Drawn first, their work overlaps the main view's on a software renderer, whose
    // finished picture then goes onto the screen with little left to do after it.
    Camera* main = nullptr;
    for (Camera* camera : cameras) {
        const glm::vec4 rect = camera->pixelRect();
        if (main == nullptr && rect.z >= size.x * 0.5f && rect.w >= size.y * 0.5f)
            main = camera;
    }
    for (Camera* camera : cameras) {
        if (camera == main)
            continue;
        auto& small = smallTargets_[camera];
        if (!small)
            small = std::make_unique<RenderTarget>();
        const glm::vec4 rect = camera->pixelRect();
        const glm::ivec2 px = glm::max(glm::ivec2(rect.z, rect.w), glm::ivec2(8));
        // Of the main view's colour format: a software renderer builds a program's draw state per
        // target format, and the map's draws then use the states the main view built behind the
        // loading screen (in a target of its own format, the first coin on the map stopped the
        // race for a build).
        small->ensure(px, RenderTarget::Kind::ScreenColorDepth);
        renderCamera(services, *scene, *camera, env, small->fbo(), {0, 0, px.x, px.y}, false);
    }
    if (main != nullptr)
        drawMainView(services, *scene, *main, env, size, finalTarget, main->pixelRect());
    for (Camera* camera : cameras) {
        if (camera == main)
            continue;
        const glm::vec4 rect = camera->pixelRect();
        glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (GlShader* s = shaders_.get("minimap"); s != nullptr && progressive_.admit(s, 0)) {
            s->use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, smallTargets_[camera]->color());
            s->set("uSource", 0);
            s->set("uRect", glm::vec4(rect.x / size.x, rect.y / size.y, rect.z / size.x, rect.w / size.y));
            s->set("uCircular", camera->circular ? 1.0f : 0.0f);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++stats_.drawCalls;
        }
        glDisable(GL_BLEND);
    }
    // Forget cameras that are gone, so a new one at the same address starts fresh.
    std::erase_if(previousViewProj_, [&](const auto& kv) {
        return std::find(cameras.begin(), cameras.end(), kv.first) == cameras.end();
    });
    std::erase_if(smallTargets_, [&](const auto& kv) {
        return std::find(cameras.begin(), cameras.end(), kv.first) == cameras.end();
    });
    // Meshes nobody holds any more leave the GPU too.
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.first.expired(); });

    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
    glViewport(0, 0, size.x, size.y);
    stage(nullptr);
    stats_.veil = progressive_.veil();
    if (scene != nullptr && ui_) {
        const glm::vec4 veil(glm::vec3(kBackground), stats_.veil);
        stats_.drawCalls += ui_->draw(services.get<ui::UiSystem>(), *scene, size, veil);
    }
    progressive_.endFrame();
    warmUp_ = false;
    stage("ui");
    // While the start's veil is up its frames build the view's programs; the rest wait for it.
    if (!sceneStarts && stats_.veil == 0.0f)
        prepareSome();
    stats_.shaderVariants = static_cast<int>(shaders_.variantCount());
    if (stats_.shaderVariants != compiledVariants_) {
        // New programs were built this frame. The compiler's working memory (its library of
        // built-in functions, several megabytes on some drivers) goes back until the next ones.
        compiledVariants_ = stats_.shaderVariants;
        releaseCompiler();
    }
}

void Renderer::releaseCompiler() {
    glReleaseShaderCompiler();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Image Renderer::capture(Services& services, glm::ivec2 size) {
    capture_.ensure(size, RenderTarget::Kind::ColorDepth);
    render(services, size, capture_.fbo());
    Image image(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, capture_.fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.flipVertically();
    // The window's alpha is meaningless; a screenshot is opaque.
    for (int i = 0; i < size.x * size.y; ++i)
        image.data()[i * 4 + 3] = 255;
    return image;
}

}  // namespace sw::render
