#include "engine/render/shader_catalog.h"

namespace sw::render {

const std::vector<ShaderCatalog::Entry>& ShaderCatalog::all() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        // Lit opaque surfaces; "_Transparency" below 1 fades an object out (0 is see-through).
        // Big surfaces (the size classes 1 and 2) are lit per corner.
        e.push_back({.name = "Standard",
                     .floats = {{"_Glossiness", 0.3f}, {"_Metallic", 0.0f}, {"_Transparency", 1.0f}},
                     .colors = {{"_Color", {1, 1, 1, 1}}, {"_EmissionColor", {0, 0, 0, 1}}},
                     .fades = true,
                     .perCornerFrom = 1,
                     .perCornerDefine = "VERTEX_LIT"});
        // Rims: the colour last written of "_Color" and "_DiffuseColor" is shown, because the
        // garage restores the saved rim colour into one and the colour picker writes the other.
        e.push_back({.name = "Rim",
                     .floats = {{"_Glossiness", 0.75f}, {"_Metallic", 0.8f}},
                     .colors = {{"_Color", {1, 1, 1, 1}}, {"_DiffuseColor", {1, 1, 1, 1}}},
                     .program = "rim",
                     .latestColorUniform = "uRimColor",
                     .latestColorA = "_Color",
                     .latestColorB = "_DiffuseColor"});
        e.push_back({.name = "CarPaint",
                     .keywords = {"FLAKES", "DECALS", "REF", "DECALS_Under", "REF_Under"},
                     .floats = {{"_Metallic", 0.3f},
                                {"_Glossiness", 0.7f},
                                {"_FresnelScale", 0.5f},
                                {"_FresnelPaintExponent", 3.0f},
                                {"_FlakesQuantity", 0.5f},
                                {"_FlakesMetallic", 0.8f},
                                {"_FlakesSmoothness", 0.8f},
                                {"_FlakesSize", 0.5f},
                                {"_FlakesDistance", 8.0f},
                                {"_ReflectionIntensity", 0.7f},
                                {"_ReflectionStrength", 0.06f},
                                {"_ReflectionExponent", 5.0f},
                                {"_ReflectionBlur", 0.2f},
                                {"_ClearCoatSmoothness", 0.9f},
                                {"_ClearCoatNormalScale", 0.1f},
                                {"_FlakesColorOverride", 0.0f},
                                {"_ReflectionColorOverride", 0.0f},
                                {"_TwoToneHeight", 0.0f}},
                     .colors = {{"_Color", {0.8f, 0.1f, 0.1f, 1}},
                                {"_SecondaryPaint", {0.3f, 0.0f, 0.05f, 1}},
                                {"_EmissionColor", {0, 0, 0, 1}},
                                {"_ReflectionColor", {1, 1, 1, 1}},
                                {"_1DecalColor", {1, 1, 1, 1}},
                                {"_2DecalColor", {0.1f, 0.1f, 0.1f, 1}},
                                {"_3DecalColor", {1, 0.8f, 0.1f, 1}},
                                {"_4DecalColor", {0.1f, 0.3f, 0.9f, 1}},
                                {"_5DecalColor", {1, 1, 1, 1}}},
                     .program = "carpaint"});
        // Asphalt with painted edge and centre lines, drawn from the strip's texture coordinates;
        // its program is always lit per corner.
        e.push_back(
            {.name = "Road",
             .floats = {{"_Glossiness", 0.15f}, {"_LineWidth", 0.03f}},
             .colors = {{"_Color", {0.22f, 0.22f, 0.24f, 1}}, {"_LineColor", {0.95f, 0.95f, 0.9f, 1}}},
             .program = "road",
             .perCornerFrom = 0});
        // The showroom's polished tiles, which mirror the backdrop round them (a cylinder of
        // "_HallRadius" metres) and its "_PanelCount" light panels ("_PanelWidth" wide, from
        // "_PanelBottom" to "_PanelTop" above the floor, metres); the pool of light on the floor
        // fades out toward "_PoolRadius" metres from the centre.
        e.push_back({.name = "ShowroomFloor",
                     .floats = {{"_TileSize", 1.5f},
                                {"_PoolRadius", 7.0f},
                                {"_HallRadius", 12.0f},
                                {"_PanelCount", 12.0f},
                                {"_PanelWidth", 0.5f},
                                {"_PanelBottom", 1.0f},
                                {"_PanelTop", 5.5f}},
                     .colors = {{"_Color", {0.12f, 0.12f, 0.13f, 1}},
                                {"_LineColor", {0.04f, 0.04f, 0.045f, 1}},
                                {"_LightColor", {1.0f, 0.97f, 0.92f, 1}},
                                {"_WallColor", {0.3f, 0.3f, 0.33f, 1}}},
                     .program = "showroomfloor"});
        e.push_back({.name = "Unlit",
                     .floats = {{"_Transparency", 1.0f}},
                     .colors = {{"_Color", {1, 1, 1, 1}}},
                     .fades = true,
                     .program = "unlit"});
        e.push_back({.name = "Particle",
                     .colors = {{"_TintColor", {0.8f, 0.8f, 0.8f, 0.2f}}},
                     .transparent = true,
                     .program = "unlit"});
        e.push_back({.name = "SkidMark",
                     .colors = {{"_Color", {0.05f, 0.05f, 0.05f, 0.6f}}},
                     .transparent = true,
                     .program = "unlit"});
        return e;
    }();
    return entries;
}

const ShaderCatalog::Entry* ShaderCatalog::find(std::string_view shader) {
    for (const Entry& e : all()) {
        if (e.name == shader)
            return &e;
    }
    return nullptr;
}

const ShaderCatalog::Entry& ShaderCatalog::get(std::string_view shader) {
    static const Entry& fallback = *find(kFallback);
    const Entry* e = find(shader);
    return e != nullptr ? *e : fallback;
}

}  // namespace sw::render
