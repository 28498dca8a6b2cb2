#pragma once

namespace rebound_test {

// The address sanitizer's allocator is not fork-safe: a child forked while another thread of the
// process allocates inherits the allocator's lock held and hangs at its first allocation. The
// platform's own allocator (glibc's) locks itself around a fork, so the tests that fork while the
// save writer runs skip only under that sanitizer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kForkingWhileThreadsRunIsUnsafe = true;
#else
inline constexpr bool kForkingWhileThreadsRunIsUnsafe = false;
#endif

}  // namespace rebound_test
