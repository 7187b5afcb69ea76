#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Splits the table of the smith's shop (铁匠铺) into a file for each seller and job.
class ParseTiejiangpu {
public:
    static void parse(const Value& obj);
};

}  // namespace quorin
