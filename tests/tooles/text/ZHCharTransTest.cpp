/*
 * Checks conversion between simplified and traditional characters, first on strings and then on
 * text fields inside a display tree. Conversion goes character by character through pairs, so it
 * is not fully reversible, and the tests fix exactly which characters are lost.
 */
#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/font/TextField.h"
#include "runtime/Strings.h"
#include "tooles/text/ZHCharTrans.h"
#include "tooles/util/Chinese.h"

namespace quorin {
namespace {

TEST(ZHCharTrans, ConvertsCommonCharactersAndLeavesTheRest) {
    const std::string simplified = "万众为龙门剑, a1·山😀𠮷";
    const std::string traditional = "萬眾為龍門劍, a1·山😀𠮷";
    EXPECT_EQ(ZHCharTrans::CNToTW(simplified), traditional);
    EXPECT_EQ(Util::twToCN(traditional), simplified);
}

// Where a character occurs in several pairs, the first one counts. Each input character is
// converted once: 咨 becomes 谘 and is not carried on to 諮, which replacing pair after pair over the
// whole string would do.
TEST(ZHCharTrans, TheFirstPairDecidesAndNothingIsConvertedTwice) {
    EXPECT_EQ(ZHCharTrans::CNToTW("干里钟尝志只面准系拼犟馀缐谑咨谘碹镟"),
              "幹裏鍾嚐誌隻麵準係拚強餘線謔谘諮镟鏇");
    EXPECT_EQ(ZHCharTrans::TWToCN("幹乾鍾鐘嚐嘗強餘線謔諮谘猛呼著糊溜钜"),
              "干干钟钟尝尝强余线嚯谘咨勐唿着煳熘鉅");
}

TEST(ZHCharTrans, OnlyTheRepeatedCharactersAreLostThereAndBack) {
    int changed = 0;
    std::string lost;
    for (char16_t unit = 0x4E00; unit <= 0x9FFF; ++unit) {
        const std::string simplified = text::fromUtf16({&unit, 1});
        const std::string traditional = ZHCharTrans::CNToTW(simplified);
        if (traditional == simplified) continue;
        ++changed;
        // A loss arises when two simplified characters share a traditional one: 馀 becomes 餘, which
        // comes back as 余.
        if (ZHCharTrans::TWToCN(traditional) != simplified) lost += simplified;
    }
    EXPECT_EQ(changed, 2543);
    EXPECT_EQ(lost, "垅埝漤犟磙缐谑锺飚馀鲶");
}

// The shallow call converts the field directly under root but not the one two sprites further
// down; the deep call reaches both, and leaves the already converted 門 as it is.
TEST(ZHCharTrans, ReachesNestedFieldsOnlyWhenDeep) {
    const auto root = make<Sprite>();
    const auto inner = root->addNew<Sprite>()->addNew<Sprite>()->addNew<TextField>();
    const auto outer = root->addNew<TextField>();
    inner->setText("龙");
    outer->setText("门");

    ZHCharTrans::CNToTWForContainer(root, false);
    EXPECT_EQ(inner->text() + outer->text(), "龙門");
    ZHCharTrans::CNToTWForContainer(root, true);
    EXPECT_EQ(inner->text() + outer->text(), "龍門");
    ZHCharTrans::TWToCNForContainer(root, true);
    EXPECT_EQ(inner->text() + outer->text(), "龙门");
}

}  // namespace
}  // namespace quorin
