// The automation script parser: any bytes give lines of words or one error, and numbers parse
// only when they are whole and finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::optional<sw::automation::ScriptError> error;
    const auto lines = sw::automation::parseScript(in, error);
    if (error && !lines.empty())
        std::abort();
    for (const auto& line : lines) {
        if (line.words.empty() || line.number < 1)
            std::abort();
        for (const auto& word : line.words) {
            if (const auto n = sw::automation::parseNumber(word); n && !std::isfinite(*n))
                std::abort();
            (void)sw::automation::parseInteger(word);
        }
    }
    return 0;
}
