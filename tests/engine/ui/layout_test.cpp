/*
 * Checks how canvas scale, anchors, margins, rotation and scale turn into pixel rectangles, and
 * which graphics reach the draw list in what order. Most cases build a fresh UiFixture, add
 * elements under its canvas and ask the UiSystem for a placement or a draw list. No frame is run
 * between building and asking, so the answer has to come from the scene as it stands at that
 * moment. Y grows upwards, with (0, 0) at the bottom left of the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using sw::ui::Image;
using sw::ui::Rect;

// Compares the corners within 0.01 pixel, which leaves room for float rounding in the scale. A
// failure is reported at these lines and not at the caller's, so callers that loop set a
// SCOPED_TRACE first.
void expectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

TEST(UiLayout, CanvasScaleFollowsWidthHeightOrTheirGeometricBlend) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // With w and h the screen's size over 1920×1080, the scale is w^(1−match) · h^match. For
    // 1440×1080 at 0.5 that is sqrt(0.75 · 1); for 960×2160 it is sqrt(0.5 · 2) = 1, where a plain
    // average would give 1.25.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{3840, 2160}, 0.5f, 2.0f},     // the same layout, twice as big
        {{2520, 1080}, 0.0f, 1.3125f},  // by width: the wide phone shows everything larger
        {{2520, 1080}, 1.0f, 1.0f},     // by height
        {{1440, 1080}, 0.5f, std::sqrt(0.75f)},
        {{960, 2160}, 0.5f, 1.0f},  // half as wide and twice as tall blend back to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                     std::to_string(c.match));
        sw::ui::CanvasSettings settings;
        settings.matchWidthOrHeight = c.match;
        const sw::ui::Canvas canvas(settings);
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-5f);
        // The root covers the screen in real pixels, whatever the scale factor is.
        const sw::ui::Placement root = canvas.rootPlacement(c.screen);
        expectRect(root.bounds(), {0, 0}, c.screen);
    }
}

// Elements held at the corners, the centre and stretched with margins stay on screen and keep
// their distance to their edge (in reference pixels times the scale) on every phone shape.
TEST(UiLayout, AnchoredElementsFitPhoneAspectsFrom4By3To21By9) {
    const glm::vec2 screens[] = {{1920, 1080}, {2520, 1080}, {1440, 1080}, {1280, 720}, {2400, 1080}};
    for (const glm::vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        uitest::UiFixture f;
        f.world.engine().graphics().setScreenSize(glm::ivec2(screen));
        // The half-and-half blend written out, sqrt(w/1920 · h/1080), so the expectations below
        // rely on a default canvas matching at 0.5. At 1280×720 it is 2/3.
        const float s = std::sqrt(screen.x * screen.y / (1920.0f * 1080.0f));

        auto* topRight = f.make("Pause", {1, 1}, {-20, -20}, {200, 100})->add<Image>();
        auto* bottomLeft = f.make("Brake", {0, 0}, {50, 50}, {160, 160})->add<Image>();
        auto* centre = f.centred("Ring", {300, 300})->add<Image>();
        sw::SceneObject* panelObject = f.scene->create("Panel", f.canvasObject);
        // The margins go left, bottom, right, top, as the rectangle expected for the panel shows.
        panelObject->add<sw::ui::RectTransform>()->stretch(10, 20, 30, 40);
        auto* panel = panelObject->add<Image>();
        // A child anchored to its parent's top edge follows the parent, not the screen.
        auto* tab = f.make("Tab", {0.5f, 1}, {0, 0}, {100, 50}, panelObject)->add<Image>();

        const sw::ui::UiSystem& ui = f.world.engine().ui();
        // The element's own top right corner is held 20 in from the screen's, so its far edges lie
        // 20 + 200 = 220 and 20 + 100 = 120 away. At 1280×720 these become about 146.7 and 80
        // pixels.
        expectRect(ui.placementOf(*topRight)->bounds(), {screen.x - 220 * s, screen.y - 120 * s},
                   {screen.x - 20 * s, screen.y - 20 * s});
        expectRect(ui.placementOf(*bottomLeft)->bounds(), {50 * s, 50 * s}, {210 * s, 210 * s});
        expectRect(ui.placementOf(*centre)->bounds(), screen * 0.5f - 150 * s, screen * 0.5f + 150 * s);
        expectRect(ui.placementOf(*panel)->bounds(), {10 * s, 20 * s},
                   {screen.x - 30 * s, screen.y - 40 * s});
        // The left and right margins differ, so the panel's middle is not the screen's: at 1920
        // wide it is (10 + 1890) / 2 = 950, not 960. This tells a tab that follows its parent from
        // one that follows the screen.
        const float panelMidX = (10 * s + screen.x - 30 * s) * 0.5f;
        expectRect(ui.placementOf(*tab)->bounds(), {panelMidX - 50 * s, screen.y - 40 * s - 50 * s},
                   {panelMidX + 50 * s, screen.y - 40 * s});
    }
}

TEST(UiLayout, RotationAndScaleTurnChildrenAboutTheParentsPivot) {
    uitest::UiFixture f;
    sw::SceneObject* needleBase = f.centred("Gauge", {200, 100});
    auto& rt = *needleBase->get<sw::ui::RectTransform>();
    rt.setRotation(90.0f);
    rt.setScale(2.0f);
    // Held inside the parent's right edge: local centre (90, 0), turned up and doubled.
    auto* tip = f.make("Tip", {1, 0.5f}, {0, 0}, {20, 20}, needleBase)->add<Image>();

    const auto p = f.world.engine().ui().placementOf(*tip);
    ASSERT_TRUE(p);
    // The local centre (90, 0) turned by 90° is (0, 90), doubled (0, 180), and added to the
    // gauge's centre (960, 540) gives (960, 720).
    EXPECT_NEAR(p->centre().x, 960.0f, 0.01f);
    EXPECT_NEAR(p->centre().y, 540.0f + 180.0f, 0.01f);
    EXPECT_NEAR(p->rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(p->pixelScale(), 2.0f, 1e-5f);
    // The 20×20 tip is doubled to 40×40 and so reaches 20 pixels to each side of its centre; a
    // quarter turn leaves the bounds of a square unchanged.
    expectRect(p->bounds(), {940, 700}, {980, 740});
}

TEST(UiLayout, ElementsOffAnyCanvasOrUnderADisabledOneHaveNoPlacement) {
    uitest::UiFixture f;
    auto* loose = f.scene->create("Loose")->add<Image>();
    auto* onCanvas = f.centred("Shown", {10, 10})->add<Image>();
    const sw::ui::UiSystem& ui = f.world.engine().ui();
    EXPECT_FALSE(ui.placementOf(*loose));
    EXPECT_TRUE(ui.placementOf(*onCanvas));
    // The same element is asked for again without a frame in between, so disabling the canvas has
    // to take effect at once.
    f.canvas->setEnabled(false);
    EXPECT_FALSE(ui.placementOf(*onCanvas));
}

TEST(UiLayout, DrawListHoldsVisibleGraphicsInHierarchyOrderWithTheirLook) {
    uitest::UiFixture f;
    sw::SceneObject* back = f.centred("Back", {400, 400});
    back->add<Image>(glm::vec4(0, 0, 0, 0.5f));
    auto* ring = f.centred("Ring", {100, 100}, back)->add<Image>(glm::vec4(1, 0.5f, 0, 1), "ring");
    ring->setFillMethod(Image::FillMethod::Radial360);
    ring->setFillAmount(0.5f);
    ring->rect().setRotation(30.0f);
    auto* label = f.centred("Label", {200, 50}, back)->add<sw::ui::Text>("3X", 50);
    label->rect().setScale(1.5f);
    f.centred("Hidden", {10, 10})->add<Image>()->object().setActive(false);
    // A canvas with a higher sort order draws over one created before it.
    sw::SceneObject* top = f.scene->create("Top");
    sw::ui::CanvasSettings overlay;
    overlay.sortOrder = 1;
    top->add<sw::ui::Canvas>(overlay);
    top->add<Image>(glm::vec4(1));
    // Created after Top but left at the default sort order, so creation order alone would wrongly
    // put it last in the list.
    sw::SceneObject* under = f.scene->create("Under");
    under->add<sw::ui::Canvas>();
    under->add<Image>(glm::vec4(1));

    const auto items = f.world.engine().ui().drawList(*f.scene);
    std::vector<std::string> order;
    for (const auto& i : items)
        order.push_back(i.source->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Ring", "Label", "Under", "Top"}));

    const auto& r = items[1];
    EXPECT_EQ(r.kind, sw::ui::UiSystem::DrawItem::Kind::Quad);
    EXPECT_EQ(r.icon, "ring");
    EXPECT_EQ(r.color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_NEAR(r.placement.rotation(), 30.0f, 1e-3f);
    EXPECT_EQ(r.shape.size(), 5u);  // the centre, the bottom midpoint, two corners, the top midpoint
    const auto& t = items[2];
    EXPECT_EQ(t.kind, sw::ui::UiSystem::DrawItem::Kind::Text);
    EXPECT_EQ(t.text, "3X");
    // Font size 50 times the label's own scale 1.5 times the canvas scale, which is 1 on the
    // fixture's 1920×1080 screen.
    EXPECT_FLOAT_EQ(t.fontPixels, 75.0f);
}

TEST(UiLayout, TextMeasureCountsCharactersNotBytes) {
    sw::ui::Text t("Süper\nok", 20);
    const glm::vec2 size = t.measure();
    // The longest line sets the width: "Süper" is 5 characters, although ü takes two bytes in
    // UTF-8. The height counts both lines.
    EXPECT_FLOAT_EQ(size.x, 5 * 20 * sw::ui::Text::kAdvance);
    EXPECT_FLOAT_EQ(size.y, 2 * 20 * sw::ui::Text::kLineHeight);
    EXPECT_EQ(sw::ui::Text::alignmentPoint(sw::ui::Text::Alignment::TopLeft), glm::vec2(0, 1));
    EXPECT_EQ(sw::ui::Text::alignmentPoint(sw::ui::Text::Alignment::Right), glm::vec2(1, 0.5f));
    EXPECT_EQ(sw::ui::Text::alignmentPoint(sw::ui::Text::Alignment::Bottom), glm::vec2(0.5f, 0));
}

}  // namespace
