/*
 * Pins down the exact results of the text cipher, the account password, Base64, cloning and the
 * zip and size helpers, for which stored data must stay readable. Round trips cover the UTF-16
 * units that are hard to shift.
 */
#include "tooles/util/Cipher.h"

#include <gtest/gtest.h>

#include "runtime/Function.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Uri.h"
#include "tooles/Base64.h"
#include "tooles/util/Codecs.h"

namespace quorin {
namespace {

TEST(Cipher, ShiftsByThreeUnitsOfTheKey) {
    // The units at 0, 5 and 8 count: 97 + 102 + 105 = 304. A key of eight units has no ninth and
    // gives 0.
    EXPECT_EQ(Util::sidtoint("abcdefghi"), 'a' + 'f' + 'i');
    EXPECT_EQ(Util::sidtoint("abcdefgh"), 0);
    EXPECT_EQ(Util::encodeContent("a汉", 1), "b汊");

    // Plain addition of 300 would take 0xFED4 to 0x10000, past the last unit, and 0xD7FF to
    // 0xD92B, a lone surrogate. The last two units are a pair.
    const std::string awkward = text::fromUtf16(std::u16string{0, 0xFFFF, 0xFED4, 0xD7FF, 0xD83D, 0xDF89});
    EXPECT_EQ(Util::decodeContent(Util::encodeContent(awkward, 300), 300), awkward);
}

TEST(Cipher, AScrambledTableHoldsNoHalfPairs) {
    const Value table = Value::list({"🎉\uD7FF汉"});
    const std::string stored = Util::encodeTable(table);
    for (const char16_t unit : text::toUtf16(stored)) EXPECT_FALSE(unit >= 0xD800 && unit <= 0xDFFF);
    EXPECT_EQ(json::parse(Util::decodeJson(stored))[0].str(), table[0].str());
}

TEST(Cipher, ThePasswordOfAnAccountNeverChanges) {
    EXPECT_EQ(Util::getPWKey("user1"), "4xk%7C~");
    // The name has four UTF-16 units, the last two from the emoji, and the decoded password is as
    // long.
    EXPECT_EQ(text::length(uri::decodeComponent(Util::getPWKey("玩家🎉"))), 4);
}

TEST(Codecs, ReceiptsAreEncodedByLowBytesInLines) {
    // 57 bytes fill one line of 76 characters, and the line break makes 77.
    const std::string line = Base64::Encode(std::string(57, 'a'));
    EXPECT_EQ(line.size(), 77u);
    EXPECT_EQ(line.back(), '\n');
    // Only the low byte of a unit survives: 0x141 becomes 0x41, "A".
    EXPECT_EQ(Base64::Decode(Base64::Encode("é\u0141")), "éA");
}

TEST(Codecs, CloneKeepsSharingAndDropsFunctions) {
    const Value shared = Value::list({1});
    const Value copy = Util::clone(Value::record({{"a", shared}, {"b", shared}, {"f", Function([] {})}}));
    EXPECT_TRUE(copy["a"].same(copy["b"]));
    EXPECT_FALSE(copy["a"].same(shared));
    EXPECT_FALSE(copy.has("f"));
}

TEST(Codecs, CountsZipEntriesAndWritesSizes) {
    using namespace std::string_literals;
    // The count is in the last two bytes, the low one first: 2 + 1 * 256 = 258. Cut to 11 bytes,
    // the record is incomplete and gives -1.
    const std::string end = "PK\5\6\0\0\0\0\0\0\2\1"s;
    EXPECT_EQ(Util::getZipFileNums("PK\5\6 an earlier look-alike" + end + "comment"), 258);
    EXPECT_EQ(Util::getZipFileNums(end.substr(0, 11)), -1);
    EXPECT_EQ(Util::getZipFileNums("none"), -1);
    // 1024 itself still counts as bytes. At the other end, 2^51 / 2^40 = 2048 stays in TB.
    EXPECT_EQ(Util::formatByteArraySize(1024), "1024.00 B");
    EXPECT_EQ(Util::formatByteArraySize(1536), "1.50 KB");
    EXPECT_EQ(Util::formatByteArraySize(0x1p51), "2048.00 TB");
}

}  // namespace
}  // namespace quorin
