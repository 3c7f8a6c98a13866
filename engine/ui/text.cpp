/*
 * Stores a label's text and size and estimates the block it fills from character and line counts
 * alone, without looking at a font.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace sw::ui {

Text::Text(std::string text, int fontSize) : text_(std::move(text)) {
    setFontSize(fontSize);
}

void Text::setFontSize(int size) {
    fontSize_ = std::max(size, 0);
}

glm::vec2 Text::alignmentPoint(Alignment a) {
    const int i = static_cast<int>(a);
    // The enum runs row by row from the top, three to a row: Right is 5, so column 2 and row 1
    // give (1, 0.5).
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

glm::vec2 Text::measure() const {
    if (text_.empty())
        return glm::vec2(0.0f);
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char ch : text_) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0u) != 0x80u) {  // continuation bytes belong to the previous character
            longest = std::max(longest, ++current);
        }
    }
    const auto size = static_cast<float>(fontSize_);
    // "ab\nc" at size 40 has a longest line of 2 and 2 lines, so it measures 44 by 92. A trailing
    // newline counts as one more line.
    return {static_cast<float>(longest) * size * kAdvance, static_cast<float>(lines) * size * kLineHeight};
}

void Text::addDumpValues(nlohmann::ordered_json& entry) const {
    entry["text"] = text_;
    entry["fontSize"] = fontSize_;
    addColor(entry);
}

}  // namespace sw::ui
