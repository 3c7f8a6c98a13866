/*
 * Loads a TrueType font and turns its characters into distance bitmaps packed into one texture. A
 * glyph is rasterised at its first request, given a place in the atlas and queued; flush then
 * uploads the queue, so it has to run between asking for new glyphs and drawing with them. The
 * caller's own bitmaps take the same path and share the same space. Load must succeed before
 * glyphs or kerning are asked for, and the GL context must be current for loading, flushing and
 * destruction.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace sw::render {
namespace {

// The font's state lives in a plain byte buffer so that the header needs no stb_truetype; load
// sizes it before this cast is used.
stbtt_fontinfo* infoOf(std::vector<unsigned char>& storage) {
    return reinterpret_cast<stbtt_fontinfo*>(storage.data());
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
}

bool FontAtlas::load(const std::string& path, std::string& problem) {
    std::error_code error;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A folder opens as a stream too, of no sensible size.
    const std::streamoff size =
        in && std::filesystem::is_regular_file(path, error) ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        problem = "cannot read the font " + path;
        return false;
    }
    // In one read: copied a character at a time, the 750 kB font held up the first frame by 2 ms.
    fontData_.resize(static_cast<std::size_t>(size));
    // Opening at the end gave the size through tellg, so reading has to go back to the start.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(fontData_.data()), size)) {
        problem = "cannot read the font " + path;
        return false;
    }
    info_.assign(sizeof(stbtt_fontinfo), 0);
    // Shorter than a font's table directory there is nothing to read the tables from, and a file
    // that is no font has no offset of a first one.
    const int offset = fontData_.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
    // stb_truetype keeps a pointer into fontData_ rather than a copy, so those bytes must stay in
    // place as long as glyphs are made.
    if (offset < 0 || stbtt_InitFont(infoOf(info_), fontData_.data(), offset) == 0) {
        problem = "the font " + path + " is not a TrueType font";
        return false;
    }
    scale_ = stbtt_ScaleForMappingEmToPixels(infoOf(info_), kPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(infoOf(info_), &ascent, &descent, &gap);
    // scale_ is 32 pixels over the font's units per em, so dividing by 32 leaves one em over those
    // units: with 2048 units, an ascent of 1536 becomes 0.75.
    const float em = scale_ / kPixels;  // font units to em units
    ascent_ = static_cast<float>(ascent) * em;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * em;
    // The texture starts as zeros, which read as far outside any outline, so the gaps between
    // bitmaps draw nothing.
    const std::vector<unsigned char> empty(static_cast<std::size_t>(kSize * kSize), 0);
    penX_ = penY_ = rowHeight_ = 0;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Blank results are cached too: a space, or a glyph that found no room, keeps its advance and is
// not rasterised again. The reference stays valid as the map grows, since unordered_map does not
// move its elements and none is erased.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end())
        return it->second;
    Glyph g;
    stbtt_fontinfo* info = infoOf(info_);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_ / kPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline lies at 128 and the value changes by 128 / 4 = 32 per texel, so it falls to 0
    // just at the edge of the 4-texel padding.
    unsigned char* sdf = stbtt_GetCodepointSDF(info, scale_, static_cast<int>(cp), kPadding, 128,
                                               128.0f / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
    glm::vec2 first, last;
    if (sdf != nullptr && w > 0 && h > 0 && place(w, h, sdf, first, last)) {
        // The bitmap's rows run downwards from its top; the glyph's quad is built bottom-up.
        g.uvMin = glm::vec2(first.x, last.y);
        g.uvMax = glm::vec2(last.x, first.y);
        // yoff counts downwards from the baseline to the bitmap's top. With yoff = −24 and h = 28
        // the bottom lies 4 pixels below the baseline, an offset of −4 / 32 = −0.125 em.
        g.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h))) / kPixels;
        g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) / kPixels;
        g.blank = false;
    }
    if (sdf != nullptr)
        stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(cp, g).first->second;
}

// Packs in rows, left to right, each as high as its tallest bitmap. The texels are copied into the
// queue, so the caller may free its own at once.
bool FontAtlas::place(int w, int h, const unsigned char* texels, glm::vec2& uvMin, glm::vec2& uvMax) {
    if (w > kSize)
        return false;
    // At penX_ = 1000 a bitmap 30 wide would end at 1030, past 1024, so it starts a new row.
    if (penX_ + w > kSize) {
        penX_ = 0;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // A bitmap too tall for the space left fails, though a lower one may still fit later.
    if (penY_ + h > kSize)
        return false;
    pending_.push_back({penX_, penY_, w, h, std::vector<unsigned char>(texels, texels + w * h)});
    uvMin = glm::vec2(static_cast<float>(penX_), static_cast<float>(penY_)) / static_cast<float>(kSize);
    uvMax =
        glm::vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) / static_cast<float>(kSize);
    // One empty texel between neighbours keeps linear filtering from mixing them.
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

// Negative values draw the pair closer together; the scaling is the same as for advances.
float FontAtlas::kerning(char32_t a, char32_t b) const {
    auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) *
           scale_ / kPixels;
}

void FontAtlas::flush() {
    if (pending_.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes; the default alignment of 4 would misread bitmaps whose width
    // is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Pending& p : pending_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RED, GL_UNSIGNED_BYTE, p.texels.data());
    pending_.clear();
}

std::u32string FontAtlas::decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; −1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        if (extra < 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d >> 6) != 0x2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = U+00E9.
            cp = (cp << 6) | (d & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a good character after a broken sequence survives:
            // E2 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace sw::render
