#pragma once
// Tests that open a window load the system's GL driver and desktop-bus client, which keep a few allocations
// until exit by design, from libraries already unloaded when the leak report is made (so no suppression can
// name them). Under LeakSanitizer, check everything allocated up to the moment they come in, then leave the
// end-of-process check out. Each test runs in its own process, so no other test loses its check.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

inline void CheckLeaksBeforeTheDisplayDriver() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace testing_support
