#pragma once

namespace sw {
class Scene;
}

namespace content {

/// The room round the garage's turntable: a studio's light (a key light from above, a back light on
/// the cars' edges), a polished tiled floor that mirrors a curved backdrop with tall light panels and a
/// strip of light along its foot. All of it is a handful of draws, cheap on a phone's graphics.
void buildShowroomHall(sw::Scene& scene);

}  // namespace content
