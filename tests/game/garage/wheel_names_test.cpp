// The wheel letters as scripts and dumps see them: the shop's 72 display-wheel fields, the race
// car's 24 and the names the one helper spells.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/fields.h"
#include "game/garage/teker_giris.h"
#include "game/garage/teker_secme.h"
#include "game/garage/wheel_names.h"
#include "support/test_world.h"

namespace {

// The wheel fields of a behaviour in declared order, with the name of the object each refers to.
std::vector<std::pair<std::string, std::string>> wheelFields(const sw::Behaviour& b) {
    // Reads the fields through the behaviour's own description, the view that scripts and dumps
    // get. An entry counts when its key contains "teker" and its value is an object reference.
    // Other references with such a key would count too once assigned, so the test below assigns
    // wheels alone.
    sw::Fields f;
    b.describe(f);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : f.values().items()) {
        if (key.find("teker") != std::string::npos && value.is_object() && value.contains("ref"))
            out.emplace_back(key, value["ref"].get<std::string>());
    }
    return out;
}

// Sets are numbered from 1 and wheels from 0, so set 6 with wheel 3 gives "teker6D". The prefix is
// used as it stands, including a trailing space.
TEST(WheelNames, SetNumberAndLetterFollowThePrefix) {
    struct Case {
        const char* prefix;
        int set, wheel;
        const char* name;
    } const cases[] = {{"teker", 1, 0, "teker1A"},
                       {"teker", 6, 3, "teker6D"},
                       {"a2teker", 5, 2, "a2teker5C"},
                       {"Studio Wheel ", 3, 1, "Studio Wheel 3B"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::wheelName(c.prefix, c.set, c.wheel), c.name);
    EXPECT_STREQ(game::wheelLetter(0), "A");
    EXPECT_STREQ(game::wheelLetter(3), "D");
}

// Each object gets a name that encodes its position, so the checks show both the field's name and
// that it refers to the right wheel.
TEST(WheelNames, TheShopAndTheRaceCarNameTheirWheelFieldsAsBefore) {
    test::TestWorld world;
    game::TekerSecme* shop = nullptr;
    game::tekerGiris* car = nullptr;
    world.load([&](sw::Scene& s) {
        shop = s.create("Shop")->add<game::TekerSecme>();
        car = s.create("Car")->add<game::tekerGiris>();
        for (int c = 0; c < game::TekerSecme::kCars; ++c) {
            for (int m = 0; m < game::TekerSecme::kSets; ++m) {
                for (int w = 0; w < game::TekerSecme::kWheels; ++w) {
                    // Car and set count from 1 here and the wheel from 0: c = 1, m = 4, w = 2
                    // gives "2/5/2".
                    const std::string id =
                        std::to_string(c + 1) + "/" + std::to_string(m + 1) + "/" + std::to_string(w);
                    shop->ateker[c][m][w] = s.create("shop " + id);
                    // The race car has one group of wheels, so it is filled during the first
                    // display car's pass alone.
                    if (c == 0)
                        car->teker[m][w] = s.create("car " + id);
                }
            }
        }
    });

    const auto shopFields = wheelFields(*shop);
    // 3 cars × 6 sets × 4 wheels. This must hold before the fixed indices below are read.
    ASSERT_EQ(shopFields.size(), 72u);
    EXPECT_EQ(shopFields.front(), std::make_pair(std::string("a1teker1A"), std::string("shop 1/1/0")));
    EXPECT_EQ(shopFields[1].first, "a1teker1B");
    EXPECT_EQ(shopFields[4].first, "a1teker2A");
    // Skips car 1 (24 fields) and four sets of car 2 (16), then takes the third wheel: index 42.
    EXPECT_EQ(shopFields[24 + 4 * 4 + 2],
              std::make_pair(std::string("a2teker5C"), std::string("shop 2/5/2")));
    EXPECT_EQ(shopFields.back(), std::make_pair(std::string("a3teker6D"), std::string("shop 3/6/3")));

    const auto carFields = wheelFields(*car);
    ASSERT_EQ(carFields.size(), 24u);
    EXPECT_EQ(carFields.front(), std::make_pair(std::string("teker1A"), std::string("car 1/1/0")));
    // Index 9 is 2 × 4 + 1, the second wheel of the third set.
    EXPECT_EQ(carFields[9], std::make_pair(std::string("teker3B"), std::string("car 1/3/1")));
    EXPECT_EQ(carFields.back(), std::make_pair(std::string("teker6D"), std::string("car 1/6/3")));
}

}  // namespace
