#pragma once

#include <memory>

#include "engine/ui/picture.h"

namespace content {

/// The wheel shop's icon of wheel set `set` (0 … 5): the very tyre and rim meshes the cars wear,
/// seen from a little to the side and lit from above left, as flat triangles drawn back to front.
/// Shared while anything holds it, made again after.
[[nodiscard]] std::shared_ptr<const sw::ui::Picture> rimIcon(int set);

}  // namespace content
