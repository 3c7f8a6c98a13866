#pragma once

#include "content/tracks/track_data.h"
#include "content/tracks/track_theme.h"

namespace sw {
class Scene;
class SceneObject;
}  // namespace sw

namespace content {

/// Dresses a built track for its theme: embankments and bridge decks under raised road, a
/// grandstand and gantry at the start, tyre walls and cones at the tight bends, billboards, lamp
/// posts, buildings, trees, distant hills, water and any open pads, all kept clear of the road
/// and its barriers. The same track always gets the same scenery.
void buildScenery(sw::Scene& scene, sw::SceneObject* parent, const TrackData& track, const TrackTheme& theme);

}  // namespace content
