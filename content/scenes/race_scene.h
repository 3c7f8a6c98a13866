#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_manager.h"

namespace content {

enum class MenuEntry;

/// The track file of free drive's open map, in the track folder.
inline constexpr const char* kFreeDriveTrackFile = "free_drive.track.json";

/// The track file of race level n (1 … kRaceLevels), in the track folder: "level01.track.json" …
std::string levelTrackFile(int level);

/// Race level n (scene index n): its track is read on the loading thread, its objects built after.
sw::SceneDefinition raceSceneDefinition(int level);
/// Free drive: its own open map, the same set-up with no clock and no finish.
sw::SceneDefinition freeDriveSceneDefinition();
/// Race level n's best lap driven again by its ghost, watched from the chase and trackside views;
/// its BACK sets `back` to the level panel that offered it and loads the menu.
sw::SceneDefinition bestLapSceneDefinition(int level, std::shared_ptr<MenuEntry> back);

}  // namespace content
