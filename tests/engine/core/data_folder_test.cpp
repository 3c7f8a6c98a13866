/*
 * Builds a throwaway folder tree under the system's temporary directory and asks
 * DataFolder::find() which data folder belongs to an executable in it. The main test adds folders
 * one at a time, so each expectation depends on what the steps before it created. The last test
 * leaves the made-up tree and checks the folder that the running test program finds for itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/data_folder.h"

namespace {

namespace fs = std::filesystem;
using sw::DataFolder;

// A made-up build folder and installed prefix, each with or without its data.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture do not share a tree.
        root_ = fs::temp_directory_path() /
                ("sideways-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from a run that never reached TearDown would break the expectation that
        // nothing is found at first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "build");
        fs::create_directories(root_ / "prefix" / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(DataFolderTest, TheOverrideThenBesideTheExecutableThenTheInstalledShare) {
    const fs::path built = root_ / "build" / "sideways";
    const fs::path installed = root_ / "prefix" / "bin" / "sideways";
    EXPECT_EQ(DataFolder::find(built, ""), fs::path()) << "nothing there yet";

    fs::create_directories(root_ / "prefix" / "share" / "sideways");
    // Paths compare element by element, so an answer still holding "bin/.." would not equal this
    // one.
    EXPECT_EQ(DataFolder::find(installed, ""), (root_ / "prefix" / "share" / "sideways").lexically_normal());

    fs::create_directories(root_ / "prefix" / "bin" / "data");
    EXPECT_EQ(DataFolder::find(installed, ""), root_ / "prefix" / "bin" / "data")
        << "beside the executable wins";

    fs::create_directories(root_ / "build" / "data");
    EXPECT_EQ(DataFolder::find(built, ""), root_ / "build" / "data");

    const fs::path elsewhere = root_ / "elsewhere";
    // build/data exists by now, so an empty answer shows that find() does not fall back to it.
    EXPECT_EQ(DataFolder::find(built, elsewhere.string()), fs::path()) << "a wrong override is not bypassed";
    fs::create_directories(elsewhere);
    EXPECT_EQ(DataFolder::find(built, elsewhere.string()), elsewhere);
}

TEST_F(DataFolderTest, AFileIsNoDataFolder) {
    fs::create_directories(root_ / "prefix" / "share");
    {
        // A plain file takes the name that the share folder would have, so existence alone must
        // not be enough.
        std::FILE* f = std::fopen((root_ / "prefix" / "share" / "sideways").c_str(), "w");
        std::fclose(f);
    }
    EXPECT_EQ(DataFolder::find(root_ / "prefix" / "bin" / "sideways", ""), fs::path());
}

TEST(DataFolder, TheRunningTestsFindTheBuildFoldersData) {
    ASSERT_FALSE(DataFolder::path().empty());
    EXPECT_TRUE(fs::exists(DataFolder::of("fonts/DejaVuSans.ttf")));
    EXPECT_TRUE(fs::is_directory(DataFolder::of("tracks")));
}

}  // namespace
