#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio_device.h"
#include "engine/core/backend.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/placeholder_adverts.h"
#include "engine/platform/sdl_link_opener.h"
#include "engine/render/frame_source.h"
#include "engine/render/renderer.h"

struct _SDL_GameController;
struct _SDL_Sensor;

namespace sw {

namespace audio {
class Audio;
}
namespace render {
class Graphics;
}

// The desktop (and phone) platform: an SDL window with the renderer, the event pump feeding the
// input, and the sound device. Reads the wall clock for the frame time.
//
// Input: touches as touches; the mouse as the pointer and its buttons (the UI presses controls
// with it as with a finger); keys; the first game controller (left stick steers, right trigger
// throttle, left trigger brake, A handbrake, B nitro, Start pause); the accelerometer where the
// device has one. On a desktop without one, Q and E tilt the device left and right.
class SdlBackend : public Backend, public render::FrameSource {
  public:
    struct Options {
        GlWindow::Options window;
        bool sound = true;
        /// When set, every frame reports this length instead of the wall clock's (benchmarks and
        /// windowed scripts stay repeatable).
        float fixedFrameTime = 0.0f;
        /// Frames a second at most when the display does not pace the swaps (0: as fast as it
        /// goes, for benchmarks); spares the processor a menu drawn hundreds of times a second.
        int frameCap = 60;
        /// Sounds synthesised on workers once the first frame is on screen (with every sound handed
        /// out by then): the long loops, so that the mixer finds them made. Not sooner: on a
        /// phone's few cores they would compete with opening the window and the first frame.
        std::vector<std::string> soundsAhead;
        /// The first scene shows its UI at once and its 3D view as its programs come in (see
        /// render::ProgressiveStart): for a player's start; runs that must repeat (scripts,
        /// screenshots, the render benchmark) draw everything from the first frame.
        bool progressiveStart = false;
    };

    explicit SdlBackend(Options options) : options_(std::move(options)) {}
    ~SdlBackend() override;

    /// Opens the window, the renderer and the sound for that engine; false with a reason.
    bool open(Services& services, std::string& problem);

    /// Stops the sound device. The device's thread reads the engine's mixer, so this must happen
    /// before that engine goes; the destructor does it too, for a backend that outlives none.
    void closeSound();

    float beginFrame(Input& input, bool& quit) override;
    void render(Services& services) override;
    [[nodiscard]] bool headless() const override { return false; }
    [[nodiscard]] Adverts* adverts() override { return &adverts_; }
    [[nodiscard]] LinkOpener* linkOpener() override { return &links_; }

    render::Image capture(Services& services, std::string& problem) override;

    [[nodiscard]] render::Renderer& renderer() { return *renderer_; }
    [[nodiscard]] GlWindow& window() { return window_; }
    [[nodiscard]] bool soundOpen() const { return device_ && device_->isOpen(); }

    /// Tilt the Q and E keys give, in g along x.
    static constexpr float kKeyTilt = 0.6f;

  private:
    void handleKey(Input& input, int scancode, bool down);
    glm::vec2 toPixels(float x, float y) const;
    void openController(int index);

    Options options_;
    render::Graphics* graphics_ = nullptr;
    audio::Audio* audio_ = nullptr;
    GlWindow window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<audio::AudioDevice> device_;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;
    float keyTilt_ = 0.0f;
    PlaceholderAdverts adverts_;
    SdlLinkOpener links_;
    std::chrono::steady_clock::time_point last_{};
    std::chrono::steady_clock::time_point frameStart_{};
    bool started_ = false;
    bool soundsStarted_ = false;
};

}  // namespace sw
