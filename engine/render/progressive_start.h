#pragma once

#include <chrono>
#include <set>
#include <utility>

namespace sw::render {

// The run's first scene, drawn a piece at a time so that the first picture comes soon. On a
// software renderer a program's first draw in each draw state compiles it: about ten
// milliseconds with the driver's cache warm, up to a few hundred with it empty, a dozen programs
// for the menu's showroom. So the first frame shows the UI alone over the background; from the
// next one the 3D view is drawn behind a veil of that background, each frame letting in new
// programs (each in one draw state) for a while; once a frame holds nothing back the veil lifts
// over a few frames. The player can use the menu from the first frame.
class ProgressiveStart {
  public:
    struct Settings {
        int fadeFrames = 8;  ///< frames the veil takes to lift once the view is whole (1 … 60)
        /// Milliseconds a frame goes on letting in new programs after its first new one (0 … 500):
        /// one compiled from the driver's cache takes about ten, one from nothing up to a few
        /// hundred, so a frame takes several of the first kind and one of the second.
        double newProgramsMs = 120.0;
    };

    ProgressiveStart() = default;
    explicit ProgressiveStart(Settings settings) : settings_(settings) {}

    /// The next frame is the UI's alone; the view comes in over the frames after it.
    void begin();
    /// Lets every draw go from now on, veil and all gone (another scene comes in).
    void stop();
    /// Whether this frame draws the 3D view at all (not in the first frame).
    [[nodiscard]] bool drawsView() const { return phase_ != Phase::UiOnly; }
    /// Whether a draw with `program` in draw `state` may go this frame: those drawn before, and
    /// new ones while the frame's time for them lasts.
    bool admit(const void* program, int state);
    /// The veil's opacity over the view this frame: 1 while the view is held back, 0 once shown.
    [[nodiscard]] float veil() const;
    /// Moves on after a frame: a frame that held nothing back starts the veil lifting.
    void endFrame();

  private:
    enum class Phase { Off, UiOnly, Warming, Lifting };
    Settings settings_;
    Phase phase_ = Phase::Off;
    std::set<std::pair<const void*, int>> admitted_;
    bool admittedOne_ = false;                          ///< this frame let a new program draw
    std::chrono::steady_clock::time_point firstNew_{};  ///< when this frame let in its first new one
    bool heldBack_ = false;                             ///< this frame refused a draw
    int liftLeft_ = 0;                                  ///< frames of lifting after this one
};

}  // namespace sw::render
