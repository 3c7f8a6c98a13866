/*
 * Drives toggles, sliders, dropdowns and filled images through both of their inputs, setters
 * called from code and touches sent through UiFixture, and compares the resulting value with what
 * the listeners heard. Listeners collect into a vector, so a missing, doubled or misordered
 * notification fails the test. Tests without touches build the control on its own, with no scene.
 * Screen positions are in pixels with y pointing up, and the expected numbers follow from the
 * sizes given to the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using sw::ui::Dropdown;
using sw::ui::Image;
using sw::ui::Slider;
using sw::ui::Toggle;

// Screen point on which f.centred() places the middle of a top-level object.
constexpr glm::vec2 kCentre{960, 540};

TEST(UiToggle, ListenersHearOnlyChangesAlsoFromCode) {
    uitest::UiFixture f;
    auto* t = f.centred("Audio", {100, 100})->add<Toggle>(true);
    auto* check = f.centred("Check", {80, 80}, &t->object())->add<Image>();
    t->setCheckmark(check);
    std::vector<bool> heard;
    t->addValueChangedListener([&](bool on) { heard.push_back(on); });

    t->setIsOn(true);  // already on
    EXPECT_TRUE(heard.empty());
    t->setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(check->enabled());
    // The silent setter skips the listeners only; the checkmark must still follow the value.
    t->setIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_TRUE(check->enabled());

    f.tap(kCentre);  // a tap on the checkmark is a tap on the toggle
    EXPECT_FALSE(t->isOn());
    f.tap(kCentre);
    // The first false came from setIsOn(false), the other two entries from the taps; the silent
    // change left no trace.
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
}

TEST(UiSlider, ValuesAreClampedAndRoundedWhenWholeNumbersAreAsked) {
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    // Each slider starts at 5 in the range 0 to 10. NaN must therefore end at the minimum, not at
    // the old value, and rounding 9.7 up to 10 still stays inside the range.
    const Case cases[] = {
        {-5.0f, false, 0.0f},
        {15.0f, false, 10.0f},
        {3.3f, false, 3.3f},
        {3.3f, true, 3.0f},
        {3.5f, true, 4.0f},
        {9.7f, true, 10.0f},
        {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + (c.whole ? " whole" : ""));
        Slider s(0.0f, 10.0f, 5.0f);
        // Set before the value, so that the rounding happens in setValue() itself.
        s.setWholeNumbers(c.whole);
        s.setValue(c.set);
        EXPECT_EQ(s.value(), c.expected);
    }
}

TEST(UiSlider, ListenersHearEveryChangeOnceIncludingARangeThatClampsTheValue) {
    Slider s(0.0f, 2.0f, 1.0f);
    std::vector<float> heard;
    s.addValueChangedListener([&](float v) { heard.push_back(v); });
    s.setValue(1.0f);
    s.setValue(0.35f);
    s.setValue(0.35f);
    s.setValueWithoutNotify(0.5f);
    s.setRange(1.0f, 3.0f);  // 0.5 is now below the range
    s.setRange(3.0f, 1.0f);  // reversed: the same range, nothing moves
    // Two entries only: 0.35 from the first setValue(0.35f), and 1.0 from setRange(1, 3) lifting
    // the silent 0.5 to the new minimum. Setting 1.0 at the start and repeating 0.35 changed
    // nothing.
    EXPECT_EQ(heard, (std::vector<float>{0.35f, 1.0f}));
    EXPECT_EQ(s.minValue(), 1.0f);
    EXPECT_EQ(s.maxValue(), 3.0f);
}

TEST(UiSlider, DraggingJumpsOnTheTrackAndCarriesTheHandleFromWhereItWasTaken) {
    uitest::UiFixture f;
    // 400 wide on screen from x 760 to 1160: 40 pixels per unit.
    auto* s = f.centred("Sensitivity", {400, 40})->add<Slider>(0.0f, 10.0f, 5.0f);
    auto* fill = f.centred("Fill", {400, 40}, &s->object())->add<Image>();
    fill->setFillMethod(Image::FillMethod::Horizontal);
    s->setFill(fill);
    std::vector<float> heard;
    s->addValueChangedListener([&](float v) { heard.push_back(v); });

    // (860 - 760) / 40 = 2.5. The handle's centre is at 960 for the value 5, so this press is 100
    // px away from it.
    f.down({860, 540});  // on the track, away from the handle: jumps there
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    f.move({960, 545});
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
    // The drag goes on outside the rectangle, and the value stops at the maximum.
    f.move({2000, 545});  // past the end
    EXPECT_FLOAT_EQ(s->value(), 10.0f);
    f.up({2000, 545});
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);

    // Puts the handle's centre back at 760 + 5 * 40 = 960 without adding to the list.
    s->setValueWithoutNotify(5.0f);
    heard.clear();
    f.down({968, 540});  // 8 px right of the handle's centre: taking it moves nothing
    EXPECT_TRUE(heard.empty());
    // The 8 px between finger and handle are kept during the drag: 1008 - 8 = 1000, and (1000 -
    // 760) / 40 = 6.
    f.move({1008, 540});
    EXPECT_NEAR(s->value(), 6.0f, 1e-5f);
    // Switched on in mid-drag: the next move is (1030 - 8 - 760) / 40 = 6.55 before rounding.
    s->setWholeNumbers(true);
    f.move({1030, 540});  // 6.55 rounds up
    EXPECT_EQ(s->value(), 7.0f);
    f.up({1030, 540});
    // The fill shows the rounded value, 7 of 10, not the finger's 6.55.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
}

TEST(UiSlider, AHandleObjectRidesTheTrackAndIsWhereItCanBeTaken) {
    uitest::UiFixture f;
    auto* s = f.centred("Speed", {400, 40})->add<Slider>(0.0f, 1.0f, 0.0f);
    // Anchored at the left end of the track, halfway up; the slider moves it from there as the
    // value changes.
    sw::SceneObject* handle = f.make("Handle", {0, 0.5f}, {0, 0}, {60, 60}, &s->object());
    handle->get<sw::ui::RectTransform>()->setPivot({0.5f, 0.5f});
    s->setHandle(handle->get<sw::ui::RectTransform>());
    s->setValue(0.25f);
    // The placement is asked for after setValue(), so it shows the moved handle: 760 + 0.25 * 400
    // = 860.
    const auto h = f.world.engine().ui().placementOf(*handle->add<Image>());
    EXPECT_NEAR(h->centre().x, 860.0f, 1e-3f);

    // Taken as a press on the bare track, this would jump to (885 - 760) / 400 = 0.3125.
    f.down({885, 540});  // inside the 60-wide handle, 25 px off its centre
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    // Less the 25 px offset the handle is at 900, which gives (900 - 760) / 400 = 0.35.
    f.move({925, 540});
    EXPECT_NEAR(s->value(), 0.35f, 1e-6f);
    f.up({925, 540});
}

TEST(UiDropdown, ARowIsChosenByTappingTheControlThenTheRow) {
    uitest::UiFixture f;
    auto* d = f.centred("Layering", {300, 50})->add<Dropdown>(std::vector<std::string>{"A", "B", "C"});
    auto* caption = f.centred("Caption", {300, 50}, &d->object())->add<sw::ui::Text>();
    d->setCaption(caption);
    // A button where the list opens: the open list must take the touch, not the button.
    auto* under = f.make("Under", {0.5f, 0.5f}, {0, -150}, {300, 50})->add<sw::ui::Button>();
    int underClicks = 0;
    under->addClickListener([&] { ++underClicks; });
    std::vector<int> heard;
    d->addValueChangedListener([&](int i) { heard.push_back(i); });
    sw::ui::UiSystem& ui = f.world.engine().ui();

    f.tap(kCentre);
    ASSERT_TRUE(d->isOpen());
    // Rows of the dropdown's height hang below it, the first at the top.
    EXPECT_NEAR(ui.listRow(*d, 0)->centre().y, 490.0f, 1e-3f);
    // The control spans y 515 to 565, so the 50 px rows are centred at 490, 440 and 390. The last
    // one lies exactly over the button.
    EXPECT_NEAR(ui.listRow(*d, 2)->centre().y, 390.0f, 1e-3f);
    f.tap({960, 390});
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->selected(), 2);
    EXPECT_EQ(caption->text(), "C");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(underClicks, 0);

    // A chosen row closes the list, so each further choice needs its own tap on the control first.
    f.tap(kCentre);
    f.tap({960, 390});  // the same row again: no change to hear
    f.tap(kCentre);
    f.tap({100, 1000});  // outside the list: it closes and nothing is chosen
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(heard, (std::vector<int>{2}));

    // With the list closed the button below answers again.
    f.tap({960, 390});
    EXPECT_EQ(underClicks, 1);
}

TEST(UiDropdown, AListThatWouldLeaveTheScreenOpensUpwards) {
    uitest::UiFixture f;
    auto* d =
        f.make("Low", {0.5f, 0}, {0, 60}, {300, 50})->add<Dropdown>(std::vector<std::string>{"A", "B", "C"});
    // The middle of the control. Three rows of 50 px below its lower edge at 60 would reach y -90,
    // off the screen.
    f.tap({960, 85});
    ASSERT_TRUE(d->isOpen());
    sw::ui::UiSystem& ui = f.world.engine().ui();
    // The control spans y 60 … 110; the rows stack above it, the first on top.
    EXPECT_NEAR(ui.listRow(*d, 2)->centre().y, 135.0f, 1e-3f);
    EXPECT_NEAR(ui.listRow(*d, 0)->centre().y, 235.0f, 1e-3f);
    // 235 is the first row: stacking upwards keeps the reading order, so the index grows downwards
    // here too.
    f.tap({960, 235});
    EXPECT_EQ(d->selected(), 0);
}

TEST(UiDropdown, SelectionIsClampedAndSurvivesARebuiltList) {
    Dropdown d({"Over Flakes", "Under Flakes"});
    std::vector<int> heard;
    d.addValueChangedListener([&](int i) { heard.push_back(i); });
    d.setSelected(5);
    EXPECT_EQ(d.selected(), 1);
    d.setSelected(-3);
    EXPECT_EQ(d.selected(), 0);
    d.setSelected(1);
    // Emptying the list must not reset the selection, or the refilled list would come back with
    // row 0 instead of 1.
    d.clearOptions();
    d.addOptions({"Over Decals", "Under Decals"});
    EXPECT_EQ(d.selected(), 1);
    d.setOptions({"Only"});
    EXPECT_EQ(d.selected(), 0);  // clamped silently
    // Only the three setSelected() calls are heard, with the clamped index and not the one asked
    // for: 5 gives 1, -3 gives 0.
    EXPECT_EQ(heard, (std::vector<int>{1, 0, 1}));
}

TEST(UiImage, FillShapesCoverTheFilledPartOfTheRectangle) {
    using V = std::vector<glm::vec2>;
    struct Case {
        const char* what;
        Image::FillMethod method;
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        V shape;
    };
    const V whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Points lie in the unit square with (0, 0) at the bottom left. Bars run counter-clockwise
    // from their lower left corner; a partial pie starts at the centre and follows the rim in fill
    // direction, adding each corner it passes. A quarter clockwise from the bottom thus goes
    // through (0, 0) to (0, 0.5). A full pie is the plain rectangle without a centre point, and an
    // empty fill has no points.
    const Case cases[] = {
        {"no fill method shows all", Image::FillMethod::None, Image::FillOrigin::Bottom, true, 0.2f, whole},
        {"bar from the left",
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Left,
         true,
         0.4f,
         {{0, 0}, {0.4f, 0}, {0.4f, 1}, {0, 1}}},
        {"bar from the right",
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Right,
         true,
         0.25f,
         {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
        {"empty bar", Image::FillMethod::Horizontal, Image::FillOrigin::Left, true, 0.0f, {}},
        {"column from the top",
         Image::FillMethod::Vertical,
         Image::FillOrigin::Top,
         true,
         0.5f,
         {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}},
        {"quarter pie clockwise from the bottom",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Bottom,
         true,
         0.25f,
         {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
        {"quarter pie counter-clockwise from the bottom",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Bottom,
         false,
         0.25f,
         {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {"half pie clockwise from the top",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Top,
         true,
         0.5f,
         {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {"full pie", Image::FillMethod::Radial360, Image::FillOrigin::Bottom, true, 1.0f, whole},
        {"empty pie", Image::FillMethod::Radial360, Image::FillOrigin::Bottom, true, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        const V shape = image.fillShape();
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(shape.size(), c.shape.size());
        for (std::size_t i = 0; i < shape.size(); ++i) {
            EXPECT_NEAR(shape[i].x, c.shape[i].x, 1e-6f) << "point " << i;
            EXPECT_NEAR(shape[i].y, c.shape[i].y, 1e-6f) << "point " << i;
        }
    }
    Image clamped;
    clamped.setFillAmount(1.7f);
    EXPECT_EQ(clamped.fillAmount(), 1.0f);
    clamped.setFillAmount(-0.2f);
    EXPECT_EQ(clamped.fillAmount(), 0.0f);
}

}  // namespace
