#include "engine/platform/gl_window.h"

#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace sw {

GlWindow::~GlWindow() {
    close();
}

bool GlWindow::open(const Options& o, std::string& problem) {
    close();
    if (o.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        forcedOffscreen_ = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (offscreen_ && !o.offscreen) {
        // SDL falls back to drawing offscreen when there is no display; a player would see nothing.
        problem = "no display (SDL chose its \"" + std::string(driver) + "\" video driver)";
        close();
        return false;
    }
    es_ = o.es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: a race's view is drawn into a target of its own (with its depth) for the
    // screen effects, so a window's depth, once the menu had drawn into it, sat resident and unused
    // through every race (3.6 MB at 1280×720 on a software renderer).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (window_ == nullptr) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        problem = std::string("cannot create an OpenGL ") + (es_ ? "ES 3.0" : "3.3 core") +
                  " context: " + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Under Xvfb this fails (no vsync there); frames then simply run free.
    vsync_ = SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) == 0 && o.vsync;
    return true;
}

void GlWindow::close() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    // A forced offscreen driver must not stick to windows opened later in the same process.
    if (forcedOffscreen_)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    forcedOffscreen_ = false;
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    if (window_ != nullptr)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 GlWindow::pixelScale() const {
    int w = 0, h = 0;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 d = drawableSize();
    return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.0f,
            h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.0f};
}

void GlWindow::makeCurrent() {
    if (window_ != nullptr && context_ != nullptr)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlWindow::swap() {
    ++framesShown_;
    if (offscreen_) {
        glFinish();  // nothing to show; finishing keeps frame timing honest
    } else {
        SDL_GL_SwapWindow(window_);
    }
}

}  // namespace sw
