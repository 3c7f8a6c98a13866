/*
 * Exercises two effects that build up step by step: smoke particles emitted while a world's time
 * advances, and skid mark segments laid from single points. The smoke tests set the emitter, let
 * time pass and count the particles still alive. The skid test needs no world, as it feeds points
 * straight to its own object and reads the segments back.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skid_marks.h"
#include "support/test_world.h"

namespace {

using sw::render::ParticleEmitter;
using sw::render::SkidMarks;

class SmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.load([&](sw::Scene& s) { emitter = s.create("Wheel RL Smoke")->add<ParticleEmitter>(); });
        emitter->settings.rate = 30.0f;
        emitter->settings.lifetime = 1.0f;
    }
    test::TestWorld world{0.02f};
    ParticleEmitter* emitter = nullptr;
};

TEST_F(SmokeTest, EmitsAtItsRateWhileOnAndClearsAfterTheLifetime) {
    world.advance(1.0f);
    EXPECT_TRUE(emitter->particles().empty()) << "nothing while not emitting";
    emitter->emitting = true;
    world.advance(0.5f);
    // 30 per second for 0.5 s is 15, give or take one for where the steps fall. None has yet
    // reached the 1 s lifetime.
    EXPECT_NEAR(static_cast<int>(emitter->particles().size()), 15, 1);
    for (const auto& p : emitter->particles())
        EXPECT_GT(p.velocity.y, 0.0f) << "smoke rises";
    emitter->emitting = false;
    // Slightly longer than the lifetime, so even the youngest particle has expired.
    world.advance(1.1f);
    EXPECT_TRUE(emitter->particles().empty());
}

TEST_F(SmokeTest, StandsStillWhileTheGameIsPausedAndKeepsToItsCap) {
    emitter->emitting = true;
    world.advance(0.3f);
    const auto before = emitter->particles();
    // If particles still aged during the paused second, they would pass their 1 s lifetime and the
    // sizes would differ.
    world.time().setTimeScale(0.0f);
    world.advance(1.0f);
    ASSERT_EQ(emitter->particles().size(), before.size());
    EXPECT_EQ(emitter->particles().front().position, before.front().position);
    world.time().setTimeScale(1.0f);
    emitter->settings.rate = 500.0f;
    emitter->settings.maxParticles = 40;
    // 500 per second for 0.5 s would add 250, so the cap is what holds the count at 40.
    world.advance(0.5f);
    EXPECT_EQ(emitter->particles().size(), 40u);
    world.engine().graphics().quality().setLevel(0);  // the lowest level allows fewer
    // Raised out of the way, so that the limit of the quality level is the one tested.
    emitter->settings.maxParticles = 1000;
    world.advance(2.0f);
    EXPECT_LE(static_cast<int>(emitter->particles().size()),
              world.engine().graphics().quality().current().maxParticles);
}

TEST(SkidMarks, TracksJoinPointsAndEndWhenTheWheelGrips) {
    SkidMarks marks;
    marks.settings.maxSegments = 5;
    const glm::vec3 up(0, 1, 0);
    marks.addPoint(0, {0, 0, 0}, up, 1.0f);
    marks.addPoint(0, {0, 0, 0.05f}, up, 1.0f);  // closer than the minimum step: ignored
    EXPECT_TRUE(marks.segments().empty());
    marks.addPoint(0, {0, 0, 1}, up, 0.5f);
    ASSERT_EQ(marks.segments().size(), 1u);
    const SkidMarks::Segment& s = marks.segments()[0];
    EXPECT_NEAR(glm::distance(s.b0, s.b1), marks.settings.width, 1e-5f);
    EXPECT_NEAR(s.b0.y, marks.settings.lift, 1e-6f) << "laid just above the ground";
    EXPECT_LT(s.b0.x, s.b1.x);
    EXPECT_EQ(s.alphaB, 0.5f);
    // The first point of a track adds no segment, as it has nothing to join to.
    marks.addPoint(1, {3, 0, 0}, up, 1.0f);  // another wheel, its own track
    EXPECT_EQ(marks.segments().size(), 1u);
    // Without this, the next point would be joined to the one at z = 1, leaving a mark over ground
    // where the wheel had grip.
    marks.endTrack(0);
    marks.addPoint(0, {0, 0, 5}, up, 1.0f);
    EXPECT_EQ(marks.segments().size(), 1u) << "a new track begins without joining the old one";
    // Ten more segments, ending at z = 6 to z = 15, join the one already there: 11 against a cap
    // of 5.
    for (int i = 1; i <= 10; ++i)
        marks.addPoint(0, {0, 0, 5.0f + static_cast<float>(i)}, up, 1.0f);
    EXPECT_EQ(marks.segments().size(), 5u) << "the oldest marks give way";
    float newest = 0.0f;
    // Looks through all segments for the largest z, so the check does not depend on the order they
    // are stored in.
    for (const auto& seg : marks.segments())
        newest = std::max(newest, seg.b0.z);
    EXPECT_NEAR(newest, 15.0f, 1e-4f);
}

}  // namespace
