#pragma once

namespace sw {

class Adverts;
class Haptics;
class LinkOpener;
class Services;
class Input;

// Where frames come from and go to: a window with a renderer, or nothing at all (headless). Only a
// backend reads the wall clock.
class Backend {
  public:
    virtual ~Backend() = default;
    /// Pumps the platform's events into the input and returns the frame's unscaled length in
    /// seconds. Sets quit when the player closes the game.
    virtual float beginFrame(Input& input, bool& quit) = 0;
    /// Draws the active scene and its UI (nothing when headless).
    virtual void render(Services& services) = 0;
    [[nodiscard]] virtual bool headless() const = 0;
    /// The handset's vibration (a controller's rumble on a desktop); nullptr where there is none.
    [[nodiscard]] virtual Haptics* haptics() { return nullptr; }
    /// The rewarded adverts; nullptr where there are none.
    [[nodiscard]] virtual Adverts* adverts() { return nullptr; }
    /// Opens links in the browser; nullptr where nothing can.
    [[nodiscard]] virtual LinkOpener* linkOpener() { return nullptr; }
};

}  // namespace sw
