/*
 * Turns measured car figures into showroom bar values from 5 to 100, trying again on each update
 * until the figures exist, then disabling itself.
 */
#include "content/scenes/showroom_bars.h"

#include <algorithm>

namespace content {

game::MainMenu::VehiclePower ShowroomBars::barsOf(const VehicleFigures& f) {
    game::MainMenu::VehiclePower p;
    p.speed = std::clamp(f.topSpeedKmh / 300.0f * 100.0f, 5.0f, 100.0f);
    // Less time fills more: 8 s gives (12 - 8) / 8 * 100 = 50, and 4 s or less gives 100. Zero or
    // below gets the minimum.
    p.braking = f.zeroTo100 > 0.0f ? std::clamp((12.0f - f.zeroTo100) / 8.0f * 100.0f, 5.0f, 100.0f) : 5.0f;
    p.nitro = std::clamp(f.gripG * 100.0f, 5.0f, 100.0f);
    return p;
}

bool ShowroomBars::fill(game::MainMenu& menu) {
    const std::vector<VehicleFigures>* figures = vehicleFiguresIfMade();
    if (figures == nullptr)
        return false;
    for (std::size_t i = 0; i < menu.vehicleSetting.size() && i < figures->size(); ++i)
        menu.vehicleSetting[i].vehiclePower = barsOf((*figures)[i]);
    return true;
}

void ShowroomBars::update() {
    if (menu == nullptr || fill(*menu))
        setEnabled(false);
}

}  // namespace content
