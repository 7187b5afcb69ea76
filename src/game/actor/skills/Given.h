#pragma once

#include "runtime/Value.h"

namespace quorin {

/// A designer value that holds something: neither absent nor the empty text that an empty cell gives.
inline bool given(const Value& value) {
    return value.isPresent() && !(value.isText() && value.view().empty());
}

}  // namespace quorin
