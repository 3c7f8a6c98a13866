#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/shader_library.h"

namespace sw {
class Scene;
namespace ui {
class UiSystem;
}
}  // namespace sw

namespace sw::render {

// Draws the UI's draw list over the 3D view: every quad, icon and glyph of a frame goes into one
// vertex batch. Icons are distance bitmaps in the font's atlas, drawn as glyphs are, so the UI
// needs three small programs however many shapes it shows.
class UiPainter {
  public:
    explicit UiPainter(ShaderLibrary& shaders) : shaders_(shaders) {}
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool init(std::string& problem);
    /// Returns the number of draw calls made. A `veil` with some opacity covers the screen under
    /// the UI (the 3D view while it is not ready to be seen).
    int draw(ui::UiSystem& ui, Scene& scene, glm::ivec2 screen, const glm::vec4& veil = glm::vec4(0.0f));

    /// The programs the UI of `scene` can draw with.
    static void wantedPrograms(const Scene& scene, std::vector<ShaderLibrary::Variant>& out);
    /// The shader's shape number of an icon name; 0 (a plain quad) for names it does not know.
    static int iconShape(std::string_view icon);

  private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;
    };
    enum class Batch { Glyph, Solid, Rounded };
    void addText(std::string_view text, float fontPixels, int alignment, const void* placement,
                 const glm::vec4& color);
    /// Starts a new run of vertices when the kind of thing drawn changes.
    void use(Batch batch);
    /// Where the atlas holds `shape`'s distance bitmap (made at its first use): the icon's uv 0 and 1.
    const std::pair<glm::vec2, glm::vec2>& iconCell(int shape);
    struct Run {
        Batch batch;
        std::size_t first;
    };
    static constexpr int kIconTexels = 128;  ///< distance bitmap texels across an icon
    static constexpr int kIconPadding = 8;   ///< texels of margin the distances reach out into

    ShaderLibrary& shaders_;
    FontAtlas font_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::unordered_map<int, std::pair<glm::vec2, glm::vec2>> iconCells_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace sw::render
