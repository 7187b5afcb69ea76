#pragma once

#include <cstddef>
#include <cstdint>

namespace quorin {

/// One level of recursion that a script's author controls: a call, a bracket, a nested value. Too many of
/// them throw, so that a runaway script is an error and not a stack overflow.
class Nesting {
public:
    Nesting() {
        const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        if (depth_ == 0) outermost_ = here;
        if (depth_ >= kMostLevels || here + kMostStackBytes < outermost_) failTooDeep();
        ++depth_;
    }
    Nesting(const Nesting&) = delete;
    ~Nesting() { --depth_; }

    [[noreturn]] static void failTooDeep();

private:
    static constexpr int kMostLevels = 500;
    /// Levels differ in size, by build and by what lies between them, so the bytes are bounded as well.
    static constexpr size_t kMostStackBytes = size_t{3} << 20;

    static inline int depth_ = 0;
    static inline uintptr_t outermost_ = 0;
};

}  // namespace quorin
