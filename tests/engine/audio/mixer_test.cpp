/*
 * Checks sound by rendering it and measuring the samples: loudness by root mean square, pitch by
 * counting sign changes. A test sets fields on a source, the fixture hands that state to the mixer
 * and pulls a block, and the block is judged. Clip positions move with the world's clock, so tests
 * about time advance the world, while pulling samples serves only to listen. The later tests cover
 * the engine sound's response to its inputs and the clips the sound bank makes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/scene.h"
#include "support/test_world.h"

namespace {

using sw::audio::AudioClip;
using sw::audio::AudioSource;
using sw::audio::Mixer;

// Sums in double so that thousands of small squares keep their precision. An empty block divides
// by 1 and yields 0 rather than NaN.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size()))));
}

// The output is interleaved stereo, two floats a frame: 4096 frames fill 8192 floats.
std::vector<float> pull(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
}

// Peaks at 0.5. At 440 Hz, half a second holds 220 whole cycles, so the clip also loops without a
// jump.
std::shared_ptr<const AudioClip> tone(float hz, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / AudioClip::kSampleRate);
    return std::make_shared<const AudioClip>("tone", std::move(s));
}

// Reads the left channel only, stepping over the right one. A sine changes sign twice a cycle, so
// over equal blocks the count is proportional to its frequency.
int zeroCrossings(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        n += (stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f);
    return n;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.load([&](sw::Scene& s) {
            source = s.create("Music")->add<AudioSource>();
            other = s.create("Beep")->add<AudioSource>();
        });
        source->setClip(tone(440.0f, 0.5f));
        source->loop = true;
    }
    // The mixer after the state of this frame was handed over, past the gains' short glides.
    std::vector<float> heard() {
        audio().syncMixer();
        pull(audio().mixer(), 4096);
        return pull(audio().mixer(), 4096);
    }
    sw::audio::Audio& audio() { return world.engine().audio(); }
    test::TestWorld world;
    AudioSource* source = nullptr;
    AudioSource* other = nullptr;
};

TEST_F(AudioTest, APlayingSourceIsHeardAndMuteVolumeAndTheListenerQuietIt) {
    EXPECT_LT(rms(heard()), 1e-6f) << "nothing plays before play()";
    source->play();
    const float full = rms(heard());
    EXPECT_GT(full, 0.2f);
    source->volume = 0.5f;
    // The expected ratio passes both peaks through tanh: 0.245 / 0.462 is about 0.53, not 0.5,
    // because the curve squeezes the louder signal more.
    EXPECT_NEAR(rms(heard()), std::tanh(0.25f) / std::tanh(0.5f) * full, 0.03f) << "half the amplitude";
    // Each control goes back to full before the next is tried, so every silence has a single
    // cause.
    source->volume = 1.0f;
    source->mute = true;
    EXPECT_LT(rms(heard()), 1e-4f);
    source->mute = false;
    audio().setListenerVolume(0.0f);
    EXPECT_LT(rms(heard()), 1e-4f);
    audio().setListenerVolume(1.0f);
    source->object().setActive(false);
    EXPECT_LT(rms(heard()), 1e-4f) << "a source on an inactive object is silent";
}

TEST_F(AudioTest, PauseHoldsThePlaceAndIgnoringSourcesPlayOn) {
    source->setClip(tone(440.0f, 1.0f));
    source->loop = false;
    source->play();
    world.advance(0.25f);
    const float at = source->time();
    EXPECT_NEAR(at, 0.25f, 0.02f);
    audio().setPaused(true);
    EXPECT_LT(rms(heard()), 1e-4f);
    // Longer than the 0.75 s the clip has left, so a clock that ran on during the pause would have
    // ended it.
    world.advance(2.0f);
    EXPECT_TRUE(source->isPlaying()) << "a paused clip does not run out";
    EXPECT_EQ(source->time(), at);
    other->setClip(tone(880.0f, 1.0f));
    // The first source is silent under the pause, so whatever is heard now comes from this one.
    other->ignoreListenerPause = true;
    other->play();
    EXPECT_GT(rms(heard()), 0.1f);
    audio().setPaused(false);
    // 0.25 s before the pause and 0.8 s after it make 1.05 s, just past the one-second clip.
    world.advance(0.8f);
    EXPECT_FALSE(source->isPlaying()) << "a one-shot ends after its length";
}

TEST_F(AudioTest, PitchSpeedsPlaybackUp) {
    source->play();
    const int base = zeroCrossings(heard());
    source->pitch = 2.0f;
    const int doubled = zeroCrossings(heard());
    // Comparing two counts over equal blocks keeps the sample rate out of the check; the tolerance
    // covers a crossing gained or lost at the block's ends.
    EXPECT_NEAR(static_cast<float>(doubled) / static_cast<float>(base), 2.0f, 0.1f);
}

TEST_F(AudioTest, EngineSoundFollowsRpmThrottleAndSlide) {
    sw::audio::EngineSound* sound = nullptr;
    // Works with the sources made in this scene and leaves the fixture's two alone. No clip is set
    // here: the engine sound must supply clip and loop itself.
    world.load([&](sw::Scene& s) {
        auto* car = s.create("Car");
        auto* e = car->add<AudioSource>();
        auto* q = car->add<AudioSource>();
        sound = car->add<sw::audio::EngineSound>();
        sound->engineSource = e;
        sound->squealSource = q;
    });
    world.frames(1);
    ASSERT_TRUE(sound->engineSource->isPlaying());
    EXPECT_EQ(sound->engineSource->clip()->name(), "engine");
    EXPECT_TRUE(sound->engineSource->loop);
    const float idlePitch = sound->engineSource->pitch;
    EXPECT_EQ(sound->squealSource->volume, 0.0f) << "no slide, no squeal";
    // No vehicle feeds this sound, so the inputs are written by hand; a single frame must carry
    // them into pitch and volume.
    sound->rpm = 6000.0f;
    sound->throttle = 1.0f;
    sound->slide = 0.5f;
    world.frames(1);
    EXPECT_GT(sound->engineSource->pitch, idlePitch * 1.8f);
    EXPECT_GT(sound->engineSource->volume, 0.7f);
    EXPECT_GT(sound->squealSource->volume, 0.3f);
}

TEST(SoundBank, EveryNamedSoundIsMadeAndLoopsCloseWithoutAClick) {
    sw::audio::SoundBank bank;
    for (const std::string& name : sw::audio::SoundBank::names()) {
        SCOPED_TRACE(name);
        const auto clip = bank.get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.02f);
        float peak = 0.0f;
        for (float v : clip->samples())
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << "audible";
        EXPECT_LE(peak, 1.5f);
        // Compares pointers: a second request returns the same clip object.
        EXPECT_EQ(bank.get(name), clip) << "made once";
    }
    for (const char* loop : {"engine", "squeal"}) {
        SCOPED_TRACE(loop);
        const auto& s = bank.get(loop)->samples();
        // A looping clip jumps from its last sample to its first, and a large step there would be
        // heard as a click.
        EXPECT_LT(std::abs(s.front() - s.back()), 0.1f) << "the end meets the start";
    }
    EXPECT_EQ(bank.get("nope"), nullptr);
}

}  // namespace
