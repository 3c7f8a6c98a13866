#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/audio_clip.h"

namespace sw::audio::synth {

std::size_t samplesFor(float seconds) {
    return static_cast<std::size_t>(seconds * static_cast<float>(AudioClip::kSampleRate));
}

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source (xorshift), so clips are the same on every run.
class Noise {
  public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x9e3779b9u;
};

float midiToHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// tanh's shape at a fraction of its cost (a Padé approximant, exact enough for a soft clip).
float softClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Adds a note with a simple attack/release envelope; `shape` 0 = sine, 1 = soft square. The
// oscillator turns a unit vector by a fixed angle each sample instead of calling sin(), which
// keeps the music loops quick to make at start-up.
void addNote(std::vector<float>& out, float start, float length, float hz, float gain, int shape) {
    const std::size_t from = samplesFor(start);
    const std::size_t count = samplesFor(length);
    const float attack = 0.01f * kRate;
    const float release = 0.25f * static_cast<float>(count);
    const float step = kTau * hz / kRate;
    const float cw = std::cos(step), sw = std::sin(step);
    float c = 1.0f, sn = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = (from + i) % out.size();  // wraps into the loop's start
        float env = std::min(1.0f, static_cast<float>(i) / attack);
        const float left = static_cast<float>(count - i);
        if (left < release)
            env *= left / release;
        float v = sn;
        if (shape == 1)
            v = softClip(3.0f * sn) * 0.6f + 0.5f * sn * c;  // sin 2x = 2 sin x cos x
        out[at] += v * env * gain;
        const float nc = c * cw - sn * sw;
        sn = sn * cw + c * sw;
        c = nc;
        if ((i & 1023u) == 1023u) {  // rounding would slowly change the oscillator's amplitude
            const float r = 1.0f / std::sqrt(c * c + sn * sn);
            c *= r;
            sn *= r;
        }
    }
}

void addKick(std::vector<float>& out, float start, float gain) {
    const std::size_t from = samplesFor(start);
    const std::size_t count = samplesFor(0.18f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 50.0f + 120.0f * std::exp(-t * 30.0f);
        phase += kTau * hz / kRate;
        out[(from + i) % out.size()] += std::sin(phase) * std::exp(-t * 18.0f) * gain;
    }
}

void addHat(std::vector<float>& out, float start, float gain, Noise& noise) {
    const std::size_t from = samplesFor(start);
    const std::size_t count = samplesFor(0.05f);
    float prev = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.next();
        const float high = n - prev;  // a first difference keeps only the hiss
        prev = n;
        out[(from + i) % out.size()] += high * std::exp(-t * 80.0f) * gain;
    }
}

}  // namespace

std::vector<float> engineLoop() {
    // 1 s holds whole cycles of every partial (integer hertz), so the loop closes exactly.
    std::vector<float> out(samplesFor(kEngineLoopSeconds));
    Noise noise;
    const float base = 55.0f;
    float rumble = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int h = 1; h <= 8; ++h) {
            v += std::sin(kTau * base * static_cast<float>(h) * t + static_cast<float>(h)) /
                 static_cast<float>(h);
        }
        // Firing pulses: the partials pushed through a soft clip make the engine's bark.
        v = std::tanh(1.6f * v);
        rumble += (noise.next() - rumble) * 0.02f;
        out[i] = 0.55f * v + 0.3f * rumble;
    }
    return out;
}

std::vector<float> squealLoop() {
    // Made 10 ms longer than the loop; the extra tail is blended into the start, so the sample
    // after the last one is where the sound would have gone on.
    const std::size_t length = samplesFor(kSquealLoopSeconds);
    const std::size_t seam = samplesFor(0.01f);
    std::vector<float> out(length + seam);
    Noise noise;
    float b0 = 0.0f, b1 = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A resonant band around a tone that wavers at 6 Hz (whole cycles in the loop).
        const float centre = 1100.0f + 120.0f * std::sin(kTau * 6.0f * t);
        const float f = 2.0f * std::sin(std::numbers::pi_v<float> * centre / kRate);
        const float in = noise.next();
        b0 += f * (in - b0 - 0.08f * b1);
        b1 += f * b0;
        const float tone = std::sin(kTau * 1100.0f * t + 2.0f * std::sin(kTau * 6.0f * t));
        out[i] = 0.25f * b1 + 0.35f * tone;
    }
    for (std::size_t i = 0; i < seam; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(seam);
        out[i] = out[i] * w + out[length + i] * (1.0f - w);
    }
    out.resize(length);
    return out;
}

std::vector<float> beep(float frequencyHz, float seconds) {
    std::vector<float> out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::min(1.0f, t / 0.005f) * std::exp(-t * 3.0f / seconds);
        out[i] =
            0.6f * env * (std::sin(kTau * frequencyHz * t) + 0.2f * std::sin(kTau * 2.0f * frequencyHz * t));
    }
    return out;
}

std::vector<float> coinChime() {
    std::vector<float> out(samplesFor(kCoinChimeSeconds));
    const float notes[2] = {midiToHz(88), midiToHz(95)};  // E6 then B6
    for (int n = 0; n < 2; ++n) {
        const std::size_t from = samplesFor(0.08f * static_cast<float>(n));
        for (std::size_t i = from; i < out.size(); ++i) {
            const float t = static_cast<float>(i - from) / kRate;
            const float env = std::min(1.0f, t / 0.002f) * std::exp(-t * 7.0f);
            out[i] +=
                0.35f * env * (std::sin(kTau * notes[n] * t) + 0.3f * std::sin(kTau * 2.76f * notes[n] * t));
        }
    }
    return out;
}

std::vector<float> click() {
    std::vector<float> out(samplesFor(kClickSeconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] = 0.5f * std::sin(kTau * 2000.0f * t) * std::exp(-t * 200.0f);
    }
    return out;
}

std::vector<float> impact() {
    std::vector<float> out(samplesFor(kImpactSeconds));
    Noise noise;
    float low = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The thump falls in pitch as it dies; the crunch is noise, dulled by a one-pole filter.
        const float thump = std::sin(kTau * (70.0f * t - 40.0f * t * t)) * std::exp(-t * 9.0f);
        low += 0.35f * (noise.next() - low);
        out[i] = 0.75f * thump + 0.6f * low * std::exp(-t * 18.0f);
    }
    return out;
}

std::vector<float> menuMusic() {
    // 80 bpm, four bars of four beats: I – vi – IV – V in C major.
    const float beat = 60.0f / 80.0f;
    std::vector<float> out(samplesFor(kMenuMusicSeconds));
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const float at = static_cast<float>(bar) * 4.0f * beat;
        addNote(out, at, 4.0f * beat, midiToHz(roots[bar]), 0.22f, 0);
        for (int n : chords[bar])
            addNote(out, at, 4.0f * beat, midiToHz(n), 0.07f, 0);
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
            addNote(out, at + static_cast<float>(step) * beat * 0.5f, beat * 0.5f, midiToHz(note), 0.08f, 1);
        }
    }
    return out;
}

std::vector<float> raceMusic() {
    // 128 bpm, four bars in A minor: kick on every beat, hats off the beat, an octave bass line
    // and a short lead riff.
    const float beat = 60.0f / 128.0f;
    std::vector<float> out(samplesFor(kRaceMusicSeconds));
    Noise noise;
    const int bass[4] = {45, 41, 43, 40};
    const int riff[8] = {69, 72, 76, 72, 74, 72, 69, 67};
    for (int b = 0; b < 16; ++b) {
        const float at = static_cast<float>(b) * beat;
        addKick(out, at, 0.5f);
        addHat(out, at + beat * 0.5f, 0.12f, noise);
        const int root = bass[b / 4];
        addNote(out, at, beat * 0.5f, midiToHz(root), 0.18f, 1);
        addNote(out, at + beat * 0.5f, beat * 0.5f, midiToHz(root + 12), 0.12f, 1);
        if (b % 2 == 0)
            addNote(out, at, beat * 0.9f, midiToHz(riff[(b / 2) % 8]), 0.06f, 0);
    }
    return out;
}

}  // namespace sw::audio::synth
