#pragma once

#include <string>
#include <string_view>

namespace sw::log {

// The diagnostic log: one line per call on standard error, never on standard output (which the
// automation interface keeps for its JSON lines).
void error(std::string_view message);
void warning(std::string_view message);
void info(std::string_view message);

// Tests read what was logged; nothing else should depend on it.
struct Capture {
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    [[nodiscard]] std::string text() const;  ///< a copy: the store's writer thread may be logging
};

}  // namespace sw::log
