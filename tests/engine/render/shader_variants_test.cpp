#include <gtest/gtest.h>

#include "engine/platform/gl_window.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/shader_library.h"
#include "engine/render/shader_sources.h"

namespace {

// Every program, and every keyword combination of the car paint, builds both as desktop GLSL 3.30
// and as GLSL ES 3.00 (what phones compile), on Mesa's software renderer.
TEST(ShaderVariants, EveryProgramAndPaintVariantBuildsOnDesktopAndPhoneProfiles) {
    for (bool es : {false, true}) {
        SCOPED_TRACE(es ? "GLSL ES 3.00" : "GLSL 3.30 core");
        sw::GlWindow window;
        sw::GlWindow::Options o;
        o.offscreen = true;
        o.es = es;
        o.width = 64;
        o.height = 64;
        std::string problem;
        ASSERT_TRUE(window.open(o, problem)) << problem;
        sw::render::ShaderLibrary library(es);
        for (const std::string& name : sw::render::shaders::names()) {
            EXPECT_EQ(library.check(name, {}), "") << name;
        }
        for (const char* batch : {"UI_GLYPH", "UI_SOLID", "UI_ROUNDED"}) {
            EXPECT_EQ(library.check("ui", {batch}), "") << batch;
        }
        for (const char* program : {"standard", "unlit"})
            EXPECT_EQ(library.check(program, {"VERTEX_LIT"}), "") << program;
        // What the catalogue has the renderer ask for: each shader's program, lit per corner
        // with and without the shadow look-up where it is.
        using sw::render::ShaderCatalog;
        for (const ShaderCatalog::Entry& e : ShaderCatalog::all()) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(library.check(e.program, {}), "");
            if (e.perCornerFrom >= ShaderCatalog::kNeverPerCorner)
                continue;
            std::vector<std::string> lit;
            if (!e.perCornerDefine.empty())
                lit.push_back(e.perCornerDefine);
            EXPECT_EQ(library.check(e.program, lit), "");
            lit.push_back("UNSHADOWED");
            EXPECT_EQ(library.check(e.program, lit), "");
        }
        // The screen effects' layer laid over the picture, and the depth the blur is tested on.
        EXPECT_EQ(library.check("blit", {"LAYER"}), "");
        EXPECT_EQ(library.check("blit", {"OVER"}), "");
        EXPECT_EQ(library.check("dof", {"DEPTH_ONLY"}), "");
        const auto& keywords = sw::render::ShaderCatalog::find("CarPaint")->keywords;
        for (unsigned mask = 0; mask < (1u << keywords.size()); ++mask) {
            std::vector<std::string> on;
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                if (mask & (1u << k))
                    on.push_back(keywords[k]);
            }
            EXPECT_EQ(library.check("carpaint", on), "") << "variant " << mask;
        }
    }
}

}  // namespace
