#pragma once

#include "engine/render/mesh_factory.h"

namespace content {

/// One of the six wheel sets as it looks: its rim's design and its tyre. The cars' wheels and the
/// wheel shop's icons are both built from it, so an icon always shows its set.
struct WheelStyle {
    const char* name;  ///< what the design is, for people reading code and pictures
    sw::render::MeshFactory::RimDesign rim;
    float tyreWidth;  ///< m
};

/// Wheel set `set` + 1 (`set` 0 … 5; anything else gives set 1's).
[[nodiscard]] const WheelStyle& wheelStyle(int set);

/// The narrowest tyre of all sets, m: the body's width leaves that much tyre showing.
[[nodiscard]] float narrowestTyre();

}  // namespace content
