#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sw {

enum class Key : std::uint8_t {
    Unknown,
    Up,
    Down,
    Left,
    Right,
    Space,
    Return,
    Escape,
    LeftAlt,
    LeftCtrl,
    LeftShift,
    Tab,
    Backspace,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "up", "space", "lalt", "a", "7", "f3" → the key; unknown names give nothing.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};  ///< pixels, origin bottom-left
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// What the player is doing this frame, filled by the platform backend (or a script) at the frame's
// start. Edges (pressed, released, began, ended) last exactly one frame. The UI looks first and
// marks what it used, so the game does not drive with a finger that pressed a button.
class Input {
  public:
    static constexpr int kMouseButtons = 3;

    void beginFrame();  ///< clears the previous frame's edges and deltas

    void setKey(Key key, bool down);
    [[nodiscard]] bool key(Key key) const { return held_[index(key)]; }
    [[nodiscard]] bool keyPressed(Key key) const { return pressed_[index(key)]; }
    [[nodiscard]] bool keyReleased(Key key) const { return released_[index(key)]; }

    void setPointer(glm::vec2 position);
    void setMouseButton(int button, bool down);
    void addScroll(float dy) { scroll_ += dy; }
    [[nodiscard]] glm::vec2 pointer() const { return pointer_; }
    [[nodiscard]] glm::vec2 pointerDelta() const { return pointerDelta_; }
    [[nodiscard]] bool mouseButton(int button) const;
    [[nodiscard]] bool mouseButtonPressed(int button) const;
    [[nodiscard]] bool mouseButtonReleased(int button) const;
    [[nodiscard]] float scroll() const { return scroll_; }

    void touchDown(int id, glm::vec2 position);
    void touchMove(int id, glm::vec2 position);
    void touchUp(int id, glm::vec2 position);
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] const Touch* touch(int id) const;

    /// Device acceleration in g; x is the tilt used for steering.
    void setAcceleration(const glm::vec3& g) { acceleration_ = g; }
    [[nodiscard]] glm::vec3 acceleration() const { return acceleration_; }

    /// Named axes and buttons the game reads: "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Fire1",
    /// "Horizontal", "Vertical".
    [[nodiscard]] float axis(std::string_view name) const;
    [[nodiscard]] bool button(std::string_view name) const;

    /// Game controller axes (−1 … 1) and buttons, by role.
    struct Pad {
        bool connected = false;
        float steer = 0.0f, throttle = 0.0f, brake = 0.0f;
        bool handbrake = false, nitro = false, pause = false;
    };
    void setPad(const Pad& pad) { pad_ = pad; }
    [[nodiscard]] const Pad& pad() const { return pad_; }

    /// The window lost the keyboard focus this frame (the player switched away): a race pauses.
    void notifyFocusLost() { focusLost_ = true; }
    [[nodiscard]] bool focusLost() const { return focusLost_; }

    /// The UI marks a touch (or the mouse) it took, so the game leaves it alone.
    void consumeTouch(int id);
    [[nodiscard]] bool touchConsumed(int id) const;
    void consumePointer() { pointerConsumed_ = true; }
    [[nodiscard]] bool pointerConsumed() const { return pointerConsumed_; }

  private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    glm::vec2 pointer_{0.0f}, pointerDelta_{0.0f};
    std::array<bool, kMouseButtons> mouseHeld_{}, mousePressed_{}, mouseReleased_{};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    std::vector<int> consumedTouches_;
    bool pointerConsumed_ = false;
    bool focusLost_ = false;
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
    Pad pad_;
};

}  // namespace sw
