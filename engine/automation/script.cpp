/*
 * Splits script text into numbered lines of words and converts words to numbers. A line goes
 * through parseLine(), which drops blanks and comments and hands the rest to splitWords();
 * parseScript() repeats this for a whole stream. Errors come back through an optional that the
 * caller passes in empty and must test before using the result.
 */
#include "engine/automation/script.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace sw::automation {
namespace {

bool splitWords(const std::string& text, std::vector<std::string>& words) {
    std::string word;
    // inWord is kept apart from the text so that "" still yields an empty word. Quotes may also
    // open inside a word: a"b c"d is the single word ab cd.
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Only inside quotes does a backslash escape; elsewhere it is an ordinary character.
            if (c == '\\' && i + 1 < text.size()) {
                word += text[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // starts.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return false;
    if (inWord)
        words.push_back(std::move(word));
    return true;
}

}  // namespace

std::optional<ScriptLine> parseLine(std::string text, int number, std::optional<ScriptError>& error) {
    // getline() leaves the carriage return of a CRLF line ending in place.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    std::size_t first = text.find_first_not_of(" \t");
    // A '#' starts a comment only as the first character after the indent; later in a line it is
    // part of a word.
    if (first == std::string::npos || text[first] == '#')
        return std::nullopt;
    ScriptLine line{number, text, {}};
    if (!splitWords(text, line.words)) {
        error = ScriptError{number, "unterminated quote"};
        return std::nullopt;
    }
    // White space of other kinds (a vertical tab, a form feed) is blank too: no command to look up.
    if (line.words.empty())
        return std::nullopt;
    return line;
}

std::vector<ScriptLine> parseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        auto line = parseLine(std::move(text), ++number, error);
        // One bad line discards the lines already collected, so a script is never returned in
        // part.
        if (error)
            return {};
        if (line)
            lines.push_back(std::move(*line));
    }
    return lines;
}

std::optional<double> parseNumber(const std::string& word) {
    double v = 0.0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    // from_chars() stops at the first character that does not fit, so "1.5s" fails the end test.
    // It does accept "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> parseInteger(const std::string& word) {
    long long v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    // "1.5" stops at the point and is refused, and a value too large for long long sets ec.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return v;
}

}  // namespace sw::automation
