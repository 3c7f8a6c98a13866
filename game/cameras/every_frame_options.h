#pragma once

#include <cstdint>

namespace game {

/// The call-out in which a piece of camera work runs.
enum class everyFrameOptions : std::int32_t {
    EveryFrame = 0,        ///< every frame
    AfterEveryFrame = 1,   ///< after every frame's updates
    EveryPhysicsStep = 2,  ///< every physics step
};

}  // namespace game
