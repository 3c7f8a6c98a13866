#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace sw {

// A timed routine: a C++20 coroutine that waits for scaled seconds or for the next frame. It is
// owned by the behaviour that started it and ends with it. A routine is move-only; destroying it
// destroys the coroutine frame wherever it stands.
class Routine {
  public:
    enum class Wait { None, Seconds, NextFrame };

    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] promise_type& promise() const { return handle_.promise(); }
    void resume() {
        handle_.promise().wait = Wait::None;
        handle_.resume();
    }

  private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await WaitSeconds{1.5f}`: resume once that much scaled time has passed.
struct WaitSeconds {
    float seconds;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame{}`: resume in the next frame.
struct NextFrame {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
    void await_resume() const noexcept {}
};

}  // namespace sw
