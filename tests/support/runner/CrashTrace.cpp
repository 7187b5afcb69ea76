#include "support/runner/CrashTrace.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace quorin::test {
namespace {

constexpr int kMaxFrames = 40;
constexpr int kHandlerFrames = 2;
constexpr const char* kSymbolizer =
    "llvm-symbolizer-16 --pretty-print | grep . | grep -v -e '^?' -e '^[a-z ]*testing::' | sed "
    "'/^RUN_ALL_TESTS/,$d' >&2";

// Hardly any of this is safe in a signal handler, but the process is lost anyway, and the runner's
// time-out ends it if it locks up.
void crashHandle(int signal) {
    std::fflush(stdout);
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    if (FILE* symbolizer = popen(kSymbolizer, "w")) {
        for (int i = kHandlerFrames; i < count; ++i) {
            Dl_info module;
            if (!dladdr(frames[i], &module)) continue;

            // A return address belongs to the line after the call.
            const auto offset = static_cast<char*>(frames[i]) - static_cast<char*>(module.dli_fbase);
            std::fprintf(symbolizer, "\"%s\" %#tx\n", module.dli_fname, offset - (i > kHandlerFrames));
        }
        pclose(symbolizer);
    }
    raise(signal);
}

}  // namespace

void printStackOnCrash() {
    struct sigaction action {};
    action.sa_handler = crashHandle;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (const int signal : {SIGABRT, SIGILL, SIGTRAP}) sigaction(signal, &action, nullptr);

        // AddressSanitizer has more to say about the others.
#if !__has_feature(address_sanitizer)
    static char spareStack[1 << 17];
    const stack_t stack{.ss_sp = spareStack, .ss_size = sizeof spareStack};
    sigaltstack(&stack, nullptr);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE}) sigaction(signal, &action, nullptr);
#endif
}

}  // namespace quorin::test
