// A font file that cannot be used is refused with a reason before anything is drawn with it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/font_atlas.h"

namespace {

namespace fs = std::filesystem;

TEST(FontAtlas, AFontThatCannotBeReadIsRefusedWithAReason) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("sideways-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // before the path is handed on.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        const char* says;
    };
    // A path that cannot be read and a file with the wrong content give different reasons. The
    // short file's length is passed explicitly, because its text begins with a zero byte and would
    // otherwise come out empty.
    const Case cases[] = {
        {(dir / "missing.ttf").string(), "cannot read the font"},
        {dir.string(), "cannot read the font"},  // a folder
        {write("empty.ttf", ""), "is not a TrueType font"},
        {write("short.ttf", std::string("\0\1\0\0\0", 5)), "is not a TrueType font"},
        {write("text.ttf", "not a font at all, only words"), "is not a TrueType font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new atlas and message for each case, so a reason left by an earlier one cannot satisfy
        // the search.
        sw::render::FontAtlas atlas;
        std::string problem;
        EXPECT_FALSE(atlas.load(c.path, problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    fs::remove_all(dir);
}

}  // namespace
