#pragma once

#include <type_traits>

namespace sw {

namespace type_key_detail {
template <class T>
inline char tag = 0;
}  // namespace type_key_detail

/// One address per type (const or not): the key of per-type tables that are asked every frame. A
/// std::type_index hashes the type's whole mangled name on each look-up; this hashes a pointer.
template <class T>
[[nodiscard]] const void* typeKey() {
    return &type_key_detail::tag<std::remove_cv_t<T>>;
}

}  // namespace sw
