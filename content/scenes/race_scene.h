#pragma once

#include "engine/core/scene_manager.h"

namespace content {

/// Race level n (scene index n): its track is read on the loading thread, its objects built after.
sw::SceneDefinition raceSceneDefinition(int level);
/// Free drive: the same set-up with no clock and no finish.
sw::SceneDefinition freeDriveSceneDefinition();

}  // namespace content
