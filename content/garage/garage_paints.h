#pragma once

#include <array>

namespace sw::render {
class Material;
class MaterialLibrary;
}  // namespace sw::render

namespace content {

inline constexpr int kGaragePaints = 14;

/// The paint shop's fourteen car paints, paint n at n − 1: app-wide materials "Car Paint 1" …
/// "Car Paint 14", made the first time they are asked for. The garage previews them and the race
/// car wears them, so both take them from here.
std::array<sw::render::Material*, kGaragePaints> garagePaints(sw::render::MaterialLibrary& materials);

}  // namespace content
