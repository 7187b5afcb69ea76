#pragma once

#include <algorithm>
#include <vector>

#include "runtime/Value.h"

namespace quorin {

/// Marks a record while a nested clip or an effect is made of it, since one that contains itself would never
/// be finished.
class ClipNesting {
public:
    ClipNesting(const Value& mcObj, Key name) {
        if (std::ranges::count(records(), mcObj.identity()) > 0) fail("The clip {} contains itself", name);
        records().push_back(mcObj.identity());
    }
    ClipNesting(const ClipNesting&) = delete;
    ~ClipNesting() { records().pop_back(); }

private:
    static std::vector<const Counted*>& records() {
        static std::vector<const Counted*> beingNested;
        return beingNested;
    }
};

}  // namespace quorin
