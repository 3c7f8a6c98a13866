/*
 * Turns key, mouse and touch events into state that can be queried per frame, and maps keys to and
 * from names. The setters compare each new state with the held one to record presses and releases,
 * while movement adds up in deltas. beginFrame clears both, so it has to run before the frame's
 * events are fed in, or they would be lost.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sw {
namespace {

struct Named {
    std::string_view name;
    Key key;
};

// Both name lookups read this table. Names must be lower case, because keyFromName lowers its
// input before comparing.
constexpr Named kNamed[] = {
    {"up", Key::Up},          {"down", Key::Down},
    {"left", Key::Left},      {"right", Key::Right},
    {"space", Key::Space},    {"return", Key::Return},
    {"escape", Key::Escape},  {"lalt", Key::LeftAlt},
    {"lctrl", Key::LeftCtrl}, {"lshift", Key::LeftShift},
    {"tab", Key::Tab},        {"backspace", Key::Backspace},
};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : kNamed) {
        if (n.name == lower)
            return n.key;
    }
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        // Relies on A to Z being consecutive in Key: "d" gives Key::A + 3, which is Key::D.
        return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (lower[0] - '0'));
    }
    // A lone "f" was already taken as a letter above. "f12" builds n as 1, then 12; "f0" and "f13"
    // fall out of range and give nothing.
    if (lower.size() >= 2 && lower[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < lower.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(lower[i])))
                return std::nullopt;
            n = n * 10 + (lower[i] - '0');
        }
        if (n >= 1 && n <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    // Built once, on the first call, and kept for the life of the program, so the returned views
    // stay valid. key must be below Key::Count, since the lookup is not bounds-checked.
    static const std::array<std::string, static_cast<std::size_t>(Key::Count)> names = [] {
        std::array<std::string, static_cast<std::size_t>(Key::Count)> out{};
        out[0] = "unknown";
        for (const auto& n : kNamed)
            out[static_cast<std::size_t>(n.key)] = std::string(n.name);
        for (int i = 0; i < 26; ++i)
            out[static_cast<std::size_t>(Key::A) + i] = std::string(1, char('a' + i));
        for (int i = 0; i < 10; ++i)
            out[static_cast<std::size_t>(Key::Num0) + i] = std::string(1, char('0' + i));
        for (int i = 0; i < 12; ++i)
            out[static_cast<std::size_t>(Key::F1) + i] = "f" + std::to_string(i + 1);
        return out;
    }();
    return names[static_cast<std::size_t>(key)];
}

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    pointerDelta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
    pointerConsumed_ = false;
    focusLost_ = false;
    // Ended touches must go before the loop below, which would otherwise turn them back into
    // stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = glm::vec2(0.0f);
    }
    // Runs after the removal above, so the mark of a finished touch is dropped and a later touch
    // with the same id starts unconsumed.
    std::erase_if(consumedTouches_, [&](int id) { return touch(id) == nullptr; });
}

void Input::setKey(Key key, bool down) {
    if (key == Key::Unknown || key == Key::Count)
        return;
    const std::size_t i = index(key);
    // Only a change against held_ makes an edge, so a repeated down event adds no second press.
    // Down and up within one frame leave both edges set.
    if (down && !held_[i])
        pressed_[i] = true;
    if (!down && held_[i])
        released_[i] = true;
    held_[i] = down;
}

void Input::setPointer(glm::vec2 position) {
    // Must come before pointer_ is overwritten. Several moves in a frame add up: x from 10 to 13
    // to 18 gives 8.
    pointerDelta_ += position - pointer_;
    pointer_ = position;
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons)
        return;
    const auto i = static_cast<std::size_t>(button);
    if (down && !mouseHeld_[i])
        mousePressed_[i] = true;
    if (!down && mouseHeld_[i])
        mouseReleased_[i] = true;
    mouseHeld_[i] = down;
}

bool Input::mouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseHeld_[static_cast<std::size_t>(button)];
}
bool Input::mouseButtonPressed(int button) const {
    return button >= 0 && button < kMouseButtons && mousePressed_[static_cast<std::size_t>(button)];
}
bool Input::mouseButtonReleased(int button) const {
    return button >= 0 && button < kMouseButtons && mouseReleased_[static_cast<std::size_t>(button)];
}

void Input::touchDown(int id, glm::vec2 position) {
    std::erase_if(touches_, [&](const Touch& t) { return t.id == id; });
    touches_.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::touchMove(int id, glm::vec2 position) {
    for (auto& t : touches_) {
        if (t.id != id)
            continue;
        t.delta += position - t.position;
        t.position = position;
        // A touch that starts and moves within one frame still reports Began, so its start is not
        // missed.
        if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
    }
}

void Input::touchUp(int id, glm::vec2 position) {
    for (auto& t : touches_) {
        if (t.id != id)
            continue;
        t.delta += position - t.position;
        t.position = position;
        t.phase = TouchPhase::Ended;
    }
}

// Points into touches_, so the result must not be kept across touchDown or beginFrame, which
// change the vector.
const Touch* Input::touch(int id) const {
    for (const auto& t : touches_) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

float Input::axis(std::string_view name) const {
    // Pointer axes are in the units a mouse delta gives, scaled down as desktop engines do.
    constexpr float kMouseAxisScale = 0.1f;
    if (name == "Mouse X")
        return pointerDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y")
        return pointerDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel")
        return scroll_ * 0.1f;
    if (name == "Horizontal") {
        float v =
            (key(Key::Right) || key(Key::D) ? 1.0f : 0.0f) - (key(Key::Left) || key(Key::A) ? 1.0f : 0.0f);
        // Keys win over the controller, but Left and Right together cancel to 0 and let the pad
        // steer.
        if (v == 0.0f && pad_.connected)
            v = pad_.steer;
        return v;
    }
    if (name == "Vertical") {
        float v = (key(Key::Up) || key(Key::W) ? 1.0f : 0.0f) - (key(Key::Down) || key(Key::S) ? 1.0f : 0.0f);
        if (v == 0.0f && pad_.connected)
            v = pad_.throttle - pad_.brake;
        return v;
    }
    return 0.0f;
}

bool Input::button(std::string_view name) const {
    if (name == "Fire1")
        return mouseButton(0) || key(Key::LeftCtrl);
    return false;
}

void Input::consumeTouch(int id) {
    if (!touchConsumed(id))
        consumedTouches_.push_back(id);
}

bool Input::touchConsumed(int id) const {
    return std::find(consumedTouches_.begin(), consumedTouches_.end(), id) != consumedTouches_.end();
}

}  // namespace sw
