/*
 * Feeds the mixer's sound to an SDL output device. open() tries the default driver first, then the
 * dummy one; from then on SDL calls callback() on its own thread, which asks the mixer for
 * samples. The mixer must outlive the open device, because that thread uses it until close()
 * returns.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace sw::audio {

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format itself, so callback() can
    // count on stereo floats and `have` needs no check.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioDevice::open(std::string& problem) {
    if (device_ != 0)
        return true;
    if (tryOpen())
        return true;
    // No sound card: the dummy driver keeps the mixer running, so the game behaves the same.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (tryOpen())
        return true;
    problem = std::string("no audio output: ") + SDL_GetError();
    return false;
}

void AudioDevice::close() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo frame is 8 bytes, so a request for 8192 bytes is 1024 frames.
    device->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace sw::audio
