#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace sw::render {

// The UI's icon shapes as signed distances, and as distance bitmaps made once for the font's
// atlas: an icon is then drawn like a glyph, with a texture read a pixel and no program of its own.
class IconShapes {
  public:
    /// The distance from `p` (-1 … 1 across the icon) to the edge of `shape` (UiPainter::iconShape's
    /// numbers), negative inside; -1 everywhere for a shape it does not know.
    static float distance(int shape, glm::vec2 p);

    /// A distance bitmap of `shape`, `size` texels across the icon and `pad` texels of margin on
    /// each side, rows running with the icon's v. Encoded as the font's glyphs are: 128 on the
    /// edge, more inside, and the whole byte range spans `pad` texels each way.
    static std::vector<unsigned char> bake(int shape, int size, int pad);
};

}  // namespace sw::render
