// The UI's icons on screen: each shape where its outline says, the arrows turned the way their
// names say, from the big drift ring down to a check mark's size.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/offscreen_capture.h"
#include "engine/render/icon_shapes.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_system.h"

namespace {

struct Named {
    const char* icon;
    glm::vec2 (*turn)(glm::vec2 uv);  ///< the icon's uv to the right-pointing shape's
};

glm::vec2 asIs(glm::vec2 uv) {
    return uv;
}

TEST(UiPainter, EveryIconIsDrawnInItsOutlineAtLargeAndSmallSizes) {
    static const Named kIcons[] = {
        {"ring", asIs},
        {"arrow-right", asIs},
        {"arrow-left", [](glm::vec2 uv) { return glm::vec2(1.0f - uv.x, uv.y); }},
        {"arrow-up", [](glm::vec2 uv) { return glm::vec2(uv.y, uv.x); }},
        {"arrow-down", [](glm::vec2 uv) { return glm::vec2(1.0f - uv.y, uv.x); }},
        {"lock", asIs},
        {"star", asIs},
        {"pedal", asIs},
        {"steering", asIs},
        {"circle", asIs},
        {"check", asIs},
    };
    uitest::UiFixture f;
    const glm::vec4 white(1.0f);
    // Reference pixels on the 1920×1080 canvas; the capture at 1280×720 shows them at 2/3: the
    // big ones stretched to 107×160 pixels, the small ones 40 pixels square.
    const float big = 240.0f, small = 60.0f;
    std::vector<std::pair<const Named*, sw::ui::Image*>> drawn;
    for (std::size_t i = 0; i < std::size(kIcons); ++i) {
        const float x = -880.0f + static_cast<float>(i) * 170.0f;
        for (const float size : {big, small}) {
            sw::SceneObject* o =
                f.make(std::string(kIcons[i].icon) + std::to_string(int(size)), {0.5f, 0.5f},
                       {x, size == big ? 200.0f : -200.0f}, {size == big ? 160.0f : size, size});
            drawn.push_back({&kIcons[i], o->add<sw::ui::Image>(white, kIcons[i].icon)});
        }
    }
    sw::OffscreenCapture capture({1280, 720});
    std::string problem;
    const sw::render::Image img = capture.capture(f.world.engine().services(), problem);
    ASSERT_FALSE(img.empty()) << problem;

    const glm::vec3 background(sw::render::Renderer::kBackground);
    for (const auto& [named, image] : drawn) {
        SCOPED_TRACE(image->object().name());
        const auto placed = f.world.engine().ui().placementOf(*image);
        ASSERT_TRUE(placed);
        const glm::vec2 lo = placed->uvToScreen({0.0f, 0.0f}), hi = placed->uvToScreen({1.0f, 1.0f});
        const glm::vec2 pixelInUnits = 2.0f / (hi - lo);  // one screen pixel in the shape's -1 … 1
        const float margin = 2.0f * std::max(pixelInUnits.x, pixelInUnits.y);
        int inside = 0, outside = 0, wrong = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                const glm::vec2 uv = (glm::vec2(x, y) + 0.5f - lo) / (hi - lo);
                const float d = sw::render::IconShapes::distance(
                    sw::render::UiPainter::iconShape(named->icon), named->turn(uv) * 2.0f - 1.0f);
                if (std::abs(d) < margin)
                    continue;  // the anti-aliased edge
                const glm::vec3 seen(img.pixel(x, img.height() - 1 - y));
                const bool lit = d < 0.0f;
                (lit ? inside : outside)++;
                if (lit ? glm::length(seen - glm::vec3(1.0f)) > 0.1f : glm::length(seen - background) > 0.1f)
                    ++wrong;
            }
        }
        EXPECT_GT(inside, 20);
        EXPECT_GT(outside, 20);
        EXPECT_EQ(wrong, 0) << "of " << inside << " pixels inside and " << outside << " outside";
    }
}

}  // namespace
