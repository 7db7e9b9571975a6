// Force-included in the browser build (cmake/web.cmake): the C++20 library pieces the game uses
// that the libc++ of Debian's Emscripten (libc++ 13) lacks, each given only where it is missing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ranges>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std {

// The bytes are zeroed: the same pictures and files, a little more work.
template <class T>
    requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return make_unique<T>(count);
}

template <class T>
    requires is_unbounded_array_v<T>
shared_ptr<T> make_shared_for_overwrite(size_t count) {
    return shared_ptr<T>(make_unique<T>(count));
}

namespace ranges {

template <class A, class B>
bool equal(const A& a, const B& b) {
    return std::equal(ranges::begin(a), ranges::end(a), ranges::begin(b), ranges::end(b));
}

}  // namespace ranges
}  // namespace std

#endif
