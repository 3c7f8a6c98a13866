#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace content {

// Puts free drive's bonus offer up once, a little after the drive begins, and holds the game while
// it shows; the offer's own buttons (take or pass) let the game run on and close it.
class BonusOffer : public sw::Behaviour {
  public:
    struct Settings {
        float delay = 6.0f;  ///< s of game time after the scene starts, 0 … 600
    };

    sw::SceneObject* panel = nullptr;
    Settings settings;

    /// Closes the offer (the buttons call it after their own operation).
    void close();

    [[nodiscard]] const char* typeName() const override { return "BonusOffer"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void offer();
};

}  // namespace content
