#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

/// Chinese text to pinyin without tones: the rule by which every designer's name becomes a file name.
class PinYinUtil {
public:
    /// Each Chinese character becomes its one syllable, whatever stands around it, and other characters
    /// stay: "城镇NPC表" gives "chengzhenNPCbiao". Full-width punctuation gives "bo" and ü gives "u"; the
    /// names of resource files are made that way.
    ///
    /// `abbreviative` writes each syllable as its capital initial, `addSpace` puts a blank between whole
    /// syllables, and `filterOther` drops the characters that have none.
    static std::string toPinyin(std::string_view str, bool abbreviative = false, bool addSpace = false,
                                bool filterOther = false);

    /// The results so far, by options and text. Anyone may drop them with `pyCatch.reset()`.
    static std::optional<std::map<std::string, std::string>> pyCatch;
};

}  // namespace quorin
