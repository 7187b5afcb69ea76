/*
 * Drives the advice popup shown after a death through its plugin entry point and taps its buttons
 * as a player would. The fixture fills the item table and replaces the tip, shop, bag and item-tip
 * hooks with recorders, so a test reads where a tap led from two string lists. One test follows
 * the two offers with and without a matching item in the bag. The other follows the checkbox into
 * the local store, closes the popup and asks for it again.
 */
#include "KivTest.h"
#include "game/ui/ZUI.h"
#include "kiv/UIDieYD.h"
#include "platform/input/Input.h"
#include "tooles/store/SaveLogic.h"
#include "ui/ButtonLogic.h"

namespace quorin::test {
namespace {

/// The advice after a death, with the screens that it leads to caught.
class DieAdviceTest : public KivTest {
public:
    DieAdviceTest() {
        startPlugin();
        role->prop = Value::record();
        // Potions and the chest get identical id and name, so the recorded strings can be compared
        // with either.
        for (const char* id : {"经验特大", "经验大", "经验中", "经验小", "青铜神秘宝箱"})
            role->prop.set(Key(id), Value::record({{"id", id}, {"name", id}, {"type", 2}}));
        Util::pluginObj.set("uiTip",
                            Value(Function([this](const std::string& tip) { tips.push_back(tip); })));
        Util::pluginObj.set("uiShowBuyNew",
                            Value(Function([this](const std::string& shop, const std::string& layout) {
                                calls.push_back(shop + " " + layout);
                            })));
        // The callback runs inside the hook, so "bag" is recorded before the tip that the callback
        // may open.
        Util::pluginObj.set("showBag", Value(Function([this](const Function& shown) {
                                calls.push_back("bag");
                                shown();
                            })));
        Util::pluginObj.set(
            "showPropTip",
            Value(Function([this](const Value& entry) { calls.push_back("tip " + entry["itemId"].str()); })));
    }

    // Waiting for either the ui or the disposal ends the loop even when the popup closes itself
    // early.
    Ref<UIDieYD> opened() {
        const Value popup = Util::callPlugin("死亡变强引导");
        const auto advice = popup.as<UIDieYD>();
        EXPECT_TRUE(advice);
        EXPECT_TRUE(advanceUntil([&] { return advice->ui() || advice->isDispose(); }));
        advance(700);
        return advice;
    }
    void go(std::string_view item) {
        // Both offers hold a button of this name, so the search starts from the item and not from
        // the stage.
        Input::tap(findChild(shown(item), "前往_btn_弹动")->getBounds(nullptr).center());
    }
    static bool noTip() { return SaveLogic::getInstance()->getObjectFromLocal(UIDieYD::kNoTipKey).truthy(); }

    std::vector<std::string> tips;
    std::vector<std::string> calls;
};

TEST_F(DieAdviceTest, ThePotionOfferLeadsToTheStrongestHeldPotionOrToTheShop) {
    const auto advice = opened();
    keep("shops-dieyd");
    go("item1");
    EXPECT_THAT(calls, ElementsAre("商城道具 商城界面2"));
    EXPECT_THAT(tips, ElementsAre("没有在您的背包中发现经验药剂，您可以从商城中购买一些"));
    EXPECT_FALSE(advice->isDispose()) << "the advice stays under the shop";

    calls.clear();
    // The weaker potion is added first, so picking by order of arrival would give the wrong tip.
    role->addItem("经验中", 1);
    role->addItem("经验大", 1);
    go("item1");
    EXPECT_THAT(calls, ElementsAre("bag", "tip 经验大"));

    calls.clear();
    tips.clear();
    go("item2");
    EXPECT_THAT(tips, ElementsAre("您的背包里面没有发现任何可打开的宝箱"));
    role->addItem("青铜神秘宝箱", 1);
    // The tap before this one found no chest and recorded no call, so the list holds just this
    // tap's two entries.
    go("item2");
    EXPECT_THAT(calls, ElementsAre("bag", "tip 青铜神秘宝箱"));
}

TEST_F(DieAdviceTest, TheBoxStoresItsStateAtOnceAndATickedBoxKeepsTheAdviceAway) {
    int closes = 0;
    const auto advice = opened();
    advice->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    const auto box = shown("noTip_btnCB");
    Input::tap(box->getBounds(nullptr).center());
    EXPECT_TRUE(noTip());
    Input::tap(box->getBounds(nullptr).center());
    EXPECT_FALSE(noTip());
    // The third tap leaves the box ticked, which the second half of the test depends on.
    Input::tap(box->getBounds(nullptr).center());
    EXPECT_TRUE(noTip());

    Input::tap(boxOf("close_btn_弹动").center());
    EXPECT_EQ(closes, 0) << "close comes once the popup has gone";
    advance(700);
    EXPECT_TRUE(advice->isDispose());
    EXPECT_EQ(closes, 1);
    // Counted after the first popup has gone, so a leftover child of a refused popup would show as
    // a difference.
    const int before = Util::root()->numChildren();
    EXPECT_TRUE(Util::callPlugin("死亡变强引导").isNull());
    advance(700);
    EXPECT_FALSE(UIDieYD::instance);
    EXPECT_EQ(Util::root()->numChildren(), before) << "no mask was shown";
}

}  // namespace
}  // namespace quorin::test
