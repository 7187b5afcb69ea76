#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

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

/// Empties every record and list that `value` reaches. Shared records may form cycles, which reference counts
/// never free; a fuzzer lets go of its result this way, so that a leak report means a real leak.
inline void release(const Value& value) {
    std::vector<Value> containers;
    std::unordered_set<const void*> seen;
    std::vector<Value> pending{value};
    while (!pending.empty()) {
        const Value next = pending.back();
        pending.pop_back();
        const void* identity = next.isRecord() ? static_cast<const void*>(next.peek<Record>())
                               : next.isList() ? static_cast<const void*>(next.peek<List>())
                                               : nullptr;
        if (!identity || !seen.insert(identity).second) continue;
        containers.push_back(next);
        for (const Value& item : next.items()) pending.push_back(item);
    }
    for (const Value& container : containers) {
        if (auto* record = container.peek<Record>()) record->clear();
        if (auto* list = container.peek<List>()) list->clear();
    }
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
