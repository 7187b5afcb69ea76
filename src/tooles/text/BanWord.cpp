/*
 * Looks for each entry of `strv` inside a name, with both in lower case, and returns the first hit
 * as it is listed.
 */
#include "tooles/text/BanWord.h"

#include "runtime/Strings.h"
#include "tooles/text/ZHCharTrans.h"

namespace quorin::BanWord {

std::vector<std::string> strv;

MaybeText getIsBan(std::string_view name) {
    const std::string lowered = text::toLower(name);
    for (const std::string& word : strv) {
        // An empty entry would otherwise match every name.
        if (!word.empty() && text::contains(lowered, text::toLower(word))) return word;
    }
    return std::nullopt;
}

MaybeText getIsBanTyped(std::string_view typed) {
    const MaybeText word = getIsBan(ZHCharTrans::TWToCN(typed));
    return word ? word : getIsBan(typed);
}

}  // namespace quorin::BanWord
