/*
 * Pins the exact text of the numbered store keys, since a saved value is found again only under
 * the same spelling.
 */
#include "game/state/pref_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace game::keys {
namespace {

TEST(PrefKeys, FamiliesAppendTheNumberWithoutPadding) {
    // The number can also stand inside a key, as in renk14alindi. The last two rows try the
    // largest 32-bit int and a number with nothing around it.
    const std::pair<std::string, std::string_view> cases[] = {
        {bestTime(3), "BestTime3"},
        {bestTime(10), "BestTime10"},
        {levelStar(1), "LevelStar1"},
        {boughtVehicle(0), "BoughtVehicle0"},
        {vehicleWheelsColor(2), "VehicleWheelsColor2"},
        {vehicleSmokeColor(0), "VehicleSmokeColor0"},
        {renkAlindi(4), "renk4alindi"},
        {renkAlindi(14), "renk14alindi"},
        {tekerAlindi(1), "teker1alindi"},
        {paraAlindi(10), "para10alindi"},
        {numbered("X", 2147483647), "X2147483647"},
        {numbered("", 0, ""), "0"},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(key, expected);
    }
}

}  // namespace
}  // namespace game::keys
