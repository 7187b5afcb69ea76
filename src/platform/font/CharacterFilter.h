#pragma once

#include <string_view>
#include <vector>

namespace quorin {

/// Which characters an editor accepts, read from a pattern such as "一-龥 A-Z a-z 0-9 ·".
///
/// The pattern lists single characters (the blank is one) and ranges. After a "^" it lists what is refused,
/// up to the next "^"; a pattern that starts so accepts all else. A backslash takes the next character as
/// it is.
class CharacterFilter {
public:
    explicit CharacterFilter(std::string_view pattern);

    bool accepts(char32_t code) const;

private:
    struct Range {
        char32_t first;
        char32_t last;
        bool isAccepted;
    };

    /// A later range overrules an earlier one.
    std::vector<Range> ranges_;
    bool acceptsOthers_;
};

}  // namespace quorin
