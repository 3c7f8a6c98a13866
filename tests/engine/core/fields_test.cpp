#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace {

struct Price {
    int amount = 0;
    void describe(sw::Fields& f) const { f.add("amount", amount); }
};

struct Shop {
    bool open = true;
    float rate = 0.5f;
    Price entry{3};
    std::vector<Price> cars{{10}, {25}};
    void describe(sw::Fields& f) const {
        f.add("open", open);
        f.add("rate", rate);
        f.nest("entry", entry);
        f.add("cars", cars);
    }
};

// A watcher that names one path gets that field alone, nested or listed, with the same value the
// full listing shows; a path that is only a prefix of a field, or runs past one, finds nothing.
TEST(Fields, OneWatchedPathCollectsOnlyThatField) {
    sw::Fields all;
    Shop{}.describe(all);
    for (const std::string path : {"open", "rate", "entry.amount", "cars.1.amount", "cars.0.amount"}) {
        SCOPED_TRACE(path);
        sw::Fields one(path);
        Shop{}.describe(one);
        ASSERT_EQ(one.values().size(), 1u);
        EXPECT_EQ(one.values().at(path), all.values().at(path));
    }
    for (const std::string path : {"ope", "openx", "entry", "entry.", "cars.1", "cars.2.amount", "rate.x"}) {
        SCOPED_TRACE(path);
        sw::Fields none(path);
        Shop{}.describe(none);
        EXPECT_TRUE(none.values().empty());
    }
}

}  // namespace
