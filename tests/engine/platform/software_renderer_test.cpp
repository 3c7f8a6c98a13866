/*
 * Checks that configuring the renderer fills in LP_NUM_THREADS when it is unset and keeps a value
 * that is already there.
 */
#include "engine/platform/software_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The variable as it was, put back afterwards.
struct SavedVariable {
    std::optional<std::string> value;
    SavedVariable() {
        // getenv returns null for an unset variable, so an empty optional means unset, which is
        // not the same as set to an empty string.
        if (const char* v = std::getenv("LP_NUM_THREADS"))
            value = v;
    }
    ~SavedVariable() {
        if (value) {
            setenv("LP_NUM_THREADS", value->c_str(), 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
    }
};

TEST(SoftwareRenderer, OneRasterThreadMoreThanTheCoresUnlessTheUserChose) {
    // Made before the first unsetenv; its destructor also runs when an ASSERT leaves the test
    // early.
    const SavedVariable saved;
    ASSERT_GE(sw::availableCores(), 1);

    unsetenv("LP_NUM_THREADS");
    sw::configureSoftwareRenderer();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(sw::availableCores() + 1));

    setenv("LP_NUM_THREADS", "1", 1);
    sw::configureSoftwareRenderer();
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "1");
}

}  // namespace
