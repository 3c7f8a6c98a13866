/*
 * Builds the triangles of one UI frame in a single vector, in painting order, then uploads them
 * together and draws them run by run. draw() empties the vertex and run lists, puts the veil first
 * and walks the UI's draw list, turning texts into glyph quads and outlines into triangle fans.
 * use() opens a new run when the next vertices need another program, so later items still cover
 * earlier ones. Text and most icons sample the same atlas texture and can therefore share a run.
 * init() must have succeeded before draw(), since it loads the font and creates the buffers.
 */
#include "engine/render/ui_painter.h"

#include <string>

#include <algorithm>
#include <cstddef>

#include "engine/core/data_folder.h"
#include "engine/core/scene.h"
#include "engine/render/icon_shapes.h"
#include "engine/render/shader_library.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/placement.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sw::render {

// Both names are still 0 when init() stopped at the font, and nothing is deleted then. Otherwise
// the GL context has to be current here.
UiPainter::~UiPainter() {
    if (vbo_ != 0)
        glDeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        glDeleteVertexArrays(1, &vao_);
}

// The font comes first, so a failed load fills `problem` and leaves no GL objects behind.
bool UiPainter::init(std::string& problem) {
    if (!font_.load(DataFolder::of("fonts/DejaVuSans.ttf").string(), problem))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call below records the buffer bound at that moment, so the buffer
    // must be bound before them. Locations 0 to 3 have to agree with the inputs of the "ui"
    // shader.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    return true;
}

// These defines must stay the same as kDefine in draw(), or a program is requested there that was
// not announced here. The scene makes no difference.
void UiPainter::wantedPrograms(const Scene& /*scene*/, std::vector<ShaderLibrary::Variant>& out) {
    for (const char* batch : {"UI_GLYPH", "UI_SOLID", "UI_ROUNDED"})
        out.push_back({"ui", {batch}});
}

// The plain arrow and its four directions share shape 3; draw() tells the directions apart by the
// name. Shape 1 is missing from the table because draw() gives it to anything sampled from the
// atlas.
int UiPainter::iconShape(std::string_view icon) {
    struct Named {
        std::string_view name;
        int shape;
    };
    static constexpr Named kShapes[] = {
        {"ring", 2},       {"arrow", 3},  {"arrow-right", 3}, {"arrow-left", 3}, {"arrow-up", 3},
        {"arrow-down", 3}, {"lock", 4},   {"star", 5},        {"pedal", 6},      {"steering", 7},
        {"disc", 8},       {"circle", 8}, {"rounded", 9},     {"check", 10}};
    for (const Named& n : kShapes) {
        if (n.name == icon)
            return n.shape;
    }
    return 0;
}

// Call this before adding the vertices it is for: a run stores just its first index and ends where
// the next one begins. With 12 glyph vertices held, switching to Solid records a run starting at
// 12.
void UiPainter::use(Batch batch) {
    if (runs_.empty() || runs_.back().batch != batch)
        runs_.push_back({batch, vertices_.size()});
}

// The reference stays valid while further icons are added, as an unordered_map does not move its
// elements. A cell that found no room is cached too, so its bake is not repeated.
const std::pair<glm::vec2, glm::vec2>& UiPainter::iconCell(int shape) {
    if (auto it = iconCells_.find(shape); it != iconCells_.end())
        return it->second;
    const int side = kIconTexels + 2 * kIconPadding;
    const std::vector<unsigned char> texels = IconShapes::bake(shape, kIconTexels, kIconPadding);
    glm::vec2 first(0.0f), last(0.0f);
    std::pair<glm::vec2, glm::vec2> cell{first, last};
    // A full atlas leaves the icon on one texel of nothing: drawn blank rather than wrong.
    if (font_.place(side, side, texels.data(), first, last)) {
        // The cell is 128 + 2 * 8 = 144 texels wide, so 8/144 of its uv span is cut from each
        // side. An icon's uv 0 to 1 then covers the inner 128 texels.
        const glm::vec2 margin =
            (last - first) * (static_cast<float>(kIconPadding) / static_cast<float>(side));
        cell = {first + margin, last - margin};
    }
    return iconCells_.emplace(shape, cell).first->second;
}

// `placementPtr` must point to a ui::Placement and `alignment` must hold a ui::Text::Alignment
// value, because both are simply cast back.
void UiPainter::addText(std::string_view text, float fontPixels, int alignment, const void* placementPtr,
                        const glm::vec4& color) {
    const auto& placement = *static_cast<const ui::Placement*>(placementPtr);
    const float pixelScale = placement.pixelScale();
    if (fontPixels <= 0.0f || pixelScale <= 0.0f)
        return;
    // Lay the lines out in the element's own units, then map every corner to the screen, so
    // rotated and scaled texts turn with their rectangle.
    const float em = fontPixels / pixelScale;
    // Starting with one line means that empty text still has a line, and a trailing newline adds
    // an empty one that counts towards the block's height.
    std::vector<std::u32string> lines(1);
    for (char32_t c : FontAtlas::decodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    std::vector<float> widths;
    float blockWidth = 0.0f;
    for (const auto& line : lines) {
        float w = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Advances and kerning are in ems and are scaled once the line is summed. The sum must
            // match the steps of x in the drawing loop below, or aligned lines would sit off their
            // place.
            w += font_.glyph(line[i]).advance;
            if (i + 1 < line.size())
                w += font_.kerning(line[i], line[i + 1]);
        }
        widths.push_back(w * em);
        blockWidth = std::max(blockWidth, w * em);
    }
    const float lineHeight = font_.lineHeight() * em;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const ui::Rect& r = placement.rect();
    const glm::vec2 ap = ui::Text::alignmentPoint(static_cast<ui::Text::Alignment>(alignment));
    // The alignment point is the share of the free space left before the block. A block 40 wide in
    // a rectangle 100 wide starts 30 in at 0.5. The space is negative for a block larger than the
    // rectangle, which then sticks out on both sides.
    const glm::vec2 blockMin = r.min + (r.size() - glm::vec2(blockWidth, blockHeight)) * ap;
    const float top = blockMin.y + blockHeight;
    // The same shape value that draw() gives to atlas icons, so both can go through the Glyph
    // program.
    const glm::vec4 shape(1.0f, 0.0f, 0.0f, 0.0f);
    use(Batch::Glyph);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float x = blockMin.x + (blockWidth - widths[l]) * ap.x;
        // Lines share the block's height evenly; the baseline sits below the ascent of each.
        const float baseline = top - static_cast<float>(l) * lineHeight - font_.ascent() * em;
        const std::u32string& line = lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const FontAtlas::Glyph& g = font_.glyph(line[i]);
            // Blank glyphs such as spaces add no vertices but still move x on.
            if (!g.blank) {
                const glm::vec2 p0 = glm::vec2(x, baseline) + g.offset * em;
                const glm::vec2 p1 = p0 + g.size * em;
                const glm::vec2 a = placement.toScreenPoint(p0), b = placement.toScreenPoint({p1.x, p0.y});
                const glm::vec2 c = placement.toScreenPoint(p1), d = placement.toScreenPoint({p0.x, p1.y});
                const Vertex va{a, g.uvMin, color, shape}, vb{b, {g.uvMax.x, g.uvMin.y}, color, shape};
                const Vertex vc{c, g.uvMax, color, shape}, vd{d, {g.uvMin.x, g.uvMax.y}, color, shape};
                vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
            }
            x += g.advance * em;
            if (i + 1 < line.size())
                x += font_.kerning(line[i], line[i + 1]) * em;
        }
    }
}

// Expects a current GL context. Items are painted in list order, with nothing but that order
// deciding what covers what.
int UiPainter::draw(ui::UiSystem& ui, Scene& scene, glm::ivec2 screen, const glm::vec4& veil) {
    vertices_.clear();
    runs_.clear();
    if (veil.w > 0.0f) {
        // A rounded box without rounding: the program the UI draws its panels with anyway, so
        // the veil brings no program of its own into the first frame.
        use(Batch::Rounded);
        const glm::vec2 s(screen);
        // Holds the shape number, the corner radius and half the size in pixels: an 800 by 600
        // screen gives (9, 0, 400, 300). The uv of the corners below is in pixels to match.
        const glm::vec4 shape(9.0f, 0.0f, s * 0.5f);
        const Vertex a{{0, 0}, {0, 0}, veil, shape}, b{{s.x, 0}, {s.x, 0}, veil, shape};
        const Vertex c{s, s, veil, shape}, d{{0, s.y}, {0, s.y}, veil, shape};
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
    for (const ui::UiSystem::DrawItem& item : ui.drawList(scene)) {
        if (item.kind == ui::UiSystem::DrawItem::Kind::Text) {
            addText(item.text, item.fontPixels, static_cast<int>(item.alignment), &item.placement,
                    item.color);
            continue;
        }
        // A fan needs three points, and a fully transparent item would change nothing on screen.
        if (item.shape.size() < 3 || item.color.w <= 0.0f)
            continue;
        // A picture brings its own coloured triangles, so the item's outline and icon are not
        // used; the item's colour tints each point.
        if (item.picture != nullptr) {
            use(Batch::Solid);
            const auto& points = item.picture->points;
            // Whole triangles only: a stray point would shift every later shape of the frame.
            for (std::size_t i = 0; i < points.size() - points.size() % 3; ++i) {
                const ui::Picture::Point& p = points[i];
                vertices_.push_back(
                    {item.placement.uvToScreen(p.uv), p.uv, p.color * item.color, glm::vec4(0.0f)});
            }
            continue;
        }
        const int kind = iconShape(item.icon);
        glm::vec4 shape(static_cast<float>(kind), 0.0f, 0.0f, 0.0f);
        // Arrows are drawn pointing right; the other directions turn the shape's coordinates.
        auto iconUv = [&](glm::vec2 uv) {
            // Only the place sampled changes, not the quad. For "arrow-up" the point (0.5, 1)
            // samples (1, 0.5), where the right-pointing arrow has its tip.
            if (item.icon == "arrow-left")
                return glm::vec2(1.0f - uv.x, uv.y);
            if (item.icon == "arrow-up")
                return glm::vec2(uv.y, uv.x);
            if (item.icon == "arrow-down")
                return glm::vec2(1.0f - uv.y, uv.x);
            return uv;
        };
        const glm::vec2 sizePx = item.placement.rect().size() * item.placement.pixelScale();
        std::pair<glm::vec2, glm::vec2> cell{glm::vec2(0.0f), glm::vec2(1.0f)};
        // The radius is 12 pixels but at most half the shorter side, so a box of 100 by 16 gets 8.
        if (kind == 9) {
            // A rounded box works in pixels: uv carries the position inside the rectangle.
            shape = glm::vec4(9.0f, std::min({12.0f, sizePx.x * 0.5f, sizePx.y * 0.5f}), sizePx * 0.5f);
        } else if (kind != 0) {
            // From here the icon is treated like a glyph: its shape number becomes 1, and the cell
            // alone says which icon it is.
            cell = iconCell(kind);
            shape = glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
        }
        // Reads `shape` and `cell` by reference, so both must be final before the first call.
        auto vertex = [&](glm::vec2 uv) {
            const glm::vec2 tex = kind == 9   ? uv * sizePx
                                  : kind == 0 ? uv
                                              : cell.first + iconUv(uv) * (cell.second - cell.first);
            return Vertex{item.placement.uvToScreen(uv), tex, item.color, shape};
        };
        use(kind == 0 ? Batch::Solid : kind == 9 ? Batch::Rounded : Batch::Glyph);
        // A fan around the first point: four points give the triangles 0-1-2 and 0-2-3. The
        // outline must be one that such a fan fills without crossing itself.
        const Vertex centre = vertex(item.shape[0]);
        for (std::size_t i = 1; i + 1 < item.shape.size(); ++i) {
            vertices_.insert(vertices_.end(), {centre, vertex(item.shape[i]), vertex(item.shape[i + 1])});
        }
    }
    // Returns before any GL state is touched.
    if (vertices_.empty())
        return 0;
    // Building the vertices may have placed new icons in the atlas, so the flush belongs after the
    // last vertex and before the first draw call.
    font_.flush();
    glViewport(0, 0, screen.x, screen.y);
    // Painting order replaces the depth test, and culling is off because the winding of the
    // triangles depends on the outlines and placements.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    int calls = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        // Indexed by Batch, so the order must follow the enum.
        static const char* const kDefine[] = {"UI_GLYPH", "UI_SOLID", "UI_ROUNDED"};
        GlShader* shader = shaders_.get("ui", {kDefine[static_cast<int>(runs_[r].batch)]});
        // A run whose program is not available is left out and not counted; the others keep their
        // vertex ranges.
        if (shader == nullptr)
            continue;
        shader->use();
        shader->set("uScreen", glm::vec2(screen));
        shader->set("uFont", 0);
        // Runs starting at 0, 6 and 30 among 42 vertices draw 6, 24 and 12 of them.
        const std::size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : vertices_.size();
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[r].first),
                     static_cast<GLsizei>(end - runs_[r].first));
        ++calls;
    }
    // Sets fixed values rather than restoring earlier ones; the depth test remains off for
    // whatever draws next.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return calls;
}

}  // namespace sw::render
