/*
 * Checks a link's form before the platform's opener gets it. OpenTab asks isWebLink first, so the
 * opener receives only text that passed; a refused link goes to the log through printable, and a
 * platform without an opener gets a log line instead.
 */
#include "game/pickups/open_url.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/platform/link_opener.h"
#include "engine/runtime/engine.h"

namespace game {
namespace {

constexpr std::string_view kRefused = ";|&$`<>\"'\\{}^";

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

/// The link as a log line can show it: one line, printable characters only.
std::string printable(std::string_view s) {
    std::string out(s.substr(0, 200));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f)
            c = '?';
    }
    return out;
}

}  // namespace

bool OpenURL::isWebLink(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;  // no host
    return std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Printable ASCII only: anything else must come percent-encoded.
        return u > 0x20 && u < 0x7f && kRefused.find(c) == std::string_view::npos;
    });
}

void OpenURL::OpenTab(const std::string& URL) {
    if (!isWebLink(URL)) {
        sw::log::warning("refused to open \"" + printable(URL) +
                         "\": only plain http and https links are opened");
        return;
    }
    sw::LinkOpener* opener = engine().backend().linkOpener();
    if (opener == nullptr) {
        // The link can be logged as it is, since the check above has already limited it to
        // printable ASCII.
        sw::log::info("no browser on this platform to open " + URL);
        return;
    }
    opener->open(URL);
}

}  // namespace game
