// The paint shop's fourteen paints as a player previews them on the display car: fourteen cars
// that look apart, and a clear coat's highlight only on the paints that have one.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_shot.h"

namespace {

using sw::render::Image;

struct Box {
    int x0, y0, x1, y1;
};
// The display car, above the swatches.
constexpr Box kCar{480, 220, 920, 470};
// The bonnet's rear, the windscreen pillar and the roof's side: where the light above the car
// leaves its highlight on a glossy coat. The rear wheel's light rims and the showroom's light panels
// beyond the roof are outside it.
constexpr Box kHighlight{640, 256, 850, 370};

// Each paint in a run of its own, after the same frames, so that the turntable has turned the car
// alike in every picture and only the paint differs. Each test names its pictures apart: the tests
// run at once, and one's picture must not be overwritten before it is read.
Image preview(const std::string& test, int paint) {
    const std::string n = std::to_string(paint);
    return test::shootGame(test + "-paint-" + n,
                           "frames 5\ntap @CurrentPanel(1)\nframes 10\ntap @CustomizeVehicle\nframes 10\n"
                           "tap @OpenPaintShop\nframes 10\ntap @renk" +
                               n + "\nframes 10");
}

float channelGap(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

TEST(GaragePaints, FourteenPaintsGiveFourteenDifferentCars) {
    std::vector<Image> shots;
    for (int paint = 1; paint <= 14; ++paint) {
        shots.push_back(preview("finishes", paint));
        ASSERT_FALSE(shots.back().empty()) << "paint " << paint;
    }
    // The car's pixels: those some paint changes (the floor, the glass and the tyres it does not).
    std::vector<std::pair<int, int>> car;
    for (int y = kCar.y0; y < kCar.y1; y += 2) {
        for (int x = kCar.x0; x < kCar.x1; x += 2) {
            float spread = 0.0f;
            for (const Image& s : shots)
                spread =
                    std::max(spread, channelGap(glm::vec3(s.pixel(x, y)), glm::vec3(shots[0].pixel(x, y))));
            if (spread > 0.05f)
                car.emplace_back(x, y);
        }
    }
    ASSERT_GT(car.size(), 5000u) << "the car stands where the pictures are compared";
    // Two paints look apart when a good part of the car shows another colour, not when a few
    // flakes or a highlight differ.
    for (int a = 0; a < 14; ++a) {
        for (int b = a + 1; b < 14; ++b) {
            int differing = 0;
            for (const auto& [x, y] : car)
                differing +=
                    channelGap(glm::vec3(shots[a].pixel(x, y)), glm::vec3(shots[b].pixel(x, y))) > 0.1f;
            EXPECT_GT(static_cast<float>(differing) / static_cast<float>(car.size()), 0.3f)
                << "paints " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

TEST(GaragePaints, MattePaintsHaveNoHighlightWhereGlossyOnesHaveOne) {
    struct Case {
        int paint;
        bool glossy;
        const char* what;
    };
    const std::vector<Case> cases = {{1, true, "the free red, clear-coated"},
                                     {3, true, "the free black, clear-coated"},
                                     {13, false, "the matte lime"},
                                     {14, false, "the matte gunmetal"}};
    std::vector<Image> shots;
    for (const Case& c : cases) {
        shots.push_back(preview("matte", c.paint));
        ASSERT_FALSE(shots.back().empty()) << c.what;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A highlight is the light's own colour laid over the paint: white, whatever the paint's
        // hue. White that every paint shows alike (a rim, a lamp) is not the paint's.
        int white = 0;
        for (int y = kHighlight.y0; y < kHighlight.y1; ++y) {
            for (int x = kHighlight.x0; x < kHighlight.x1; ++x) {
                const glm::vec3 c(shots[i].pixel(x, y));
                if (std::min({c.x, c.y, c.z}) <= 0.55f)
                    continue;
                const bool paints = std::any_of(shots.begin(), shots.end(), [&](const Image& other) {
                    return channelGap(c, glm::vec3(other.pixel(x, y))) > 0.1f;
                });
                white += paints ? 1 : 0;
            }
        }
        if (cases[i].glossy) {
            EXPECT_GE(white, 8) << "a white highlight on the coat";
        } else {
            EXPECT_EQ(white, 0) << "no highlight: the paint's own colour all over";
        }
    }
}

}  // namespace
