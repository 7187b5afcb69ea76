/*
 * Checks how a shop's stock is drawn from tables, stored, bought from and redrawn. Each test
 * provides its own table, has the service deliver a record through a callback, and then buys from
 * it by cell number. buyRet and getLabelObj take no shop name and work on the shop delivered last,
 * so delivery has to come first. The stored copy under the shop's name plus "_prop" is read back
 * to see what a purchase left behind.
 */
#include "KivTest.h"
#include "kiv/shop/UIShowBuyLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Time.h"

namespace quorin::test {
namespace {

/// The shop content service over tables of its own.
class ShopContentTest : public KivTest {
public:
    ShopContentTest() {
        startPlugin();
        // The equipment rows that the 铁匠 and 武库 tables refer to by id; the test finds their eId
        // again in the rolled info.
        role->setWuqi(json::parse(R"({"sword1": {"eId": "sword1"}, "sword2": {"eId": "sword2"}})"));
        // The rolled equipment info names what it was rolled for.
        Util::pluginObj.set("getPropInfo", Function([](const Value& row) {
                                return Value::record({{"of", row["eId"]}});
                            }));
        // The refresh row for 杂货: time "4" and cycle 24 are the two values from which the first
        // test computes the expected timeout.
        provideTable("刷新时间", json::parse(R"({"杂货": [{"time": "4", "cycle": 24}]})"), "daojubiao");
    }

    /// What the service delivers: the first time a fresh drawing (no server here holds a copy), then the
    /// stored record while it is valid.
    Value delivered(std::string_view shop, const Value& job = nullptr) {
        // The callback writes into this local, so the function may not return before the record
        // has arrived.
        Value got;
        // A shop counts as new when nothing is stored under its key, for 杂货 the key 杂货_prop.
        // Clearing that entry is therefore how a test forces a new drawing.
        const bool isNew = SaveLogic::getInstance()->getObject(Key(std::string(shop) + "_prop")).isAbsent();
        UIShowBuyLogic::getBuyContent(Value(shop), Function([&](const Value& record) { got = record; }),
                                      nullptr, isNew, job);
        EXPECT_TRUE(advanceUntil([&] { return got.isPresent(); }));
        return got;
    }
};

TEST_F(ShopContentTest, AStockIsKeptUntilItsHourAndAnEmptiedCellIsRedrawnFromItsPoolWithoutRepeats) {
    // Each key is a cell and its list the pool for it: key "1" becomes b_1 in the record. Cell 1
    // draws one of three rows and keeps the other two in arr; cell 2 has a single row with neither
    // num nor buyType.
    provideTable("杂货", json::parse(R"({
        "1": [{"id": "a", "buyType": "1", "num": 1}, {"id": "b", "buyType": "1", "num": 1}, {"id": "c", "buyType": "1", "num": 1}],
        "2": [{"id": "potion"}]})"),
                 "daojubiao");
    const Value record = delivered("杂货");
    EXPECT_EQ(record["timeout"].toNumber(), Util::getTimeout("4", 24));
    EXPECT_EQ(record["b_2"]["num"].toInt(), 99) << "a row without a limit holds 99";
    EXPECT_EQ(record["b_1"]["arr"].size(), 2) << "the drawn id leaves the pool";
    EXPECT_TRUE(delivered("杂货")["b_1"]["id"].equals(record["b_1"]["id"])) << "kept until its hour";

    std::vector<std::string> ids{record["b_1"]["id"].str()};
    for (int i = 0; i < 2; ++i) {
        // Every row has num 1, so each purchase empties the cell and returns the next draw. The
        // first draw and these two use up a, b and c; the ids are sorted because the order of
        // drawing is not fixed.
        const Value next = UIShowBuyLogic::buyRet("1", 1);
        ASSERT_TRUE(next.isRecord());
        ids.push_back(next["id"].str());
    }
    std::ranges::sort(ids);
    EXPECT_THAT(ids, ElementsAre("a", "b", "c"));
    EXPECT_TRUE(UIShowBuyLogic::buyRet("1", 1).isNull()) << "every id drawn once: the pool is empty";
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("杂货_prop")["b_1"].isNull());

    // Taking more than a cell without a pool holds leaves it below 0.
    EXPECT_TRUE(UIShowBuyLogic::buyRet("2", 100).isNull());
    // The default stock of 99 less 100 gives -1; the result is stored as it is, not held at 0.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("杂货_prop")["b_2"]["num"].toInt(), -1);
}

TEST_F(ShopContentTest, ACyclicCellOfEquipmentIsRedrawnAndAPerJobShopIsKeptPerJob) {
    // With buyType 循环 the drawn row stays in the pool: arr still has its only entry after the
    // drawing, and buying sword1 brings sword1 again.
    provideTable("铁匠", json::parse(R"({"1": [{"id": "sword1", "type": 1, "buyType": "循环", "num": 1}]})"),
                 "daojubiao");
    const Value record = delivered("铁匠");
    ASSERT_TRUE(record["b_1"].isRecord());
    // The fixture's getPropInfo returns the eId of the row it was given, so this shows that the
    // info was rolled from the sword1 row.
    EXPECT_EQ(record["b_1"]["info"]["of"].str(), "sword1");
    EXPECT_EQ(record["b_1"]["arr"][0]["type"].toInt(), 1) << "a pool entry keeps its type";
    const Value next = UIShowBuyLogic::buyRet("1", 1);
    ASSERT_TRUE(next.isRecord()) << "typed rows are found again in their box";
    EXPECT_EQ(next["id"].str(), "sword1");

    // The shop's own table is looked for first; that it has none is no error.
    provideTable("武库_1", json::parse(R"({"1": [{"id": "sword1"}]})"), "daojubiao");
    provideTable("武库_2", json::parse(R"({"1": [{"id": "sword2"}]})"), "daojubiao");
    // The job is appended to the shop's name, so job "1" reads the table 武库_1 and the record keeps
    // the job as its type.
    const Value first = delivered("武库", "1");
    EXPECT_EQ(first["type"].str(), "1");
    EXPECT_FALSE(first["b_1"].has("num")) << "an equipment shop sets no default limit";
    EXPECT_EQ(first["b_1"]["info"]["of"].str(), "sword1");
    // Both jobs are looked up here under the same key 武库_prop. Without this the helper would not
    // ask for a new drawing for job "2".
    SaveLogic::getInstance()->saveObject("武库_prop", nullptr);
    EXPECT_EQ(delivered("武库", "2")["b_1"]["id"].str(), "sword2") << "a second job gets its own table";
    EXPECT_EQ(UIShowBuyLogic::buyRet("1", 1).isNull(), true);
    // The cell has no num, so a purchase starts from 1, and 1 - 1 leaves 0. Without a buyType
    // nothing is redrawn, hence the null above.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("武库_prop")["b_1"]["num"].toInt(), 0) << "counted as 1";
}

TEST_F(ShopContentTest, TabsAreDrawnInTextOrderTheFirstAtOnceAndTheOthersWhenAskedFor) {
    provideTable("杂货", json::parse(R"({
        "乙": {"1": [{"id": "potion"}]}, "甲": {"1": [{"id": "bread"}]}, "丙": {"1": [{"id": "tonic"}]}})"),
                 "daojubiao");
    const Value record = delivered("杂货");
    const Value tabs = record["labelObj"];
    ASSERT_TRUE(tabs.isRecord());
    std::vector<std::string> order;
    for (const auto& [name, tab] : tabs.entries()) order.push_back(name.str());
    // Text order follows the character codes, not the usual counting order 甲, 乙, 丙: 丙 is U+4E19, 乙
    // U+4E59 and 甲 U+7532.
    EXPECT_THAT(order, ElementsAre("丙", "乙", "甲"));
    EXPECT_TRUE(tabs["丙"]["b_1"].isRecord()) << "the first in text order is drawn at once";
    EXPECT_FALSE(tabs["甲"].has("b_1"));
    // Asking for a tab draws it. Asking again must return the very same object, or the goods would
    // change each time the player switches tabs; getCurrLabel then finds the tab's name from that
    // object.
    const Value second = UIShowBuyLogic::getLabelObj("甲");
    EXPECT_EQ(second["b_1"]["id"].str(), "bread");
    EXPECT_TRUE(UIShowBuyLogic::getLabelObj("甲").same(second));
    EXPECT_EQ(UIShowBuyLogic::getCurrLabel(record, second).str(), "甲");
    EXPECT_TRUE(UIShowBuyLogic::getLabelObj("丁").isNull());
}

}  // namespace
}  // namespace quorin::test
