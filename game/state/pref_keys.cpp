/*
 * Builds numbered preference keys; the form without a suffix passes an empty one to the other,
 * which does the joining.
 */
#include "game/state/pref_keys.h"

#include <cassert>
#include <charconv>

namespace game::keys {

std::string numbered(std::string_view prefix, int number) {
    return numbered(prefix, number, {});
}

std::string numbered(std::string_view prefix, int number, std::string_view suffix) {
    assert(number >= 0);
    // A 32-bit int needs at most 11 characters, so to_chars has room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits) + suffix.size());
    key.append(prefix).append(digits, end).append(suffix);
    return key;
}

}  // namespace game::keys
