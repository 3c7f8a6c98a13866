/*
 * Runs the game in an SDL window: measures each frame, turns SDL's events, controller and
 * accelerometer into the game's input, then draws, shows and paces the picture. open() has to
 * succeed first, as it sets the graphics, audio and renderer pointers that the frames use.
 * beginFrame() comes before render(): it stamps frameStart_, from which render() works out the
 * frame cap, and last_, which render() moves on after a frame spent loading.
 */
#include "engine/platform/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"

namespace sw {
namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by their offset, so Key has to list each of these runs
// in SDL's order without gaps: SDL_SCANCODE_C is 2 past A and becomes Key::A + 2. Scancodes stand
// for places on the keyboard, whatever letter the layout prints there.
Key keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    // SDL numbers 0 after 9, so it falls outside the run that begins at 1.
    if (s == SDL_SCANCODE_0)
        return Key::Num0;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back key does what Escape does on a desktop
            return Key::Escape;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        default:
            return Key::Unknown;
    }
}

// SDL's sticks go from −32768 to 32767, so the far negative end divides to just under −1 and needs
// the clamp. What is outside the dead zone is not rescaled: a raw 3000 (0.09) gives 0, while 16384
// gives 0.5.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    return std::abs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // a small dead zone for worn sticks
}

}  // namespace

SdlBackend::~SdlBackend() {
    closeSound();
    // GL deletes objects in whichever context is current, and that may be another window's by now.
    window_.makeCurrent();
    if (controller_ != nullptr)
        SDL_GameControllerClose(controller_);
    if (accelerometer_ != nullptr)
        SDL_SensorClose(accelerometer_);
    renderer_.reset();  // its GL objects go before the context
    window_.close();
}

// The destructor calls this again; with the device already gone it does nothing.
void SdlBackend::closeSound() {
    device_.reset();
}

// Only a missing window or renderer makes this fail. Controllers, the accelerometer and sound are
// optional, and the result stays true without them.
bool SdlBackend::open(Services& services, std::string& problem) {
    graphics_ = &services.get<render::Graphics>();
    audio_ = &services.get<audio::Audio>();
    // Touches stay touches and the mouse stays the mouse: the UI handles both, and SDL's own
    // translation one into the other would press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Has to be set before the joysticks are started below, or a phone's accelerometer may be
    // listed as one of them.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // A phone's back key comes to the game as a key (the menus go back, a race pauses) instead of
    // closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!window_.open(options_.window, problem))
        return false;
    renderer_ = std::make_unique<render::Renderer>(window_.es());
    // After a failure here the window and renderer stay until the destructor releases them.
    if (!renderer_->init(problem))
        return false;
    renderer_->setProgressiveStart(options_.progressiveStart);
    graphics_->setScreenSize(window_.drawableSize());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            openController(i);
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer_ = SDL_SensorOpen(i);
                break;
            }
        }
    }
    if (options_.sound) {
        std::string soundProblem;
        device_ = std::make_unique<audio::AudioDevice>(audio_->mixer());
        if (!device_->open(soundProblem))
            log::warning(soundProblem + "; the game runs silent");
    }
    return true;
}

// Holds one controller at a time, the first that opens. SDL also announces those already plugged
// in at the start, and these repeats end at the first test. A failed open leaves the pointer null,
// so a later device can still take the place.
void SdlBackend::openController(int index) {
    if (controller_ != nullptr || !SDL_IsGameController(index))
        return;
    controller_ = SDL_GameControllerOpen(index);
}

// In a 1280×720 window with a 2560×1440 drawable the scale is 2, so (100, 50) becomes (200, 1440 −
// 100) = (200, 1340).
glm::vec2 SdlBackend::toPixels(float x, float y) const {
    // SDL counts from the top-left in window units; the game from the bottom-left in pixels.
    const glm::vec2 scale = window_.pixelScale();
    const glm::ivec2 size = window_.drawableSize();
    return {x * scale.x, static_cast<float>(size.y) - y * scale.y};
}

void SdlBackend::handleKey(Input& input, int scancode, bool down) {
    const Key key = keyOf(static_cast<SDL_Scancode>(scancode));
    if (key != Key::Unknown)
        input.setKey(key, down);
}

// Returns the frame's length in seconds, counted from last_; the first call has nothing to count
// from and takes 1/60. A long stall comes out as one long frame, as nothing here caps it.
float SdlBackend::beginFrame(Input& input, bool& quit) {
    const auto now = std::chrono::steady_clock::now();
    frameStart_ = now;
    float dt = started_ ? std::chrono::duration<float>(now - last_).count() : 1.0f / 60.0f;
    last_ = now;
    started_ = true;
    // Replaces the measured length for the adverts, the key tilt and the caller alike.
    if (options_.fixedFrameTime > 0.0f)
        dt = options_.fixedFrameTime;
    // Before the events, so a reward's callback runs ahead of this frame's input.
    adverts_.advance(dt);

    const glm::ivec2 size = window_.drawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.notifyFocusLost();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                input.notifyFocusLost();
                break;
            case SDL_KEYDOWN:
                // The system repeats a key that is held; only the first press is passed on.
                if (e.key.repeat == 0)
                    handleKey(input, e.key.keysym.scancode, true);
                break;
            case SDL_KEYUP:
                handleKey(input, e.key.keysym.scancode, false);
                break;
            case SDL_MOUSEMOTION:
                // SDL marks mouse events it made from a touch with this id; the finger events
                // below already carry that touch.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.setPointer(
                        toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                // Moved first, so that the press lands where it happened even if no motion event
                // came before it.
                input.setPointer(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                              : e.button.button == SDL_BUTTON_RIGHT  ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
                // Side buttons got −1 above and are ignored.
                if (b >= 0)
                    input.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                input.addScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come normalised to the window.
                const glm::vec2 p(e.tfinger.x * static_cast<float>(size.x),
                                  (1.0f - e.tfinger.y) * static_cast<float>(size.y));
                // SDL's finger id has 64 bits; the mask keeps the low 31, which fit an int and are
                // never negative. A finger's down, move and up share an id, so they still match
                // afterwards.
                const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                if (e.type == SDL_FINGERDOWN) {
                    input.touchDown(id, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    input.touchMove(id, p);
                } else {
                    input.touchUp(id, p);
                }
                break;
            }
            // Here `which` is a device index, as openController() expects; in the removal event
            // below it is an instance id, hence the lookup there.
            case SDL_CONTROLLERDEVICEADDED:
                openController(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller_ != nullptr &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                }
                break;
            default:
                break;
        }
    }

    // Built anew and sent every frame, even with no controller, so that buttons held on one just
    // unplugged do not linger.
    Input::Pad pad;
    if (controller_ != nullptr) {
        pad.connected = true;
        pad.steer = axis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
        pad.throttle = axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        pad.brake = axis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        pad.handbrake = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0;
        pad.nitro = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0;
        pad.pause = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_START) != 0;
    }
    input.setPad(pad);

    if (accelerometer_ != nullptr) {
        float v[3] = {0, 0, 0};
        // A failed read leaves the last acceleration in place. SDL gives m/s², and the division
        // turns it into multiples of g.
        if (SDL_SensorGetData(accelerometer_, v, 3) == 0) {
            input.setAcceleration(glm::vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY);
        }
    } else {
        // The desktop's stand-in for tilting the phone: Q left, E right, easing like a hand would.
        const float want = (input.key(Key::Q) ? -kKeyTilt : 0.0f) + (input.key(Key::E) ? kKeyTilt : 0.0f);
        // Still true in the frame where the tilt gets back to 0, so that this 0 is written too;
        // after that the acceleration is left alone.
        const bool wasTilting = keyTilt_ != 0.0f || want != 0.0f;
        // Covers a share of the remaining way, about 13% at 60 frames a second. From 0.125 s
        // upwards the share is held at 1, or a long frame would overshoot.
        keyTilt_ += (want - keyTilt_) * std::min(1.0f, dt * 8.0f);
        // Easing only comes ever closer; without this snap the tilt would linger near 0 long after
        // the keys are let go.
        if (std::abs(keyTilt_ - want) < 0.001f)
            keyTilt_ = want;
        if (wasTilting) {
            glm::vec3 a = input.acceleration();
            a.x = keyTilt_;
            input.setAcceleration(a);
        }
    }
    // Asked for again, as an event in the loop may have resized the window.
    if (graphics_ != nullptr)
        graphics_->setScreenSize(window_.drawableSize());
    return dt;
}

void SdlBackend::render(Services& services) {
    window_.makeCurrent();
    renderer_->render(services, window_.drawableSize(), 0);
    audio_->syncMixer();
    // A new scene's first frame builds its programs, and a software renderer compiles each for
    // its draw state at the first draw: that frame is part of loading it. It stays behind the
    // picture already on screen (the loading screen), so the first frame the player sees of the
    // scene waits for no compiler; nor does the game's clock see it, so the countdown that starts
    // on it is not cut short.
    if (renderer_->stats().loadedPrograms) {
        // The next beginFrame() counts from here: after a frame that spent 2 s loading, those 2 s
        // are missing from its length.
        last_ = std::chrono::steady_clock::now();
    } else {
        window_.swap();
        // Once only, after the first picture is on screen, so that preparing sounds cannot hold it
        // up.
        if (!soundsStarted_ && options_.sound) {
            soundsStarted_ = true;
            audio_->sounds().prepareInBackground(options_.soundsAhead);
        }
    }
    // With vsync the swap already waits. Otherwise the time is counted from the frame's start, so
    // its own work is included: a cap of 60 gives 16666 µs, and after 10 ms of work about 6.7 ms
    // are slept. A frame already late does not wait.
    if (options_.frameCap > 0 && !window_.vsync()) {
        const auto due = frameStart_ + std::chrono::microseconds(1000000 / options_.frameCap);
        if (std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_until(due);
    }
}

// Draws the picture afresh at the window's pixel size. `problem` is written only when the image
// comes back empty.
render::Image SdlBackend::capture(Services& services, std::string& problem) {
    window_.makeCurrent();
    render::Image image = renderer_->capture(services, window_.drawableSize());
    if (image.empty())
        problem = "the renderer gave no picture";
    return image;
}

}  // namespace sw
