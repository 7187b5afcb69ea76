/*
 * Gives `Util` callers the character-by-character conversion of `ZHCharTrans`.
 */
#include "tooles/util/Chinese.h"

#include "tooles/text/ZHCharTrans.h"

namespace quorin::Util {

std::string twToCN(std::string_view str) {
    return ZHCharTrans::TWToCN(str);
}

}  // namespace quorin::Util
