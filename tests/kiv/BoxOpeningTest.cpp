/*
 * Opens treasure boxes through role->useItem and checks what is asked, taken, granted and shown. A
 * box's script names the package "boxa", which the tests replace through package() to choose the
 * rewards. Silver and gold boxes first ask for a key in a ZAlert, which answer() settles. The
 * rewards are booked before the layout loads, so role can be checked at once, while the cards need
 * opened() and then revealed().
 */
#include "kiv/UIOpenBox.h"

#include "game/ui/ZUI.h"
#include "kiv/KivTest.h"
#include "kiv/ShowPropTip.h"
#include "kiv/component/UIBox.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class BoxOpeningTest : public KivTest {
public:
    // The three boxes share one script and so one package; they differ in quality, and the silver
    // and gold ones need a key. The shop and tip functions write into heard, so a test can check
    // which were called and in what order.
    BoxOpeningTest() {
        role->prop = json::parse(R"({
            "铜箱": {"id": "铜箱", "name": "铜箱", "type": 2, "quality": 3, "model": "宝匣", "script": "开宝箱:boxa"},
            "银箱": {"id": "银箱", "name": "银箱", "type": 2, "quality": 4, "model": "宝匣", "script": "开宝箱:boxa"},
            "金箱": {"id": "金箱", "name": "金箱", "type": 2, "quality": 5, "model": "宝匣", "script": "开宝箱:boxa"},
            "白银钥匙": {"id": "白银钥匙", "name": "白银钥匙", "type": 1, "quality": 4, "model": "钥匙"},
            "黄金钥匙": {"id": "黄金钥匙", "name": "黄金钥匙", "type": 1, "quality": 5, "model": "钥匙"},
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "model": "药水"}})");
        provideTable("boxa", json::parse(R"([{"pid": "potion", "num": 2, "snum": 1, "rnum": 1}])"), "wpdlb");
        plugin = startPlugin();
        Util::pluginObj.set("uiShowBuyNew", Function([this](const Value& page, const Value& layout,
                                                            const Value&, const Value& item) {
                                heard.push_back(page.str() + " " + layout.str() + " " + item.str());
                            }));
        Util::pluginObj.set("uiTip", Function([this](const Value& tip) { heard.push_back(tip.str()); }));
    }

    /// A package of `count` rows of which every one is drawn.
    static void package(const Value& rows) {
        // The number of draws stands in the first row, so setting it to the row count lets each
        // row come up: six rows give an rnum of 6. The rows passed in are changed. Call this
        // before the box is used, since the package is read at the opening.
        rows[0].set("rnum", rows.size());
        for (const Value& row : rows.items()) row.set("snum", 1);
        provideTable("boxa", rows, "wpdlb");
    }

    /// Uses the box as the bag does, and waits until its layout has come.
    Ref<UIOpenBox> opened(std::string_view box) {
        // The opener exists as soon as useItem returns, or not at all, hence the null return. The
        // wait also ends when the opener disposes itself, so a caller must check zm where the
        // layout may fail.
        role->useItem(box);
        const auto opener = UIOpenBox::instance;
        if (!opener) return nullptr;
        EXPECT_TRUE(advanceUntil([&] { return opener->zm || opener->isDispose(); }));
        return opener;
    }

    /// Runs the show until the buttons are there.
    void revealed(const Ref<UIOpenBox>& opener) {
        // Needs an opener whose zm is there, as opened() leaves it. The close button turns visible
        // at the end of the show, and the extra 600 lets it come to rest before it is tapped.
        EXPECT_TRUE(advanceUntil([&] { return opener->zm->child("关闭_btn_弹动")->visible(); }));
        advance(600);
    }

    Value question() const { return ZAlert::getCurrObj(); }
    void answer(int button) {
        // The alert may need some frames to appear, so the click waits for it. A failed ASSERT
        // here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(advanceUntil([] { return ZAlert::instance && ZAlert::getCurrObj().isPresent(); }));
        button == ZAlert::OK ? ZAlert::instance->clickOK() : ZAlert::instance->clickCancel();
        settle();
    }

    Ref<UIPlugin> plugin;
    std::vector<std::string> heard;
};

TEST_F(BoxOpeningTest, SilverAndGoldBoxesAskForTheirKey) {
    struct Case {
        std::string box;
        std::string key;
        std::string asked;
    };
    for (const Case& c : {Case{"银箱", "白银钥匙", "是否使用一个白银钥匙开启该宝箱"},
                          Case{"金箱", "黄金钥匙", "是否使用一个黄金钥匙开启该宝箱"}}) {
        SCOPED_TRACE(c.box);
        // Both cases run in one test, so the calls heard in the first must not count in the
        // second.
        heard.clear();
        role->addItem(c.box, 2);

        role->useItem(c.box);
        ASSERT_TRUE(advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }));
        EXPECT_EQ(question()["cont"].str(), c.asked);
        answer(ZAlert::CANCEL);
        EXPECT_FALSE(UIOpenBox::instance) << "a cancelled opening is over";
        EXPECT_EQ(role->getItemNum(c.box), 2);

        // The box is there but no key: the shop is opened at the key's page and the tip follows,
        // while both boxes stay in the bag.
        role->useItem(c.box);
        answer(ZAlert::OK);
        EXPECT_THAT(heard, ElementsAre("商城道具 商城界面2 " + c.key, "没有找到钥匙，是否现在购买？"));
        EXPECT_FALSE(UIOpenBox::instance);
        EXPECT_EQ(role->getItemNum(c.box), 2) << "without a key nothing is taken";

        // One opening takes one key and one box, so each goes from 2 to 1, and the package's
        // single row gives 2 potions.
        role->addItem(c.key, 2);
        role->useItem(c.box);
        answer(ZAlert::OK);
        EXPECT_EQ(role->getItemNum(c.key), 1);
        EXPECT_EQ(role->getItemNum(c.box), 1);
        EXPECT_EQ(role->getItemNum("potion"), 2);
        ASSERT_TRUE(UIOpenBox::instance);
        // The opener and the potions go before the next case, which expects no running opening and
        // counts its potions from zero.
        UIOpenBox::instance->dispose();
        role->sellItem("potion", 2, 0);
    }
}

TEST_F(BoxOpeningTest, WithoutTheBoxInTheBagNothingIsTakenOrGiven) {
    role->addItem("白银钥匙", 1);
    // The bronze box needs no key and the silver one does; neither is in the bag, so both must
    // stop before any question is asked.
    role->useItem("铜箱");
    role->useItem("银箱");
    settle();
    EXPECT_FALSE(ZAlert::getCurrObj()) << "no key is asked for a box that is not there";
    EXPECT_FALSE(UIOpenBox::instance);

    // The box goes while the question is open.
    role->addItem("银箱", 1);
    role->useItem("银箱");
    ASSERT_TRUE(advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }));
    // The box was there when the question came up and is gone when it is answered, so its presence
    // has to be checked again on OK, before the key is taken.
    role->sellItem("银箱", 1, 0);
    answer(ZAlert::OK);
    EXPECT_EQ(role->getItemNum("白银钥匙"), 1);
    EXPECT_EQ(role->getItemNum("potion"), 0);
    EXPECT_FALSE(UIOpenBox::instance);
}

TEST_F(BoxOpeningTest, EverythingIsGrantedBeforeTheShowAndWhatCannotBeGrantedGetsNoCard) {
    package(json::parse(R"([{"pid": "potion", "num": 3}, {"pid": "钻", "num": 7}, {"pid": "金币", "num": 50},
        {"pid": "魂石:1", "num": 4}, {"pid": "sword_9", "num": 1}, {"pid": "魂石:9", "num": 1}])"));
    role->addItem("铜箱", 1);
    role->useItem("铜箱");
    // No time has advanced since useItem, so the checks below prove that the grant does not wait
    // for the layout or the cards.
    ASSERT_TRUE(UIOpenBox::instance);
    EXPECT_EQ(role->getItemNum("铜箱"), 0);
    EXPECT_EQ(role->getItemNum("potion"), 3);
    EXPECT_EQ(role->diamond(), 12 + 7);
    EXPECT_EQ(role->gold(), 345 + 50);
    const Value souls = role->soulObj["soulArr"];
    ASSERT_EQ(souls.size(), 1);
    EXPECT_EQ(souls[0]["num"].toInt(), 4);
    // "魂石:1" stands for some partner of quality 1, not for a fixed id, so the test looks up the
    // quality of the one that was drawn.
    EXPECT_EQ(role->getMosterData(souls[0]["id"].str())["quality"].toInt(), 1);
    // These two rows cannot be granted; each leaves a log line and no reward.
    EXPECT_TRUE(logged("sword_9"));
    EXPECT_TRUE(logged("魂石:9"));

    UIOpenBox::instance->dispose();
    settle();
    EXPECT_EQ(role->getItemNum("potion"), 3) << "closing at once loses nothing";

    // The drawn partner is this opening's own: the package keeps its rule of draw.
    const Value rows = ZAssetManager::getInstance()->readJson("res/" + Util::vmDir + "/wpdlb/boxa.jobj");
    // The row must still read "魂石:1" after the draw. If the drawn partner's id were written into
    // it, each later opening of this package would give the same partner.
    EXPECT_EQ(rows[3]["pid"].str(), "魂石:1");

    role->addItem("铜箱", 1);
    const auto opener = opened("铜箱");
    ASSERT_TRUE(opener->zm);
    revealed(opener);
    std::vector<std::string> shown;
    for (const auto& card : opener->boxV) {
        shown.push_back(card->obj["srcObj"]["pid"].str());
        if (shown.back() == "魂石:1") EXPECT_EQ(card->obj["quality"].toInt(), 1) << "it shows the partner";
    }
    // Six rows are drawn and two cannot be granted, which leaves four cards. Their order is not
    // fixed, so it is not compared.
    EXPECT_THAT(shown, testing::UnorderedElementsAre("potion", "钻", "金币", "魂石:1"));
}

TEST_F(BoxOpeningTest, OneCardFliesStraightUpAndSevenLineUpInRowsOfFive) {
    // Two boxes, so that one is left after the first opening and the button for the next one
    // shows; after the second opening it must be hidden.
    role->addItem("铜箱", 2);
    auto opener = opened("铜箱");
    revealed(opener);
    keep("box-one");
    ASSERT_EQ(opener->boxV.size(), 1);
    const auto single = opener->boxV[0];
    EXPECT_EQ(single->x(), opener->pd->x());
    EXPECT_EQ(single->y(), opener->pd->y() - 700);
    EXPECT_EQ(single->scaleX(), 2);
    EXPECT_EQ(single->rotation(), 0);
    EXPECT_TRUE(opener->zm->child("开下一个_btn_弹动")->visible()) << "another box is in the bag";

    const Value rows = Value::list();
    for (int i = 1; i <= 7; ++i) rows.push(Value::record({{"pid", "potion"}, {"num", i}}));
    package(rows);
    // The same opener serves the next box: its old cards are disposed, and zm and boxV are then
    // those of the new show.
    Input::tap(boxOf("开下一个_btn_弹动").center());
    settle();
    EXPECT_TRUE(single->isDispose()) << "the last box's cards go";
    ASSERT_TRUE(advanceUntil([&] { return opener->zm != nullptr; }));
    revealed(opener);
    keep("box-seven");
    ASSERT_EQ(opener->boxV.size(), 7);
    // boxV holds the cards in the reverse of their reading order, so it is turned round here:
    // cards[0] is the top left one, and cards[5] and cards[6] form the second row.
    std::vector<Ref<UIBox>> cards(opener->boxV.rbegin(), opener->boxV.rend());
    const double w = cards[0]->width();
    for (int i = 1; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(cards[i]->x() - cards[i - 1]->x(), w + 10) << i;
        EXPECT_EQ(cards[i]->y(), cards[0]->y());
    }
    EXPECT_EQ(cards[0]->y(), opener->toY);
    // The short second row starts under the first card and is not centred by itself. The gaps are
    // 10 across and 5 down.
    EXPECT_EQ(cards[5]->x(), cards[0]->x());
    EXPECT_DOUBLE_EQ(cards[5]->y(), opener->toY + cards[0]->height() + 5);
    EXPECT_DOUBLE_EQ(cards[6]->x() - cards[5]->x(), w + 10);
    // The tolerance covers both meanings of x. With sw 1280 and cards 100 wide, a centred row is
    // 540 long and begins at 370: the left edges of its first and last card add up to 370 + 810 =
    // 1180, which is sw - w, and their middles to 420 + 860 = 1280.
    EXPECT_NEAR(cards[0]->x() + cards[4]->x(), opener->sw, w) << "the rows are centred";
    EXPECT_FALSE(opener->zm->child("开下一个_btn_弹动")->visible()) << "that was the last box";

    Input::tap(cards[2]->getBounds(nullptr).center());
    ASSERT_TRUE(advanceUntil([] { return ShowPropTip::instance && ShowPropTip::instance->ui(); }));
    ShowPropTip::instance->close();
    advance(700);

    // The dimmer is held by its own reference, so that its parent can still be checked once the
    // opener is disposed.
    const auto dimmer = opener->m;
    Input::tap(boxOf("关闭_btn_弹动").center());
    advance(600);
    EXPECT_TRUE(opener->isDispose());
    EXPECT_FALSE(UIOpenBox::instance);
    EXPECT_FALSE(dimmer->parent());
    EXPECT_FALSE(shown("关闭_btn_弹动"));
}

TEST_F(BoxOpeningTest, TheNextSilverBoxAsksForAKeyAgain) {
    role->addItem("银箱", 2);
    role->addItem("白银钥匙", 2);
    role->useItem("银箱");
    answer(ZAlert::OK);
    const auto opener = UIOpenBox::instance;
    ASSERT_TRUE(advanceUntil([&] { return opener->zm != nullptr; }));
    revealed(opener);
    Input::tap(boxOf("开下一个_btn_弹动").center());
    ASSERT_TRUE(advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }));
    EXPECT_EQ(question()["cont"].str(), "是否使用一个白银钥匙开启该宝箱");
    answer(ZAlert::OK);
    EXPECT_EQ(role->getItemNum("白银钥匙"), 0);
    EXPECT_EQ(role->getItemNum("银箱"), 0);
    // Two openings at 2 potions each; the second one asked for its key again and took it.
    EXPECT_EQ(role->getItemNum("potion"), 4);
}

TEST_F(BoxOpeningTest, ALayoutThatFailsTakesTheDimmerAwayToo) {
    // A root clip without children lacks what the opener looks for in its layout, so building the
    // show fails.
    provideLibrary("UI宝箱", "ui", ClipLibrary("uibaoxiang").clip("root", ClipRecord()));
    role->addItem("铜箱", 1);
    role->useItem("铜箱");
    const auto opener = UIOpenBox::instance;
    ASSERT_TRUE(opener);
    // The dimmer is up before the layout arrives, so it is fetched here, ahead of the failure that
    // disposes the opener.
    const auto dimmer = opener->m;
    ASSERT_TRUE(advanceUntil([&] { return opener->isDispose(); }));
    EXPECT_TRUE(takeError("delayShowErr:"));
    EXPECT_FALSE(dimmer->parent());
    // The reward was booked before the layout failed, so the player keeps it.
    EXPECT_EQ(role->getItemNum("potion"), 2);
}

}  // namespace
}  // namespace quorin::test
