#pragma once

#include <string>

namespace sw::audio {

class Mixer;

// The sound card: pulls the mixer's output on the device's own thread. Without a sound card it
// falls back to SDL's dummy driver, which still runs the mixer in real time.
class AudioDevice {
  public:
    explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// False (with the reason) when neither a device nor the dummy driver could be opened.
    bool open(std::string& problem);
    void close();
    [[nodiscard]] bool isOpen() const { return device_ != 0; }
    [[nodiscard]] const std::string& driver() const { return driver_; }

  private:
    static void callback(void* self, unsigned char* stream, int bytes);
    bool tryOpen();

    Mixer& mixer_;
    unsigned device_ = 0;
    std::string driver_;
};

}  // namespace sw::audio
