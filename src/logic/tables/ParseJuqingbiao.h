#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin {

/// Splits the story table (剧情表) into a file for each story of each job, and for each group of stories.
class ParseJuqingbiao {
public:
    static void parse(const Value& o);
    /// Removes the rows whose `disable` is 1, in place.
    static void filterJuqing(const Value& arr);

private:
    static void saveJuqing(std::string_view sheetName, const Value& stories);
};

}  // namespace quorin
