#pragma once

#include "engine/core/scene_manager.h"

namespace content {

/// The paint studio: the player's car on a stand, an orbit camera round it and the paint editor's
/// panel. Edits last while the scene does; nothing is saved. "BACK" returns to the garage.
sw::SceneDefinition paintStudioSceneDefinition();

}  // namespace content
