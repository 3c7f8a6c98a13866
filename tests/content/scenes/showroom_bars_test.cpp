// A player's windowed run measures the cars' figures on a worker while the menu comes up: the
// showroom's bars fill once the figures are made, each car's from its own.
#include <gtest/gtest.h>

#include "content/scenes/build_list.h"
#include "content/scenes/showroom_bars.h"
#include "content/vehicles/vehicle_figures.h"
#include "engine/ui/slider.h"
#include "game/menu/main_menu.h"
#include "support/test_world.h"

namespace {

TEST(ShowroomBars, BarsMeasuredAsideFillOnceTheFiguresAreMade) {
    // Started before the world exists, so the scene may load while the figures are still being
    // made; the future is kept to wait on below.
    std::future<void> aside = content::measureVehicleFiguresAside();
    test::TestWorld world;
    world.loadFrom(content::buildList(), 0);
    aside.wait();
    // The figures are certain to be made by now; these frames give the bars their chance to take
    // them over.
    world.frames(2);
    auto menus = world.scene().behavioursOf<game::MainMenu>();
    ASSERT_EQ(menus.size(), 1u);
    const game::MainMenu& menu = *menus.front();
    const auto* figures = content::vehicleFiguresIfMade();
    ASSERT_NE(figures, nullptr);
    ASSERT_EQ(menu.vehicleSetting.size(), figures->size());
    for (std::size_t i = 0; i < figures->size(); ++i) {
        SCOPED_TRACE(menu.vehicleSetting[i].name);
        const auto want = content::ShowroomBars::barsOf((*figures)[i]);
        // Rules out a match between two empty bars.
        EXPECT_GT(want.speed, 5.0f);
        // Compared exactly: the menu should hold the very numbers `barsOf` gives for the figures
        // at the same index.
        EXPECT_EQ(menu.vehicleSetting[i].vehiclePower.speed, want.speed);
        EXPECT_EQ(menu.vehicleSetting[i].vehiclePower.braking, want.braking);
        EXPECT_EQ(menu.vehicleSetting[i].vehiclePower.nitro, want.nitro);
    }
    // The slider runs on a hundredth of the bar's figure: a speed of 60 stands at 0.6.
    EXPECT_FLOAT_EQ(
        menu.menuGUI.VehicleSpeed->value(),
        menu.vehicleSetting[static_cast<std::size_t>(menu.shownVehicle())].vehiclePower.speed / 100.0f);
    for (const content::ShowroomBars* bars : world.scene().behavioursOf<content::ShowroomBars>())
        EXPECT_FALSE(bars->enabled()) << "done once the bars are in";
}

}  // namespace
