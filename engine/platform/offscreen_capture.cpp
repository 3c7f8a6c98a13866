#include "engine/platform/offscreen_capture.h"

#include "engine/core/services.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace sw {

OffscreenCapture::OffscreenCapture(glm::ivec2 size, bool es) : size_(size), es_(es) {}

OffscreenCapture::~OffscreenCapture() {
    window_.makeCurrent();  // the renderer's objects belong to this context
    renderer_.reset();
    window_.close();
}

render::Image OffscreenCapture::capture(Services& services, std::string& problem) {
    if (!renderer_ && !failed_) {
        GlWindow::Options o;
        o.width = size_.x;
        o.height = size_.y;
        o.offscreen = true;
        o.vsync = false;
        o.es = es_;
        if (window_.open(o, problem_)) {
            renderer_ = std::make_unique<render::Renderer>(es_);
            if (!renderer_->init(problem_))
                renderer_.reset();
        }
        failed_ = !renderer_;
    }
    if (!renderer_) {
        problem = "no offscreen renderer: " + problem_;
        return {};
    }
    window_.makeCurrent();
    // A headless run keeps the screen at the capture size, so the UI lays out for it too.
    services.get<render::Graphics>().setScreenSize(size_);
    return renderer_->capture(services, size_);
}

}  // namespace sw
