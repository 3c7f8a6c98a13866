#pragma once

#include "content/tracks/track_builder.h"
#include "content/tracks/track_data.h"

namespace sw {
class Scene;
}

namespace content {

/// What a driving scene has beside its track, car and HUD: the race camera's depth of field, the
/// minimap with the finish marker, the power-up controls, the ten money pickups and the bonus
/// offer for finding them all. The scene must already hold its race controller, HUD and camera.
void buildRaceExtras(sw::Scene& scene, const TrackData& data, const BuiltTrack& track);

}  // namespace content
