#pragma once

#include <vector>

#include "engine/core/scene_manager.h"

namespace content {

/// Number of race levels; race level n is scene index n.
constexpr int kRaceLevels = 12;

/// The game's scenes in build order: the menu at 0, race levels 1 … kRaceLevels, then free drive
/// (game::scenes::kFreeDrive).
std::vector<sw::SceneDefinition> buildList();

}  // namespace content
