#pragma once

// C++20 coroutines where the standard library has them; older libc++ builds (the WebAssembly
// toolchain's) only have the Coroutines TS header, whose names are brought into std here.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
