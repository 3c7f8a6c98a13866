#pragma once

#include <memory>

#include "content/scenes/menu_scene.h"
#include "engine/core/scene_manager.h"

namespace content {

/// The paint studio: the player's car on a stand, an orbit camera round it and the paint editor's
/// panel. Edits last while the scene does; nothing is saved. "BACK" returns to the garage's
/// customisation view, which opens the studio: it sets `back` to that view (when given) for the
/// menu to open on.
sw::SceneDefinition paintStudioSceneDefinition(std::shared_ptr<MenuEntry> back = nullptr);

}  // namespace content
