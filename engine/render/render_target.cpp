/*
 * Builds and owns the OpenGL objects behind one offscreen target. A caller asks for a size and
 * kind with ensure, which keeps the existing objects when nothing changed and otherwise releases
 * them and builds new ones, then calls bind before drawing. The kind decides whether the
 * attachments are renderbuffers or textures, and release relies on that record to delete them
 * properly. Every call, destruction included, needs the owning GL context to be current.
 */
#include "engine/render/render_target.h"

#include <glm/common.hpp>

#include "engine/core/log.h"

namespace sw::render {
namespace {

// Leaves the new texture bound on the active unit, which ensure relies on to set further
// parameters. Only mip level 0 is allocated, so the filter must be one without mipmaps or the
// texture would be incomplete.
GLuint makeTexture(GLenum internal, GLenum format, GLenum type, glm::ivec2 size, GLenum filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), size.x, size.y, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Blue-first colour: desktop GL takes it for an unsized internal format, ES through its extension.
GLuint makeScreenColor(glm::ivec2 size) {
    if (epoxy_is_desktop_gl())
        return makeTexture(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, size, GL_LINEAR);
    if (epoxy_has_gl_extension("GL_EXT_texture_format_BGRA8888"))
        return makeTexture(GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, size, GL_LINEAR);
    return makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, GL_LINEAR);
}

}  // namespace

RenderTarget::~RenderTarget() {
    release();
}

// Zeroing the names makes a second call harmless and forces the next ensure to rebuild.
void RenderTarget::release() {
    if (fbo_ != 0)
        glDeleteFramebuffers(1, &fbo_);
    if (renderbuffers_) {
        if (color_ != 0)
            glDeleteRenderbuffers(1, &color_);
        if (depth_ != 0)
            glDeleteRenderbuffers(1, &depth_);
    } else {
        if (color_ != 0)
            glDeleteTextures(1, &color_);
        if (depth_ != 0)
            glDeleteTextures(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

// A rebuild ends with framebuffer 0 bound, while an unchanged request leaves the bindings alone,
// so callers must bind the target afterwards in either case.
void RenderTarget::ensure(glm::ivec2 size, Kind kind, int samples) {
    // Clamped before the comparison: a repeated 0×0 request becomes 1×1, matches the stored size
    // and rebuilds nothing.
    size = glm::max(size, glm::ivec2(1));
    if (fbo_ != 0 && size == size_ && kind == kind_ && samples == samples_)
        return;
    // Must come before renderbuffers_ is overwritten below, since the old names are deleted
    // according to the old kind.
    release();
    size_ = size;
    kind_ = kind;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderbuffers_ = kind == Kind::Multisampled;
    if (renderbuffers_) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    } else {
        if (kind == Kind::ScreenColorDepth) {
            color_ = makeScreenColor(size);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        } else if (kind != Kind::ShadowDepth) {
            color_ = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        }
        if (kind == Kind::ColorDepth || kind == Kind::ScreenColorDepth || kind == Kind::ShadowDepth) {
            // 16 bits hold the sun's depth range well enough and halve the map's memory and clearing.
            depth_ = kind == Kind::ShadowDepth ? makeTexture(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT,
                                                             GL_UNSIGNED_SHORT, size, GL_LINEAR)
                                               : makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT,
                                                             GL_UNSIGNED_INT, size, GL_NEAREST);
            // With comparison on, a look-up yields 1 where the reference depth is at most the
            // stored one. Linear filtering blends those results, so a point midway between two
            // passing and two failing texels gets 0.5.
            if (kind == Kind::ShadowDepth) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            }
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        }
        // There is no colour attachment, so drawing and reading colour are switched off; this is
        // stored in the framebuffer object and needs setting only once.
        if (kind == Kind::ShadowDepth) {
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
    }
    if (kind == Kind::ScreenColorDepth &&
        glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A driver that cannot draw into blue-first colour gets the usual kind.
        glDeleteTextures(1, &color_);
        // The depth texture stays attached; only the colour is replaced, and the check below
        // judges the new pair.
        color_ = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, size, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    // A failure is only logged. fbo_ stays set, so valid() still returns true and an identical
    // request returns early without logging again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("an offscreen target of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace sw::render
