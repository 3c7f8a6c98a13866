#pragma once

#include <vector>

// Sound synthesis for the game's clips. Every generator is deterministic and returns mono samples
// at AudioClip::kSampleRate; loops end where they begin, so they repeat without a click.
namespace sw::audio::synth {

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
/// A calm chord progression with a bass and a soft arpeggio; loops seamlessly.
std::vector<float> menuMusic();
/// A driving beat with bass and lead; loops seamlessly.
std::vector<float> raceMusic();

}  // namespace sw::audio::synth
