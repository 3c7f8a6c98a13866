#pragma once

#include <memory>

namespace sw::render {
class Mesh;
}  // namespace sw::render

namespace content {

/// What shows of a strip laid a little under the road and wider than it (a raised road's
/// shoulders): the two bands along its edges. The middle `middle` metres, which the road covers,
/// are left out: drawn, they pass the depth test wherever a stretch of them comes before the road,
/// and every such pixel is shaded twice. `whole` is a strip `width` metres across as
/// MeshFactory::roadStrip lays it, the fraction across in uv.x. Each triangle keeps its parts
/// outside the middle, so the bands lie on the strip's own surface. Only the drawing
/// is cut: whatever collides keeps the whole strip.
std::shared_ptr<sw::render::Mesh> sideBands(const sw::render::Mesh& whole, float width, float middle);

}  // namespace content
