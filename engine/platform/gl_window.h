#pragma once

#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace sw {

// An SDL window with an OpenGL 3.3 core context (or OpenGL ES 3.0), current on this thread.
// Offscreen, it uses SDL's window-less driver: nothing is shown and no display is needed.
class GlWindow {
  public:
    struct Options {
        int width = 1280;  ///< pixels
        int height = 720;  ///< pixels
        bool fullscreen = false;
        bool offscreen = false;  ///< no display needed; nothing shown
        bool es = false;         ///< an OpenGL ES 3.0 context instead of desktop 3.3 core
        bool vsync = true;
        std::string title = "Sideways";
    };

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// False with SDL's own reason when no window or context could be made. A desktop without a
    /// display reports that, rather than quietly drawing offscreen.
    bool open(const Options& options, std::string& problem);
    void close();
    [[nodiscard]] bool isOpen() const { return window_ != nullptr; }

    [[nodiscard]] SDL_Window* window() const { return window_; }
    /// The drawable's size in pixels (larger than the window's on high-density screens).
    [[nodiscard]] glm::ivec2 drawableSize() const;
    /// Window coordinates to drawable pixels.
    [[nodiscard]] glm::vec2 pixelScale() const;
    /// Shows the frame drawn.
    void swap();
    /// Frames shown so far.
    [[nodiscard]] long long framesShown() const { return framesShown_; }
    /// Makes this window's context the current one (several may exist in one process).
    void makeCurrent();
    [[nodiscard]] bool es() const { return es_; }
    [[nodiscard]] bool offscreen() const { return offscreen_; }
    /// Swaps wait for the display's refresh (false under Xvfb, or when not asked for).
    [[nodiscard]] bool vsync() const { return vsync_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool forcedOffscreen_ = false;
    long long framesShown_ = 0;
};

}  // namespace sw
