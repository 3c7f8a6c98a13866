#include "engine/render/screen_effects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/depth_of_field.h"
#include "engine/render/gl_shader.h"
#include "engine/render/motion_blur.h"
#include "engine/render/shader_library.h"

namespace sw::render {
namespace {

int fullscreen(GlShader& shader, GLuint emptyVao) {
    // Screen-space triangles wind counter-clockwise, the world's clockwise: no culling here.
    glDisable(GL_CULL_FACE);
    shader.use();
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return 1;
}

void setMotionUniforms(GlShader& s, const MotionBlur& motion, float amount, const glm::mat4& viewProj,
                       const glm::mat4& previousViewProj) {
    const glm::mat4 inverse = glm::inverse(viewProj);
    s.set("uReprojectRows", glm::transpose(previousViewProj * inverse));
    s.set("uInverseDepthRow", glm::row(inverse, 3));
    s.set("uAmount", std::clamp(amount, 0.0f, 1.0f) * 2.0f);
    s.set("uMaxStreak", motion.maxStreak);
    const float sharp = 1.0f / std::max(motion.sharpDistance, 0.01f);
    const float streaked = 1.0f / std::max(motion.sharpDistance * 2.5f, 0.02f);
    s.set("uSharpRange", glm::vec2(sharp, 1.0f / (sharp - streaked)));
}

// The picture so far and its depth, as an effect's program reads them.
void bindPicture(GlShader& s, GLuint color, GLuint depth) {
    s.use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depth);
    s.set("uDepth", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    s.set("uSource", 0);
}

// Clip-space depth (what the picture's depth holds, -1 … 1) of a distance along the view.
float clipDepth(const Camera& camera, float distance) {
    const float n = camera.nearClip, f = camera.farClip;
    return std::clamp((f + n) / (f - n) - 2.0f * f * n / ((f - n) * std::max(distance, n)), -1.0f, 1.0f);
}

template <typename T>
const T* wanted(const Camera& camera) {
    const T* effect = camera.object().get<T>();
    return effect != nullptr && effect->isActiveAndEnabled() ? effect : nullptr;
}

}  // namespace

ScreenEffects::~ScreenEffects() {
    if (unfiltered_ != 0)
        glDeleteSamplers(1, &unfiltered_);
    if (!bandQueries_.empty())
        glDeleteQueries(static_cast<GLsizei>(bandQueries_.size()), bandQueries_.data());
}

// A layer pass as one draw per band of the layer's rows, each asking whether it drew a pixel: the
// layer then goes over the picture only across the bands it covers (layOver()). The pixels drawn
// are the one draw's.
int ScreenEffects::drawInBands(GlShader& shader, GLuint emptyVao) {
    const glm::ivec2 half = layer_.size();
    const int bands = (half.y + kBandRows - 1) / kBandRows;
    if (bandsAsked_ + bands > static_cast<int>(bandQueries_.size())) {
        const std::size_t had = bandQueries_.size();
        bandQueries_.resize(static_cast<std::size_t>(bandsAsked_ + bands));
        bandOf_.resize(bandQueries_.size());
        glGenQueries(static_cast<GLsizei>(bandQueries_.size() - had), bandQueries_.data() + had);
    }
    glEnable(GL_SCISSOR_TEST);
    for (int b = 0; b < bands; ++b) {
        glScissor(0, b * kBandRows, half.x, kBandRows);
        const auto at = static_cast<std::size_t>(bandsAsked_++);
        bandOf_[at] = b;
        glBeginQuery(GL_ANY_SAMPLES_PASSED, bandQueries_[at]);
        fullscreen(shader, emptyVao);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
    }
    glDisable(GL_SCISSOR_TEST);
    return bands;
}

void ScreenEffects::readUnfiltered(GLuint unit, bool on) {
    if (on && unfiltered_ == 0) {
        glGenSamplers(1, &unfiltered_);
        glSamplerParameteri(unfiltered_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(unfiltered_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(unfiltered_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(unfiltered_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(unit, on ? unfiltered_ : 0);
}

bool ScreenEffects::Plan::direct() const {
    return msaaSamples == 0 && resolutionScale >= 0.999f && dof == nullptr && motion == nullptr &&
           blur == nullptr;
}

ScreenEffects::Plan ScreenEffects::plan(const QualitySettings::Level& level, const Camera& camera) {
    Plan p;
    if (level.postEffects) {
        p.dof = wanted<DepthOfField>(camera);
        if (p.dof != nullptr && p.dof->aperture <= 0.0f)
            p.dof = nullptr;
        p.motion = wanted<MotionBlur>(camera);
        if (p.motion != nullptr && p.motion->blurAmount <= MotionBlur::kVisibleAmount)
            p.motion = nullptr;
    }
    // The pause blur is part of how the game shows it is paused, so every level draws it.
    p.blur = wanted<BlurEffect>(camera);
    p.msaaSamples = level.msaaSamples;
    p.resolutionScale = level.resolutionScale;
    p.upsideDown = p.msaaSamples == 0 && p.resolutionScale >= 0.999f && p.blur == nullptr &&
                   (p.dof != nullptr || p.motion != nullptr);
    return p;
}

GLuint ScreenEffects::beginScene(const Plan& plan, glm::ivec2 viewSize, glm::ivec2& px) {
    px_ = glm::max(glm::ivec2(glm::vec2(viewSize) * plan.resolutionScale), glm::ivec2(16));
    resolutionScale_ = plan.resolutionScale;
    if (plan.msaaSamples > 0) {
        scene_.ensure(px_, RenderTarget::Kind::Multisampled, plan.msaaSamples);
    } else {
        // Blue-first whether this frame copies it onto the screen or not: pausing remakes nothing.
        scene_.ensure(px_, RenderTarget::Kind::ScreenColorDepth);
    }
    px = px_;
    return scene_.fbo();
}

int ScreenEffects::apply(const Plan& plan, const Camera& camera, const glm::mat4& viewProj,
                         const glm::mat4& previousViewProj, GLuint finalTarget, const glm::ivec4& screenRect,
                         GLuint emptyVao, bool warmUp) {
    int draws = 0;
    const glm::ivec2 px = px_;
    source_ = &scene_;
    onScreen_ = false;
    upsideDown_ = plan.upsideDown;
    bandsAsked_ = 0;
    if (plan.msaaSamples > 0) {
        resolved_.ensure(px, RenderTarget::Kind::ColorDepth);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo());
        const GLbitfield what = plan.dof != nullptr || plan.motion != nullptr
                                    ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                    : GL_COLOR_BUFFER_BIT;
        glBlitFramebuffer(0, 0, px.x, px.y, 0, 0, px.x, px.y, what, GL_NEAREST);
        source_ = &resolved_;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Depth of field and motion blur are worked out at half size into one premultiplied layer that
    // is laid over the sharp picture on its way to the screen: a software renderer pays for every
    // pixel a pass shades, and the blurs lose nothing at half size.
    const bool dof = plan.dof != nullptr && layDepthOfField(*plan.dof, camera, emptyVao, draws);
    const bool streaks =
        plan.motion != nullptr && layStreaks(*plan.motion, camera, viewProj, previousViewProj, dof, emptyVao,
                                             draws, plan.motion->blurAmount);
    if (const MotionBlur* still = wanted<MotionBlur>(camera); warmUp && dof && !streaks && still != nullptr) {
        // No streak at all (amount 0): premultiplied zero over the layer, in the real draw state.
        layStreaks(*still, camera, viewProj, previousViewProj, true, emptyVao, draws, 0.0f);
    }
    glDisable(GL_BLEND);
    GlShader* blurShader = plan.blur != nullptr ? shaders_.get("blur") : nullptr;
    // Unscaled, the layer goes over the picture in its own target, which then reaches the screen
    // by a copy (present()); scaled, both are drawn onto the screen in the one pass that scales.
    if ((dof || streaks) && px == glm::ivec2(screenRect.z, screenRect.w)) {
        draws += layOver(emptyVao);
    } else if (dof || streaks) {
        draws += composite(blurShader != nullptr, finalTarget, screenRect, emptyVao);
    }
    if (blurShader != nullptr) {
        // Half size, a few two-way passes: a strong, cheap blur. Its second target is the layer's
        // colour, which has gone into the picture by now and is laid afresh each frame.
        const glm::ivec2 half = halfSize();
        halfA_.ensure(half, RenderTarget::Kind::Color);
        layer_.ensure(half, RenderTarget::Kind::ColorDepth);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // The picture so far: a target of its own, or (composited) the corner of the final one.
        const glm::ivec4 from = source_ != nullptr ? glm::ivec4(0, 0, source_->size())
                                                   : glm::ivec4(screenRect.x, screenRect.y, px);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source_ != nullptr ? source_->fbo() : finalTarget);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, halfA_.fbo());
        glBlitFramebuffer(from.x, from.y, from.x + from.z, from.y + from.w, 0, 0, half.x, half.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        GlShader& s = *blurShader;
        s.use();
        s.set("uSource", 0);
        glActiveTexture(GL_TEXTURE0);
        for (int it = 0; it < std::clamp(plan.blur->iterations, 1, 4); ++it) {
            const float spread = plan.blur->radius * (1.0f + static_cast<float>(it));
            layer_.bind();
            glBindTexture(GL_TEXTURE_2D, halfA_.color());
            s.set("uStep", glm::vec2(spread / static_cast<float>(half.x), 0.0f));
            draws += fullscreen(s, emptyVao);
            halfA_.bind();
            glBindTexture(GL_TEXTURE_2D, layer_.color());
            s.set("uStep", glm::vec2(0.0f, spread / static_cast<float>(half.y)));
            draws += fullscreen(s, emptyVao);
        }
        source_ = &halfA_;
    } else if (warmUp && camera.object().get<BlurEffect>() != nullptr) {
        draws += warmPauseBlur(finalTarget, screenRect, emptyVao);
    }
    return draws;
}

// The pause blur's passes in their real draw states, a pixel each: the scaled copy to half size,
// the blur into both of its targets, and (when a copy onto the screen follows and covers it) the
// half-size picture scaled onto the screen. The half-size target goes again until a pause wants it.
int ScreenEffects::warmPauseBlur(GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao) {
    GlShader* blur = shaders_.get("blur");
    GlShader* blit = shaders_.get("blit");
    if (blur == nullptr || blit == nullptr || source_ == nullptr)
        return 0;
    int draws = 0;
    const glm::ivec2 half = halfSize();
    halfA_.ensure(half, RenderTarget::Kind::Color);
    layer_.ensure(half, RenderTarget::Kind::ColorDepth);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source_->fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, halfA_.fbo());
    glBlitFramebuffer(0, 0, 2, 2, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    blur->use();
    blur->set("uSource", 0);
    blur->set("uStep", glm::vec2(0.0f));
    glActiveTexture(GL_TEXTURE0);
    layer_.bind();
    glBindTexture(GL_TEXTURE_2D, halfA_.color());
    draws += fullscreen(*blur, emptyVao);
    halfA_.bind();
    glBindTexture(GL_TEXTURE_2D, layer_.color());
    draws += fullscreen(*blur, emptyVao);
    if (!onScreen_) {
        glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
        glViewport(screenRect.x, screenRect.y, screenRect.z, screenRect.w);
        glScissor(screenRect.x, screenRect.y, 1, 1);
        glBindTexture(GL_TEXTURE_2D, halfA_.color());
        blit->use();
        blit->set("uSource", 0);
        draws += fullscreen(*blit, emptyVao);
    }
    glDisable(GL_SCISSOR_TEST);
    halfA_.release();
    return draws;
}

// A half-size pixel's centre lies where two of the picture's rows meet, and which one an unfiltered
// read there takes is the rounding's to say: upside down, the depth reads are moved half a row, into
// the row that matches the upright picture's.
glm::vec2 ScreenEffects::depthNudge() const {
    return glm::vec2(0.0f, upsideDown_ ? -0.5f / static_cast<float>(px_.y) : 0.0f);
}

glm::ivec2 ScreenEffects::halfSize() const {
    return glm::max(px_ / 2, glm::ivec2(8));
}

// The blurred picture, as far as each pixel lies out of focus. False, with nothing drawn, when its
// program is missing.
bool ScreenEffects::layDepthOfField(const DepthOfField& dof, const Camera& camera, GLuint emptyVao,
                                    int& draws) {
    GlShader* s = shaders_.get("dof");
    GlShader* depth = shaders_.get("dof", {"DEPTH_ONLY"});
    if (s == nullptr || depth == nullptr)
        return false;
    layer_.ensure(halfSize(), RenderTarget::Kind::ColorDepth);
    layer_.bind();
    const float focus = dof.focalLength;
    const float most = dof.maxBlur * resolutionScale_;
    const glm::vec4 coc(focus, dof.focalSize * 0.5f, dof.aperture / std::max(focus, 0.1f) * most, most);
    const glm::vec2 nearFar(camera.nearClip, camera.farClip);
    // The layer shows from half a pixel of blur on: nearer than `sharpFrom` and farther than
    // `sharpTo` (in metres; a little inside, so the depth test never leaves a blurred pixel out).
    const float reach = coc.y + 0.5f / std::max(coc.z, 1e-6f);
    const float sharpFrom = (focus - reach) * 1.02f + 0.1f;
    const float sharpTo = (focus + reach) * 0.98f - 0.1f;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    bindPicture(*depth, source_->color(), source_->depth());
    depth->set("uDepthNudge", depthNudge());
    draws += fullscreen(*depth, emptyVao);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    bindPicture(*s, source_->color(), source_->depth());
    s->set("uNearFar", nearFar);
    s->set("uCoc", coc);
    s->set("uTexel", 1.0f / glm::vec2(px_));
    s->set("uDepthNudge", depthNudge());
    // Behind the sharp range (the sky too, on the far plane), and in front of it when it begins
    // beyond the near plane.
    if (sharpTo < nearFar.y) {
        glDepthFunc(GL_LESS);
        s->set("uDepthAt", clipDepth(camera, sharpTo));
        draws += drawInBands(*s, emptyVao);
    }
    if (sharpFrom > nearFar.x) {
        glDepthFunc(GL_GREATER);
        s->set("uDepthAt", clipDepth(camera, sharpFrom));
        draws += drawInBands(*s, emptyVao);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    return true;
}

// The streaks: the car and what stands still stay clear. Over the depth of field's layer when
// `over`, else the layer's first. False, with nothing drawn, when the program is missing.
bool ScreenEffects::layStreaks(const MotionBlur& motion, const Camera& camera, const glm::mat4& viewProj,
                               const glm::mat4& previousViewProj, bool over, GLuint emptyVao, int& draws,
                               float amount) {
    GlShader* s = shaders_.get("motionblur");
    if (s == nullptr)
        return false;
    const glm::ivec2 half = halfSize();
    layer_.ensure(half, RenderTarget::Kind::ColorDepth);
    layer_.bind();
    bindPicture(*s, source_->color(), source_->depth());
    s->set("uToSource", static_cast<float>(px_.x) / static_cast<float>(half.x));
    // The streaks' grain follows the screen's rows, whichever way up the picture is drawn.
    s->set("uScreenRows", upsideDown_ ? glm::vec2(-1.0f, static_cast<float>(half.y)) : glm::vec2(1.0f, 0.0f));
    s->set("uDepthNudge", depthNudge());
    setMotionUniforms(*s, motion, amount, viewProj, previousViewProj);
    s->set("uDepthAt", 1.0f);
    if (over) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Nearer than `sharpDistance` nothing streaks, and the depth of field left the layer's
        // depth behind: drawn at that distance (a little inside it), the depth test leaves the
        // clear pixels out, as a software renderer would shade them all for nothing.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LESS);
        s->set("uDepthAt", clipDepth(camera, motion.sharpDistance * 0.98f - 0.1f));
    }
    readUnfiltered(0, true);
    draws += drawInBands(*s, emptyVao);
    readUnfiltered(0, false);
    if (over) {
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_DEPTH_TEST);
    }
    return true;
}

// The sharp picture with the layer over it: onto the screen, scaled up on the way, or (under the
// pause blur) unscaled into the corner of the final target, which the blur reads and then covers.
// The final target serves so that the pause needs no full-size target of its own.
int ScreenEffects::composite(bool underBlur, GLuint finalTarget, const glm::ivec4& screenRect,
                             GLuint emptyVao) {
    const bool scaled = !underBlur && glm::ivec2(screenRect.z, screenRect.w) != px_;
    GlShader* s = shaders_.get("blit", compositeDefines());
    if (s == nullptr)
        return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
    if (underBlur) {
        glViewport(screenRect.x, screenRect.y, px_.x, px_.y);
    } else {
        glViewport(screenRect.x, screenRect.y, screenRect.z, screenRect.w);
    }
    s->use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer_.color());
    s->set("uLayer", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source_->color());
    s->set("uSource", 0);
    // Texel for texel, unfiltered; the depth of field's taps filter the same picture.
    readUnfiltered(0, !scaled);
    const int draws = fullscreen(*s, emptyVao);
    readUnfiltered(0, false);
    onScreen_ = !underBlur;
    source_ = nullptr;
    return draws;
}

// The layer over the sharp picture in the picture's own target (premultiplied "over", blended by
// the host): with the copy onto the screen that follows, one pass that reads a texture per pixel
// fewer than drawing the two onto the screen.
int ScreenEffects::layOver(GLuint emptyVao) {
    GlShader* s = shaders_.get("blit", {"OVER"});
    if (s == nullptr)
        return 0;
    // Only across the bands of rows the layer's passes drew in; a filtered read reaches half a
    // layer row past a band's edge, so two of the picture's rows more on each side.
    int low = INT_MAX, high = -1;
    for (int i = 0; i < bandsAsked_; ++i) {
        GLuint drew = 0;
        glGetQueryObjectuiv(bandQueries_[static_cast<std::size_t>(i)], GL_QUERY_RESULT, &drew);
        if (drew != 0) {
            low = std::min(low, bandOf_[static_cast<std::size_t>(i)]);
            high = std::max(high, bandOf_[static_cast<std::size_t>(i)]);
        }
    }
    if (high < 0)
        return 0;  // nothing out of focus nor streaked: the picture stands
    const int layerRows = layer_.size().y;
    const auto row = [&](int layerRow) {
        return static_cast<int>(std::floor(static_cast<float>(layerRow) * static_cast<float>(px_.y) /
                                           static_cast<float>(layerRows)));
    };
    const int from = std::max(row(low * kBandRows) - 2, 0);
    const int to = std::min(row(std::min((high + 1) * kBandRows, layerRows)) + 3, px_.y);
    source_->bind();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, from, px_.x, to - from);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    s->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.color());
    s->set("uSource", 0);
    const int draws = fullscreen(*s, emptyVao);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return draws;
}

std::vector<std::string> ScreenEffects::compositeDefines() {
    return {"LAYER"};
}

void ScreenEffects::wantedPrograms(const QualitySettings::Level& level, const SceneObject& camera,
                                   std::vector<ShaderLibrary::Variant>& out) {
    const bool pauseBlur = camera.get<BlurEffect>() != nullptr;
    if (pauseBlur)
        out.push_back({"blur", {}});
    if (!level.postEffects)
        return;
    const bool dof = camera.get<DepthOfField>() != nullptr;
    const bool motion = camera.get<MotionBlur>() != nullptr;
    if (dof) {
        out.push_back({"dof", {}});
        out.push_back({"dof", {"DEPTH_ONLY"}});
    }
    if (motion)
        out.push_back({"motionblur", {}});
    if (!dof && !motion)
        return;
    // Scaled, the layer goes onto the screen (or under the pause blur into the final target's
    // corner) with the picture; unscaled, over the picture in its own target.
    if (level.resolutionScale < 0.999f) {
        out.push_back({"blit", compositeDefines()});
    } else {
        out.push_back({"blit", {"OVER"}});
    }
}

glm::mat4 ScreenEffects::upsideDown(const glm::mat4& viewProj) {
    glm::mat4 flip(1.0f);
    flip[1][1] = -1.0f;
    return flip * viewProj;
}

int ScreenEffects::present(GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
    glViewport(screenRect.x, screenRect.y, screenRect.z, screenRect.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (onScreen_ || source_ == nullptr)
        return 0;
    if (source_->size() == glm::ivec2(screenRect.z, screenRect.w)) {
        // Row for row: where the picture's layout is the window's, a copy of memory.
        const glm::ivec2 size = source_->size();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source_->fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalTarget);
        glBlitFramebuffer(0, upsideDown_ ? size.y : 0, size.x, upsideDown_ ? 0 : size.y, screenRect.x,
                          screenRect.y, screenRect.x + screenRect.z, screenRect.y + screenRect.w,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
        source_ = nullptr;
        return 0;
    }
    GlShader* s = shaders_.get("blit");
    if (s == nullptr)
        return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source_->color());
    s->use();
    s->set("uSource", 0);
    return fullscreen(*s, emptyVao);
}

}  // namespace sw::render
