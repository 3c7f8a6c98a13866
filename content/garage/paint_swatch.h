#pragma once

#include <memory>

#include "engine/ui/picture.h"

namespace sw::render {
class Material;
}

namespace content {

/// A paint shop swatch drawn from the paint's own material, so a player sees what they buy: a
/// rounded square in the face colour that turns, toward its lower right corner, to the colour the
/// body shows where it curves away (a pearl's second hue, a metallic's dark flanks); a two-tone's
/// upper colour over the top part; a flake paint's flakes sprinkled over it.
[[nodiscard]] std::shared_ptr<const sw::ui::Picture> paintSwatch(const sw::render::Material& paint);

}  // namespace content
