/*
 * Keeps one fixed table of six rim designs with their tyre widths and answers two questions about
 * it: which design belongs to an index, and which tyre is the narrowest. Both answers read the
 * same table, so a width changed there reaches both callers. The table lives until the program
 * ends, so a reference from wheelStyle() can be kept.
 */
#include "content/garage/wheel_styles.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

using Rim = sw::render::MeshFactory::RimDesign;

// Six faces a player tells apart at a glance, even at race distance: how open the face is, how many
// spokes and which way they run differ more than any detail.
const std::array<WheelStyle, 6>& styles() {
    // Built once, at the first call. An entry's position is its set index, so reordering entries
    // changes which design a set shows. Fields left out of a Rim keep RimDesign's defaults, and
    // those named must follow its declaration order.
    static const std::array<WheelStyle, 6> kStyles{{
        {"classic five-spoke",
         Rim{.spokes = 5,
             .hubWidth = 0.3f,
             .rimWidth = 0.2f,
             .thickness = 0.12f,
             .concave = 0.08f,
             .dish = 0.12f,
             .hubSize = 0.26f,
             .lugs = 5},
         0.24f},
        {"multi-spoke mesh",
         Rim{.spokes = 10,
             .hubWidth = 0.07f,
             .rimWidth = 0.06f,
             .thickness = 0.07f,
             .sweep = 32.0f,
             .crossed = true,
             .concave = 0.04f,
             .dish = 0.14f,
             .lip = 0.05f,
             .hubSize = 0.22f,
             .lugs = 5},
         0.25f},
        {"deep-dish split spokes",
         Rim{.spokes = 6,
             .split = 2,
             .splitAngle = 18.0f,
             .hubWidth = 0.16f,
             .rimWidth = 0.07f,
             .thickness = 0.09f,
             .concave = 0.02f,
             .dish = 0.32f,
             .lip = 0.22f,
             .hubSize = 0.24f,
             .lugs = 6},
         0.3f},
        {"turbine blades",
         Rim{.spokes = 14,
             .hubWidth = 0.1f,
             .rimWidth = 0.26f,
             .thickness = 0.05f,
             .sweep = 40.0f,
             .pitch = 45.0f,
             .concave = 0.03f,
             .dish = 0.1f,
             .lip = 0.04f,
             .hubSize = 0.3f,
             .lugs = 0},
         0.26f},
        {"three-spoke star",
         Rim{.spokes = 3,
             .hubWidth = 0.75f,
             .rimWidth = 0.16f,
             .thickness = 0.14f,
             .concave = 0.1f,
             .dish = 0.1f,
             .hubSize = 0.32f,
             .lugs = 3},
         0.27f},
        {"solid disc with holes",
         Rim{.thickness = 0.08f,
             .concave = 0.0f,
             .dish = 0.06f,
             .lip = 0.05f,
             .holes = 6,
             .holeSize = 0.14f,
             .hubSize = 0.24f,
             .lugs = 5},
         0.25f},
    }};
    return kStyles;
}

}  // namespace

const WheelStyle& wheelStyle(int set) {
    const auto& all = styles();
    // The signed value is checked before the cast, because -1 cast first would become a huge
    // index. So 5 gives the disc, while 6 and -1 both give the five-spoke.
    return all[static_cast<std::size_t>(set >= 0 && set < static_cast<int>(all.size()) ? set : 0)];
}

float narrowestTyre() {
    // Starting from a real entry keeps the result a width from the table: 0.24 at present, from
    // the first entry.
    float w = styles()[0].tyreWidth;
    for (const WheelStyle& s : styles())
        w = std::min(w, s.tyreWidth);
    return w;
}

}  // namespace content
