#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Object.h"
#include "runtime/Value.h"
#include "runtime/codec/Amf3.h"

/// What every fuzzer shares: a quiet log, the virtual clock, and the objects of one input freed before the
/// next, as the event loop would between turns.
namespace quorin::fuzz {

inline void ignoreLine(std::string_view, Severity) {}

inline void start() {
    setTraceSink(ignoreLine);
    setReportSink(ignoreLine);
    Clock::useVirtualTime();
}

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Lets go of a result that may hold itself, so that a leak report means a real leak.
inline void release(const Value& value) {
    amf3::release(value);
}

/// Runs `work` on one input. A thrown error is a refusal, which is what hostile input should get; anything
/// else that goes wrong aborts under the sanitizers.
template <class Work>
void run(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
    }
    Object::freeUnreferenced();
}

}  // namespace quorin::fuzz

/// Each fuzzer defines `LLVMFuzzerTestOneInput`; this starts them all alike.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quorin::fuzz::start();
    return 0;
}
