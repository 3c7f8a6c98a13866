#pragma once

#include <string_view>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace render {
class Material;
}
namespace ui {
class Dropdown;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace sw

namespace game {

// A panel that edits one car body's paint live: fifteen sliders for its float parameters, five
// toggles (three shader keywords, two colour overrides), two drop-downs for the layering of the
// reflection and decal layers, nine colour setters fed by swatches, and four sub-menu pages. Every
// second it reads the material back into its controls, so they always show the real state. It edits
// the body renderer's own instance of the material: other bodies keep their paint, and nothing is
// saved. While the panel shows, the scene's orbit camera takes no drag or zoom.
class RuntimeEdit : public sw::Behaviour {
  public:
    sw::SceneObject* Mesh = nullptr;      ///< the car body
    sw::render::Material* Mat = nullptr;  ///< taken again from Mesh at every read-back

    sw::ui::Slider* _Metallic = nullptr;
    sw::ui::Slider* _Glossiness = nullptr;
    sw::ui::Slider* _FresnelScale = nullptr;
    sw::ui::Slider* _FresnelPaintExponent = nullptr;
    sw::ui::Slider* _FlakesQuantity = nullptr;
    sw::ui::Slider* _FlakesMetallic = nullptr;
    sw::ui::Slider* _FlakesSmoothness = nullptr;
    sw::ui::Slider* _FlakesSize = nullptr;
    sw::ui::Slider* _FlakesDistance = nullptr;
    sw::ui::Slider* _ReflectionIntensity = nullptr;
    sw::ui::Slider* _ReflectionStrength = nullptr;
    sw::ui::Slider* _ReflectionPower = nullptr;  ///< writes "_ReflectionExponent"
    sw::ui::Slider* _ReflectionBlur = nullptr;
    sw::ui::Slider* _ClearCoatSmoothness = nullptr;
    sw::ui::Slider* _ClearCoatNormalScale = nullptr;

    sw::ui::Toggle* _FlakesEnabled = nullptr;     ///< keyword "FLAKES"
    sw::ui::Toggle* _DecalsEnabled = nullptr;     ///< keyword "DECALS"
    sw::ui::Toggle* _ClearCoatEnabled = nullptr;  ///< keyword "REF"
    sw::ui::Toggle* _FlakesColorOverride = nullptr;
    sw::ui::Toggle* _ReflectionColorOverride = nullptr;
    sw::SceneObject* _ReflectionColor = nullptr;  ///< the reflection swatches, shown with their override

    sw::ui::Dropdown* _DecalsColorOver = nullptr;      ///< keyword "DECALS_Under"
    sw::ui::Dropdown* _ReflectionColorOver = nullptr;  ///< keyword "REF_Under"

    sw::SceneObject* _Base = nullptr;  ///< the four sub-menu pages
    sw::SceneObject* _Flakes = nullptr;
    sw::SceneObject* _Decals = nullptr;
    sw::SceneObject* _Reflection = nullptr;
    sw::SceneObject* Canvas = nullptr;  ///< the panel as a whole

    // Sliders: the parameter takes the slider's value as it is.
    void set_Metallic();
    void set_Glossiness();
    void set_FresnelScale();
    void set_FresnelPaintExponent();
    void set_FlakesQuantity();
    void set_FlakesMetallic();
    void set_FlakesSmoothness();
    void set_FlakesSize();
    void set_FlakesDistance();
    void set_ReflectionIntensity();
    void set_ReflectionStrength();
    void set_ReflectionPower();
    void set_ReflectionBlur();
    void set_ClearCoatSmoothness();
    void set_ClearCoatNormalScale();

    // Toggles and drop-downs: g carries the control read.
    void set_FlakesEnabled(sw::SceneObject* g);
    void set_DecalsEnabled(sw::SceneObject* g);
    void set_ClearCoatEnabled(sw::SceneObject* g);
    void set_FlakesColorOverride(sw::SceneObject* g);
    void set_ReflectionColorOverride(sw::SceneObject* g);
    void set_DecalsColorOver(sw::SceneObject* g);
    void set_ReflectionColorOver(sw::SceneObject* g);

    // Colour setters: g is a swatch; its image's colour is taken.
    void set_Color(sw::SceneObject* g);
    void set_SecondaryPaint(sw::SceneObject* g);
    void set_EmissionColor(sw::SceneObject* g);
    void set_ReflectionColor(sw::SceneObject* g);
    void set_1DecalColor(sw::SceneObject* g);
    void set_2DecalColor(sw::SceneObject* g);
    void set_3DecalColor(sw::SceneObject* g);
    void set_4DecalColor(sw::SceneObject* g);
    void set_5DecalColor(sw::SceneObject* g);

    // Sub-menus: exactly one page shows afterwards.
    void BaseMenu();
    void FlakesMenu();
    void DecalsMenu();
    void ReflectionMenu();
    /// Shows or hides the panel; the orbit camera takes input exactly while it is hidden.
    void set_Settings();

    [[nodiscard]] const char* typeName() const override { return "RuntimeEdit"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    /// The read-back.
    void upd();
    bool On();
    void SetKeyword(std::string_view keyword, bool state);
    void setFloat(std::string_view param, const sw::ui::Slider* slider);
    void setColor(std::string_view param, sw::SceneObject* swatch);
    void followPanel();
};

}  // namespace game
