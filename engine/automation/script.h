#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace sw::automation {

// One command line of an automation script, split into words. Double quotes keep spaces inside
// a word ("a b"); a backslash in quotes escapes the next character.
struct ScriptLine {
    int number = 0;  ///< 1-based line in the file
    std::string text;
    std::vector<std::string> words;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

/// Splits a script into its command lines; blank lines and lines starting with '#' are skipped.
/// An unterminated quote is an error of that line.
std::vector<ScriptLine> parseScript(std::istream& in, std::optional<ScriptError>& error);

/// One line of text as line `number`: nothing for a blank or comment line (and for an error,
/// which is then set).
std::optional<ScriptLine> parseLine(std::string text, int number, std::optional<ScriptError>& error);

/// Number parsing for script arguments: the whole word must be a finite number.
std::optional<double> parseNumber(const std::string& word);
std::optional<long long> parseInteger(const std::string& word);

}  // namespace sw::automation
