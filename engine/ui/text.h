#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"

namespace sw::ui {

// A label: its content, font size (reference pixels), colour and where the text sits in its
// rectangle. The renderer shapes the real glyphs; measure() is the layout's estimate.
class Text : public Graphic {
  public:
    enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    /// Average glyph advance and line height as fractions of the font size, for measure().
    static constexpr float kAdvance = 0.55f;
    static constexpr float kLineHeight = 1.15f;

    Text() = default;
    explicit Text(std::string text, int fontSize = 40);

    [[nodiscard]] const char* typeName() const override { return "Text"; }
    [[nodiscard]] const char* kind() const override { return "text"; }

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] int fontSize() const { return fontSize_; }
    void setFontSize(int size);  ///< reference pixels, ≥ 0
    [[nodiscard]] Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }

    /// Where the text block sits in its rectangle, (0, 0) bottom-left … (1, 1) top-right.
    [[nodiscard]] static glm::vec2 alignmentPoint(Alignment a);
    /// Estimated size of the text in reference pixels: the longest line (in characters, not bytes)
    /// times the advance, and the line count times the line height.
    [[nodiscard]] glm::vec2 measure() const;

  private:
    void addDumpValues(nlohmann::ordered_json& entry) const override;

    std::string text_;
    int fontSize_ = 40;
    Alignment alignment_ = Alignment::Center;
};

}  // namespace sw::ui
