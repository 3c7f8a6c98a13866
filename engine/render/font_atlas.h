#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace sw::render {

// Glyphs of one TrueType font as signed-distance bitmaps in one texture, rasterised the first
// time each character is drawn; distance glyphs stay sharp at every size from small labels to
// the countdown's big numbers.
class FontAtlas {
  public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  ///< bottom-left of the bitmap from the pen on the baseline, in em units
        glm::vec2 size{0.0f};    ///< bitmap size in em units
        float advance = 0.0f;    ///< em units
        bool blank = true;       ///< nothing to draw (a space)
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// False with a reason when the font cannot be read.
    bool load(const std::string& path, std::string& problem);
    /// The glyph of a code point (the font's missing-glyph box for one it lacks).
    const Glyph& glyph(char32_t codepoint);
    /// Kerning between two code points, em units.
    [[nodiscard]] float kerning(char32_t a, char32_t b) const;
    [[nodiscard]] float ascent() const { return ascent_; }          ///< em units
    [[nodiscard]] float lineHeight() const { return lineHeight_; }  ///< em units
    /// Puts a distance bitmap of the caller's own (`w`×`h` bytes, rows along the texture's v) into
    /// the atlas; false when the atlas is full. `uvMin` / `uvMax` get its first and last corner.
    bool place(int w, int h, const unsigned char* texels, glm::vec2& uvMin, glm::vec2& uvMax);
    /// Uploads glyphs and bitmaps added since the last call; binds nothing.
    void flush();
    [[nodiscard]] GLuint texture() const { return texture_; }

    /// The code points of UTF-8 text; bytes that are not UTF-8 come out as U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);

  private:
    static constexpr int kSize = 1024;       ///< atlas texels per side
    static constexpr float kPixels = 32.0f;  ///< em size the distance glyphs are made at
    static constexpr int kPadding = 4;

    std::vector<unsigned char> fontData_;
    std::vector<unsigned char> info_;  ///< stbtt_fontinfo, kept opaque here
    /// Bitmaps placed since the last upload: the atlas keeps no copy of its texels of its own.
    struct Pending {
        int x, y, w, h;
        std::vector<unsigned char> texels;
    };
    std::vector<Pending> pending_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float scale_ = 1.0f;
    float ascent_ = 0.8f, lineHeight_ = 1.2f;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    GLuint texture_ = 0;
};

}  // namespace sw::render
