#pragma once

#include <string>

#include "engine/render/image.h"

namespace sw {
class Services;
}

namespace sw::render {

// Something that can draw the current frame into a picture: the window's renderer, or an
// offscreen one made on demand for a run without a window.
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    /// The current frame at the screen's size; an empty image with a reason when nothing can draw.
    virtual Image capture(Services& services, std::string& problem) = 0;
};

}  // namespace sw::render
