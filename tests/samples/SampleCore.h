#pragma once

namespace quorin::sample {

/// Compiled into both modules, which must still share its one counter.
inline int& visits() {
    static int count = 0;
    return count;
}

/// Defined by the core alone.
int visitCore();

}  // namespace quorin::sample
