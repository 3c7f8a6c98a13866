#pragma once

#include <cstddef>
#include <vector>

// Sound synthesis for the game's clips. Every generator is deterministic and returns mono samples
// at AudioClip::kSampleRate; loops end where they begin, so they repeat without a click.
namespace sw::audio::synth {

/// Samples in a clip of that many seconds.
std::size_t samplesFor(float seconds);

// How long each generator's clip is, so that a clip's length is known before it is made.
inline constexpr float kEngineLoopSeconds = 1.0f;
inline constexpr float kSquealLoopSeconds = 1.0f;
inline constexpr float kCoinChimeSeconds = 0.6f;
inline constexpr float kClickSeconds = 0.03f;
inline constexpr float kImpactSeconds = 0.45f;
inline constexpr float kMenuMusicSeconds = 16.0f * (60.0f / 80.0f);   ///< four bars at 80 bpm
inline constexpr float kRaceMusicSeconds = 16.0f * (60.0f / 128.0f);  ///< four bars at 128 bpm

/// An engine at idle: a 1.0 s loop of a low firing pulse with harmonics, pitched up by playback.
std::vector<float> engineLoop();
/// Tyre squeal: a band of noise around 1 kHz that wavers, a 1.0 s loop.
std::vector<float> squealLoop();
/// A short sine beep with a soft attack and decay.
std::vector<float> beep(float frequencyHz, float seconds);
/// Two bright bell tones one after the other.
std::vector<float> coinChime();
/// A short tick for buttons.
std::vector<float> click();
/// A blow against a wall: a low thump under a burst of crunching noise, both dying away fast.
std::vector<float> impact();
/// A calm chord progression with a bass and a soft arpeggio; loops seamlessly.
std::vector<float> menuMusic();
/// A driving beat with bass and lead; loops seamlessly.
std::vector<float> raceMusic();

}  // namespace sw::audio::synth
