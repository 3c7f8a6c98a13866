/*
 * Finds the sun on the screen, tests whether it is hidden, and adds coloured ghosts over the
 * picture. probe() issues an occlusion query, read() turns its result into sunVisible_, and draw()
 * scales the ghosts by that value, so the three are meant to run in that order. The answer may
 * arrive frames later, and until then draw() works with the previous one. probe() and draw() set
 * GL state directly and do not save what was there before.
 */
#include "engine/render/lens_flare.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_shader.h"
#include "engine/render/shader_library.h"

namespace sw::render {

LensFlare::LensFlare(ShaderLibrary& shaders) : shaders_(shaders) {}

LensFlare::~LensFlare() {
    if (sunQuery_ != 0)
        glDeleteQueries(1, &sunQuery_);
}

std::optional<glm::vec2> LensFlare::sunOnScreen(const Camera& camera, const Environment& env) const {
    // sunDirection is the way the light travels, so it is negated; it must not have zero length.
    const glm::vec3 toSun = -glm::normalize(env.sunDirection);
    const glm::vec3 sunPoint = camera.object().transform().position() + toSun * (camera.farClip * 0.9f);
    const glm::vec4 clip = camera.viewProjection() * glm::vec4(sunPoint, 1.0f);
    // Behind the camera, where dividing by w would mirror the point onto the screen.
    if (clip.w <= 0.0f)
        return std::nullopt;
    const glm::vec2 uv = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
    // A margin of a fifth of the screen on each side still counts as near; probe() itself accepts
    // only 0 … 1.
    if (uv.x < -0.2f || uv.x > 1.2f || uv.y < -0.2f || uv.y > 1.2f)
        return std::nullopt;
    return uv;
}

int LensFlare::probe(const Camera& camera, const Environment& env, GLuint emptyVao, bool upsideDown) {
    const auto uv = sunOnScreen(camera, env);
    GlShader* s = shaders_.get("probe");
    if (!uv || s == nullptr || uv->x < 0.0f || uv->x > 1.0f || uv->y < 0.0f || uv->y > 1.0f) {
        sunVisible_ = 0.0f;
        return 0;
    }
    if (sunQuery_ == 0)
        glGenQueries(1, &sunQuery_);
    s->use();
    // The width is scaled by 9/16 to make the patch square on a 16:9 screen: at 1280×720 both
    // halves are 4.32 pixels.
    const glm::vec2 half = glm::vec2(0.006f * 9.0f / 16.0f, 0.006f);
    const glm::vec2 at(uv->x, upsideDown ? 1.0f - uv->y : uv->y);
    s->set("uRect", glm::vec4(at - half, half * 2.0f));
    // The patch exists only to be counted by the query, so it must leave neither colour nor depth
    // behind.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBeginQuery(GL_ANY_SAMPLES_PASSED, sunQuery_);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    queryPending_ = true;
    return 1;
}

void LensFlare::read(bool wait) {
    if (!queryPending_)
        return;
    GLuint ready = 0;
    if (!wait)
        glGetQueryObjectuiv(sunQuery_, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!wait && ready == 0)
        return;  // the last answer stands until this one is in
    GLuint seen = 0;
    // Asking for the result blocks until the GPU has it, which is why the path without `wait`
    // checks availability first.
    glGetQueryObjectuiv(sunQuery_, GL_QUERY_RESULT, &seen);
    queryPending_ = false;
    // Repeated hits from 0 give 0.35, 0.58, 0.73 and so on; with `wait` the value jumps straight
    // to the target.
    const float target = seen != 0 ? 1.0f : 0.0f;
    // A flare fades over a few frames rather than blinking as a pole passes the sun.
    sunVisible_ = wait ? target : sunVisible_ + (target - sunVisible_) * 0.35f;
}

int LensFlare::draw(const Camera& camera, const Environment& env, glm::ivec2 size, GLuint emptyVao) {
    const auto uv = sunOnScreen(camera, env);
    GlShader* s = shaders_.get("flare");
    // Easing only approaches 0, so a small threshold ends the drawing.
    if (!uv || s == nullptr || sunVisible_ <= 0.01f)
        return 0;
    s->use();
    s->set("uSunUv", *uv);
    s->set("uAspect", static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y)));
    s->set("uStrength", std::clamp(env.flareStrength, 0.0f, 1.0f));
    s->set("uVisible", sunVisible_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    // Ghosts at fixed fractions of the way from the sun through the centre and beyond.
    struct Ghost {
        // `at` is 0 on the sun, 1 at the screen's centre, and larger on the far side.
        float at, size;
        glm::vec3 tint;
    };
    const Ghost ghosts[] = {{0.0f, 0.22f, {1.0f, 0.9f, 0.7f}}, {0.4f, 0.05f, {0.5f, 0.7f, 1.0f}},
                            {0.7f, 0.09f, {0.6f, 1.0f, 0.6f}}, {1.1f, 0.04f, {1.0f, 0.6f, 0.4f}},
                            {1.5f, 0.14f, {0.4f, 0.5f, 1.0f}}, {1.9f, 0.07f, {1.0f, 0.8f, 0.5f}}};
    const glm::vec2 toCentre = glm::vec2(0.5f) - *uv;
    int draws = 0;
    for (const Ghost& g : ghosts) {
        // With the sun at (0.8, 0.5), toCentre is (-0.3, 0) and the last ghost's offset is (-0.57,
        // 0).
        s->set("uOffset", toCentre * g.at);
        s->set("uSize", g.size);
        s->set("uTint", g.tint * (g.at == 0.0f ? 0.6f : 0.25f));
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++draws;
    }
    // Only blending is put back; depth testing and culling are still off on return.
    glDisable(GL_BLEND);
    return draws;
}

}  // namespace sw::render
