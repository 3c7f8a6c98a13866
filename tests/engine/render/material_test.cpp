/*
 * Covers materials at three levels: a single material's parameters, keywords and drawing pass; the
 * library that hands out named materials and separate instances; and the renderer that makes such
 * an instance when asked for its own material. Library and renderer tests compare addresses,
 * because what matters there is whether two users share one material or hold their own. The last
 * test fixes the exact text of a material dump.
 */
#include <gtest/gtest.h>

#include "engine/automation/render_commands.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_catalog.h"
#include "support/test_world.h"

namespace {

using sw::render::Material;
using sw::render::MaterialLibrary;

TEST(Material, CarPaintOffersEveryParameterTheEditorEdits) {
    // Nothing is written to this material, so each parameter found below must come from its
    // shader.
    const Material paint("Paint", "CarPaint");
    for (const char* f :
         {"_Metallic", "_Glossiness", "_FresnelScale", "_FresnelPaintExponent", "_FlakesQuantity",
          "_FlakesMetallic", "_FlakesSmoothness", "_FlakesSize", "_FlakesDistance", "_ReflectionIntensity",
          "_ReflectionStrength", "_ReflectionExponent", "_ReflectionBlur", "_ClearCoatSmoothness",
          "_ClearCoatNormalScale", "_FlakesColorOverride", "_ReflectionColorOverride"}) {
        EXPECT_TRUE(paint.hasFloat(f)) << f;
    }
    for (const char* c : {"_Color", "_SecondaryPaint", "_EmissionColor", "_ReflectionColor", "_1DecalColor",
                          "_2DecalColor", "_3DecalColor", "_4DecalColor", "_5DecalColor"}) {
        EXPECT_TRUE(paint.hasColor(c)) << c;
    }
    // The order is part of the check: variantKey lists enabled keywords in this order, so moving
    // an entry would change the keys of paints that use several.
    const auto& keywords = sw::render::ShaderCatalog::find("CarPaint")->keywords;
    EXPECT_EQ(keywords, (std::vector<std::string>{"FLAKES", "DECALS", "REF", "DECALS_Under", "REF_Under"}));
    EXPECT_TRUE(paint.keywords().empty()) << "a new paint starts with every layer off";
}

TEST(Material, ParametersReadBackAsWrittenAndMissingOnesReadZero) {
    Material m("m", "Standard");
    // Reading an unknown name gives zero and no error, so a misspelt name goes unnoticed by the
    // caller.
    EXPECT_EQ(m.getFloat("_Nothing"), 0.0f);
    EXPECT_EQ(m.getColor("_Nothing"), glm::vec4(0.0f));
    m.setFloat("_Transparency", 0.25f);
    m.setColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    m.setFloat("_Custom", 3.0f);  // a parameter no shader reads is still kept
    EXPECT_EQ(m.getFloat("_Transparency"), 0.25f);
    EXPECT_EQ(m.getColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(m.getFloat("_Custom"), 3.0f);
    // An unknown shader falls back to Standard at construction; setShader does the same.
    EXPECT_EQ(Material("x", "NoSuchShader").shader(), "Standard");
}

TEST(Material, VariantKeyFollowsTheShadersOwnKeywordsInCatalogOrder) {
    struct Case {
        std::vector<std::string> on;
        std::string key;
        const char* shows;
    };
    // A key is the shader's name, then a plus sign and the name of each enabled keyword the shader
    // knows. Enabling REF before FLAKES still gives CarPaint+FLAKES+REF, so one set of keywords
    // cannot lead to two variants.
    const Case cases[] = {
        {{}, "CarPaint", "no keyword: the plain paint"},
        {{"REF", "FLAKES"}, "CarPaint+FLAKES+REF", "order of enabling does not matter"},
        {{"DECALS_Under", "DECALS", "REF_Under", "REF", "FLAKES"},
         "CarPaint+FLAKES+DECALS+REF+DECALS_Under+REF_Under",
         "all five"},
        {{"FLAKES", "_NOT_A_KEYWORD"},
         "CarPaint+FLAKES",
         "a keyword the shader lacks compiles no new variant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        Material m("p", "CarPaint");
        for (const auto& k : c.on)
            m.enableKeyword(k);
        EXPECT_EQ(m.variantKey(), c.key);
    }
    Material m("p", "CarPaint");
    m.setKeyword("FLAKES", true);
    // Read after the first enabling, so the comparison measures the repeated one alone.
    const auto before = m.revision();
    m.enableKeyword("FLAKES");
    EXPECT_EQ(m.revision(), before) << "enabling an enabled keyword is no change";
    m.setKeyword("FLAKES", false);
    EXPECT_FALSE(m.isKeywordEnabled("FLAKES"));
    EXPECT_EQ(m.variantKey(), "CarPaint");
}

TEST(Material, BlendedPassForFadedObstaclesAndSmokeOnly) {
    // _Transparency works as opacity: 1 is solid and lower values are see-through. Standard blends
    // according to it, Particle and SkidMark blend whatever it says, and CarPaint ignores it.
    Material obstacle("o", "Standard");
    EXPECT_FALSE(obstacle.blended());
    obstacle.setFloat("_Transparency", 0.5f);
    EXPECT_TRUE(obstacle.blended()) << "a fading obstacle is drawn see-through";
    obstacle.setFloat("_Transparency", 1.0f);
    EXPECT_FALSE(obstacle.blended());
    EXPECT_TRUE(Material("s", "Particle").blended());
    Material paint("p", "CarPaint");
    paint.setFloat("_Transparency", 0.0f);
    EXPECT_FALSE(paint.blended()) << "only shaders that fade honour _Transparency";
    paint.setShader("SkidMark");
    EXPECT_TRUE(paint.blended()) << "a material given another shader draws as that one";
    // The 0 written while this was a CarPaint survives both changes of shader and takes effect
    // once the shader is Standard.
    paint.setShader("NoSuchShader");
    EXPECT_EQ(paint.shader(), "Standard");
    EXPECT_TRUE(paint.blended()) << "the fallback fades, and _Transparency is 0";
}

TEST(Material, RimShowsWhicheverColourWasWrittenLast) {
    // latestColor returns the name of whichever colour was written later, and its first argument
    // on a tie, as here where neither has been written.
    Material rim("rim", "Rim");
    EXPECT_EQ(rim.latestColor("_Color", "_DiffuseColor"), "_Color") << "defaults: ties go to the first";
    rim.setColor("_DiffuseColor", {1, 0, 0, 1});  // start-up restores the saved rim colour here
    EXPECT_EQ(rim.latestColor("_Color", "_DiffuseColor"), "_DiffuseColor");
    rim.setColor("_Color", {0, 1, 0, 1});  // then the colour picker writes this one
    EXPECT_EQ(rim.latestColor("_Color", "_DiffuseColor"), "_Color");
    // The copy has to take over the order of writes. If it began counting afresh, its first write
    // could rank below the inherited write of _Color, and the new colour would not show.
    auto copy = rim.clone("copy");
    copy->setColor("_DiffuseColor", {0, 0, 1, 1});
    EXPECT_EQ(copy->latestColor("_Color", "_DiffuseColor"), "_DiffuseColor") << "a copy keeps counting on";
}

TEST(MaterialLibrary, NamesAreAppWideAndInstancesAreTheirOwn) {
    MaterialLibrary lib;
    // The first request makes the material. Later ones return that same object, and may leave out
    // the shader.
    Material& a = lib.obtain("Vehicle 0 Smoke", "Particle");
    a.setColor("_TintColor", {1, 0, 0, 0.2f});
    EXPECT_EQ(&lib.obtain("Vehicle 0 Smoke"), &a) << "a second scene gets the same material";
    EXPECT_EQ(lib.obtain("Vehicle 0 Smoke").getColor("_TintColor"), glm::vec4(1, 0, 0, 0.2f));
    Material& inst = lib.instantiate(a);
    EXPECT_EQ(inst.name(), "Vehicle 0 Smoke (Instance)");
    // Writing to the instance must not reach the material it was made from, which is checked next.
    inst.setColor("_TintColor", {0, 1, 0, 1});
    EXPECT_EQ(a.getColor("_TintColor"), glm::vec4(1, 0, 0, 0.2f));
    // Instances are found by name too; the added suffix keeps them from hiding their original.
    EXPECT_EQ(lib.find("Vehicle 0 Smoke (Instance)"), &inst);
    EXPECT_EQ(lib.find("Vehicle 0 Smoke"), &a);
    EXPECT_EQ(lib.find("nothing"), nullptr);
    // The library owns the instance, so inst must not be used after this.
    lib.release(&inst);
    EXPECT_EQ(lib.instanceCount(), 0u);
}

TEST(MeshRenderer, EditingOneBodysInstanceLeavesTheOtherBodyAlone) {
    test::TestWorld world;
    Material& paint = world.engine().materials().obtain("Paint 3", "CarPaint");
    sw::render::MeshRenderer* first = nullptr;
    sw::render::MeshRenderer* second = nullptr;
    auto mesh = sw::render::MeshFactory::box({1, 1, 1});
    // Both bodies start with the same paint and mesh, so a change leaking from one to the other
    // would show.
    world.load([&](sw::Scene& s) {
        first = s.create("Body A")->add<sw::render::MeshRenderer>(mesh, &paint);
        second = s.create("Body B")->add<sw::render::MeshRenderer>(mesh, &paint);
    });
    // material() makes a private instance on its first call and puts it in the renderer's place
    // for the shared one, while sharedMaterial() only returns what the renderer draws with. Merely
    // reading through material() therefore ends the sharing.
    Material* own = first->material();
    ASSERT_NE(own, &paint);
    EXPECT_EQ(first->material(), own) << "the instance is made once";
    own->enableKeyword("FLAKES");
    own->setFloat("_Metallic", 0.9f);
    EXPECT_FALSE(second->sharedMaterial()->isKeywordEnabled("FLAKES"));
    EXPECT_FALSE(paint.isKeywordEnabled("FLAKES"));
    EXPECT_EQ(first->sharedMaterial(), own) << "the body draws with its own instance";

    // Replacing the material (the paint shop) drops the instance.
    Material& other = world.engine().materials().obtain("Paint 4", "CarPaint");
    // The renderer gives its instance back to the library here, so own must not be used from now
    // on.
    first->setSharedMaterial(&other);
    EXPECT_EQ(first->sharedMaterial(), &other);
    EXPECT_EQ(world.engine().materials().instanceCount(), 0u);

    // Called only for its side effect: it makes an instance for the next load to clear away.
    second->material();
    EXPECT_EQ(world.engine().materials().instanceCount(), 1u);
    // Loading another scene ends the current one, and with it the objects behind first and second.
    world.load([](sw::Scene&) {}, "next");
    EXPECT_EQ(world.engine().materials().instanceCount(), 0u) << "instances end with their renderers' scene";
    EXPECT_TRUE(paint.hasColor("_Color")) << "shared materials outlive the scene";
}

TEST(MaterialDump, ShowsFloatsColoursAndKeywords) {
    Material m("Vehicle 0 Smoke", "Particle");
    m.setColor("_TintColor", {0.8f, 0.8f, 0.8f, 0.2f});
    m.enableKeyword("SOFT");
    const auto j = sw::render::dumpMaterial(m);
    // The whole text is compared, so key order, spacing and the empty floats object all count.
    // Values must print in their short form: 0.8f widened to double would otherwise read
    // 0.800000011920929.
    EXPECT_EQ(
        j.dump(),
        R"({"material":{"name":"Vehicle 0 Smoke","floats":{},"colors":{"_TintColor":[0.8,0.8,0.8,0.2]},"keywords":["SOFT"]}})");
}

}  // namespace
