#pragma once

// LeakSanitizer's side of the tests: the check that the runner makes as each test ends, and the one way in
// which a test may have it look away.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QUORIN_CHECKS_LEAKS 1
#endif
#endif

namespace quorin::test {

/// Reports what is allocated and reachable from nowhere, and answers whether there was any. Statics and
/// the objects that wait for the end of the turn are reachable, so at the end of a test nothing of the
/// engine should show.
inline bool reportLeaks() {
#ifdef QUORIN_CHECKS_LEAKS
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

/// What the check prints when it breaks down itself, as it now and then does, its tracer stopping on a
/// thread's range that is not in place: the test did nothing wrong, and runs again.
inline constexpr const char* kLeakCheckBrokeDown = "LeakSanitizer has encountered a fatal error";

/// While one lives, nothing that is allocated counts as leaked. It is for a system library that loses memory
/// in another library which it loads, tries and unloads again, where no suppression could name the loser.
class LeaksIgnored {
public:
#ifdef QUORIN_CHECKS_LEAKS
    LeaksIgnored() { __lsan_disable(); }
    ~LeaksIgnored() { __lsan_enable(); }
#else
    // Not trivial, so that holding one is not taken for a variable left unused.
    LeaksIgnored() {}
    ~LeaksIgnored() {}
#endif
    LeaksIgnored(const LeaksIgnored&) = delete;
    LeaksIgnored& operator=(const LeaksIgnored&) = delete;
};

}  // namespace quorin::test
