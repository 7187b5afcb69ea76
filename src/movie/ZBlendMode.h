#pragma once

namespace quorin {

/// The blend modes that clip data may name besides the platform's own.
struct ZBlendMode {
    /// Only the first call does anything.
    static void registerAll();
};

}  // namespace quorin
