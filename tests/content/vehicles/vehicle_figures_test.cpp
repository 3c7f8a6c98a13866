#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "content/vehicles/vehicle_figures.h"
#include "vehicle/vehicle_catalogue.h"

namespace {

// The garage sells the cars in rising price; each dearer car must be the quicker one, and apart
// enough that a player feels it.
TEST(VehicleFigures, EachDearerCarIsQuickerAndTheFiguresAreACars) {
    const auto& figures = content::vehicleFigures();
    const auto& list = sw::VehicleCatalogue::cars();
    ASSERT_EQ(figures.size(), list.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const auto& f = figures[i];
        const std::string name(list[i].name);
        SCOPED_TRACE(name);
        std::printf("%s: top %.0f km/h, 0-100 %.2f s, 100-0 %.1f m (%.2f g)\n", name.c_str(), f.topSpeedKmh,
                    f.zeroTo100, f.stopFrom100, f.gripG);
        EXPECT_GT(f.topSpeedKmh, 150.0f);
        EXPECT_LT(f.topSpeedKmh, 320.0f);
        EXPECT_GT(f.zeroTo100, 2.5f);
        EXPECT_LT(f.zeroTo100, 15.0f);
        EXPECT_GT(f.gripG, 0.5f);
        EXPECT_LT(f.gripG, 1.6f);
        if (i == 0)
            continue;
        const auto& cheaper = figures[i - 1];
        EXPECT_GT(list[i].price, list[i - 1].price);
        EXPECT_LT(f.zeroTo100, cheaper.zeroTo100 * 0.95f) << "clearly quicker off the line";
        EXPECT_GT(f.topSpeedKmh, cheaper.topSpeedKmh + 10.0f);
    }
}

}  // namespace
