/*
 * Checks delayed calls, repeating calls, routines and physics steps against the world's scaled
 * clock. The frame length is fixed when the world is made, so each delay falls due at a frame that
 * can be worked out by hand. Fixture supplies a host that has already started; tests hang timers
 * on it and then run frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "support/test_world.h"

namespace {

class Host : public sw::Behaviour {
  public:
    const char* typeName() const override { return "Host"; }
};

struct Fixture {
    test::TestWorld world{0.02f};
    Host* host = nullptr;
    sw::SceneObject* object = nullptr;

    Fixture() {
        world.load([&](sw::Scene& s) {
            object = s.create("host");
            host = object->add<Host>();
        });
        world.frames(1);  // starts
    }
    double now() { return world.time().time(); }
};

// Marks the time when started, after the wait, and one frame later. The coroutine holds references
// across its waits, so marks and time must still exist whenever it resumes.
sw::Routine waitThenMark(std::vector<double>& marks, const sw::Time& time, float seconds) {
    marks.push_back(time.time());
    co_await sw::WaitSeconds{seconds};
    marks.push_back(time.time());
    co_await sw::NextFrame{};
    marks.push_back(time.time());
}

struct ScaleCase {
    float timeScale;
    int framesUntilDue;  ///< 0.02 s frames until a 0.5 s delay has passed in scaled time; −1: never
};

class TimersUnderTimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimersUnderTimeScale, DelayedInvocationAndRoutineWaitForScaledTime) {
    const ScaleCase c = GetParam();
    Fixture f;
    f.world.time().setTimeScale(c.timeScale);
    int invokedAtFrame = -1;
    std::vector<double> marks;
    int frame = 0;
    // The lambda reads frame by reference when it is called, which is why the loop below advances
    // this same variable and does not declare its own.
    f.host->invoke([&] { invokedAtFrame = frame; }, 0.5f);
    f.host->startRoutine(waitThenMark(marks, f.world.time(), 0.5f));
    ASSERT_EQ(marks.size(), 1u) << "a started routine runs to its first wait at once";
    int routineAtFrame = -1;
    // 200 frames are 4 s unscaled, far past the longest expected wait of 46 frames, so a result
    // still at -1 means never.
    for (frame = 1; frame <= 200; ++frame) {
        f.world.frames(1);
        // Only the first sighting of the second mark counts; later frames must not overwrite it.
        if (routineAtFrame < 0 && marks.size() >= 2)
            routineAtFrame = frame;
    }
    EXPECT_EQ(invokedAtFrame, c.framesUntilDue);
    EXPECT_EQ(routineAtFrame, c.framesUntilDue);
    if (c.framesUntilDue > 0) {
        ASSERT_EQ(marks.size(), 3u) << "the next-frame wait resumes one frame later";
    }
}

// 0.5 s at 0.02 s per frame: 25 frames at full speed, ceil(0.5 / 0.011) = 46 frames at 0.55,
// never while the time scale is 0.
INSTANTIATE_TEST_SUITE_P(Timers, TimersUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 25}, ScaleCase{0.55f, 46}, ScaleCase{0.0f, -1}),
                         [](const auto& p) {
                             // Test names may not contain a dot, so the scale is written in
                             // hundredths: 0.55 gives "scale55".
                             return "scale" + std::to_string(static_cast<int>(p.param.timeScale * 100));
                         });

TEST(Timers, RepeatingInvocationRunsAtItsRateUntilCancelled) {
    Fixture f;
    int calls = 0;
    f.host->invokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    f.world.advance(0.5f);
    // Due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five calls.
    EXPECT_EQ(calls, 5);
    f.host->cancelInvokes();
    f.world.advance(0.5f);
    EXPECT_EQ(calls, 5);
}

TEST(Timers, RoutinesAndInvocationsEndWithTheirBehaviour) {
    Fixture f;
    int calls = 0;
    std::vector<double> marks;
    f.host->invoke([&] { ++calls; }, 0.1f);
    f.host->startRoutine(waitThenMark(marks, f.world.time(), 0.1f));
    // Destroyed before any frame has run, so the one mark left is the one made inside
    // startRoutine().
    f.world.scene().destroy(f.object);
    f.world.advance(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_EQ(f.world.scene().timers().pending(), 0u);
}

TEST(Timers, TimeScaleZeroStopsPhysicsStepsAndResumesThem) {
    int steps = 0;
    class Stepper : public sw::Behaviour {
      public:
        explicit Stepper(int& n) : n_(n) {}
        const char* typeName() const override { return "Stepper"; }

      private:
        void fixedUpdate() override { ++n_; }
        int& n_;
    };
    test::TestWorld world(1.0f / 60.0f);
    world.load([&](sw::Scene& s) { s.create("s")->add<Stepper>(steps); });
    world.advance(1.0f);
    EXPECT_EQ(steps, 50) << "one step per 0.02 s of scaled time, whatever the frame rate";
    world.time().setTimeScale(0.0f);
    world.advance(1.0f);
    EXPECT_EQ(steps, 50);
    world.time().setTimeScale(0.5f);
    world.advance(1.0f);
    // At half speed 1 s of frames is 0.5 s of scaled time, or 25 steps on top of the 50.
    EXPECT_EQ(steps, 75);
}

}  // namespace
