/*
 * Tests partner dispatches from the bare rules up to the two screens. The rules turn squad power
 * over required power into a duration and a share of the pay; the list screen shows a row per
 * cleared scene, and the picker gathers a squad and stores the errand. Tests seed the stored
 * dispatch record before opening the list, move the clock with advance, and then read the rows,
 * the role's purse and the record again. The last fixture swaps in tiny reward tables to pin down
 * which boxes a share opens and how drawn rewards are paid.
 */
#include "kiv/dispatch/UIPaiqian.h"

#include <map>
#include <set>

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/dispatch/PaiqianItem.h"
#include "kiv/dispatch/PaiqianLogic.h"
#include "kiv/dispatch/UIPaiqian2.h"
#include "logic/rules/Conditions.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"
#include "ui/component/HeadSelect.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

// Milliseconds, the unit of the clock and of the timeouts in the dispatch record.
constexpr double kHour = 3600000;

/// The sample's forest (level 3, order 1) and cave (level 5, order 2), both cleared on normal; four recruited
/// partners whose power is 30000, 60000, 90000 and 10. A hard enemy of level n has n × 10000, so the forest
/// asks for 90000 and the cave for 150000; a level pays 2 gold and 1 experience.
class DispatchTest : public KivTest {
public:
    DispatchTest() {
        role->soulObj = json::parse(R"({"soulArr": [
            {"id": "b_wolf", "isShow": true, "zl": 30000}, {"id": "b_keeper", "isShow": true, "zl": 60000},
            {"id": "b_warrior", "isShow": true, "zl": 90000}, {"id": "b_mage", "isShow": true, "zl": 10}]})");
        // Stands in for the power formula: data with a level is an enemy and gives level × 10000,
        // other data is a partner and gives its stored zl. The forest's 90000 is thus 3 × 30000.
        Util::pluginObj.set("getFightingCapacity", Function([](const Value& data) {
                                return data.opt("lv").isPresent() ? Value(data["lv"].toNumber() * 10000)
                                                                  : data.opt("zl");
                            }));
        Util::pluginObj.set("getLVOutMoney", Function([](int) { return 2; }));
        Util::pluginObj.set("getLVOutEXP", Function([](int) { return 1; }));
        // The inner key is the scene's order, 1 for the forest and 2 for the cave, which is why
        // the two records differ.
        const Value cleared = json::parse(R"({"1": {"1": {"fightTime": 100, "hpBl": 0}}})");
        const Value caveCleared = json::parse(R"({"1": {"2": {"fightTime": 100, "hpBl": 0}}})");
        SaveLogic::getInstance()->saveToSql("ff_灰谷林", cleared, false);
        SaveLogic::getInstance()->saveToSql("ff_幽洞", caveCleared, false);
        allowErrors("res/prop/");
        role->prop = json::parse(R"({
            "iron": {"id": "iron", "name": "铁矿石", "quality": 1, "model": "矿石"},
            "potion": {"id": "potion", "name": "治疗药水", "quality": 1, "model": "药水"},
            "lampoil": {"id": "lampoil", "name": "灯油", "quality": 1, "model": "灯油"},
            "ember": {"id": "ember", "name": "余烬结晶", "quality": 3, "model": "矿石"}})");
        // Collects the tips in order; tests compare the whole list, so an unexpected extra tip
        // fails them too.
        Util::pluginObj.set("uiTip", Function([this](const Value& tip) { toasts.push_back(tip.str()); }));
    }

    // Replaces the whole record, so one call has to name all the scenes a test needs. Call it
    // before opened(), since the rows are built from what is stored.
    static void saveDispatches(std::string_view json) {
        SaveLogic::getInstance()->saveToSql(PaiqianLogic::kRecordKey, json::parse(json), false);
    }
    // Reads the store and not the row, so a test can tell what was saved apart from what is
    // displayed.
    static Value dispatchOf(std::string_view scene) {
        return SaveLogic::getInstance()->readFromSql(PaiqianLogic::kRecordKey).opt(Key(scene));
    }

    Ref<UIPaiqian> opened() {
        const auto screen = UIPaiqian::getInstance();
        screen->show();
        EXPECT_TRUE(advanceUntil([&] { return screen->list() && !screen->list()->items().empty(); }));
        advance(1100);
        return screen;
    }
    // Returns the rows as they are now. After a flush or a closed picker the tests wait and fetch
    // them again instead of keeping old references.
    static std::vector<Ref<PaiqianItem>> rows(const Ref<UIPaiqian>& screen) {
        std::vector<Ref<PaiqianItem>> found;
        for (const auto& item : screen->list()->items()) found.push_back(item.as<PaiqianItem>());
        return found;
    }
    static std::string text(const Ref<DisplayObject>& in, std::string_view path) {
        return findChild<ZTextField>(in, path)->text();
    }
    static void tapOn(const Ref<DisplayObject>& display) { Input::tap(display->getBounds(nullptr).center()); }

    // Taps the row's button and waits for the picker, then for its roster, which fills separately.
    // The final 1100 ms outlast the picker's one-second fade, so later taps meet a fully shown
    // screen. The row must be idle, because the same button speeds up a running errand and claims
    // a finished one.
    Ref<UIPaiqian2> picker(const Ref<PaiqianItem>& row) {
        tapOn(findChild(row, "按钮_btn_弹动"));
        EXPECT_TRUE(advanceUntil([] { return UIPaiqian2::instance && UIPaiqian2::instance->ui(); }));
        const auto opened = UIPaiqian2::instance;
        EXPECT_TRUE(advanceUntil([&] { return !opened->heads()->heads().empty(); }));
        advance(1100);
        return opened;
    }
    Value soul(std::string_view id) const { return role->getSoul(id); }

    std::vector<std::string> toasts;
};

TEST(DispatchRulesTest, TheSquadsPowerSetsTheTimeAwayAndTheShareItBringsHome) {
    struct Case {
        double ratio;
        double hours;
        double bl;
    };
    // Up to a ratio of 1 the time stays at six hours and the share equals the ratio. Between 1 and
    // 2 the share stays full and the time falls in a straight line: at 1.5 it is 6 - 0.5 × 3 = 4.5
    // hours, not 6 / 1.5 = 4. From 2 on it stays at three hours.
    for (const Case& c :
         {Case{0.3, 6, 0.3}, Case{1, 6, 1}, Case{1.5, 4.5, 1}, Case{2, 3, 1}, Case{5, 3, 1}, Case{0, 6, 0}}) {
        const auto errand = PaiqianLogic::errandOf(c.ratio);
        EXPECT_DOUBLE_EQ(errand.ms, c.hours * kHour) << c.ratio;
        EXPECT_DOUBLE_EQ(errand.bl, c.bl) << c.ratio;
    }
    // The setting is text in milliseconds: two hours at the longest, so a ratio of 2 gives one.
    Util::staticObj.set("派遣最长时间", "7200000");
    EXPECT_DOUBLE_EQ(PaiqianLogic::errandOf(2).ms, 3600000) << "the shortest is half the longest by default";
}

TEST(DispatchRulesTest, ASpeedUpCostsTheHoursLeftAtTheDesignersPriceRoundedUp) {
    // Without a setting an hour costs 10 diamonds, so half an hour costs 5, and a single
    // millisecond still costs 1 because fractions round up.
    EXPECT_EQ(PaiqianLogic::speedUpCost(30 * 60000), 5);
    EXPECT_EQ(PaiqianLogic::speedUpCost(1), 1);
    Util::staticObj.set("派遣加速每小时消耗钻石", "60");
    // An hour and a half at 60 an hour is 90.
    EXPECT_EQ(PaiqianLogic::speedUpCost(90 * 60000), 90);
    EXPECT_EQ(PaiqianLogic::maxPerDay(), 2);
    // A limit of zero counts as not set and falls back to the default of 2.
    Util::staticObj.set("每天最大派遣次数", "0");
    EXPECT_EQ(PaiqianLogic::maxPerDay(), 2);
}

TEST_F(DispatchTest, ListsTheClearedScenesByOrderWithWhatTheyAskAndPay) {
    // Overwrites the clear that the fixture stored for the cave, leaving the forest as the one
    // scene to list.
    SaveLogic::getInstance()->saveToSql("ff_幽洞", Value::record(), false);
    const auto screen = opened();
    keep("dispatch-one-scene");
    ASSERT_EQ(rows(screen).size(), 1u) << "the cave has no star";

    // This clear has no hpBl, and the scene is listed all the same.
    SaveLogic::getInstance()->saveToSql("ff_幽洞", json::parse(R"({"1": {"2": {"fightTime": 1}}})"), false);
    // The open screen picks up the changed store through flush; the new rows arrive later, hence
    // the wait for two.
    screen->flush();
    ASSERT_TRUE(advanceUntil([&] { return rows(screen).size() == 2; }));
    advance(200);
    keep("dispatch-screen");
    const auto forest = rows(screen)[0];
    const auto cave = rows(screen)[1];
    EXPECT_EQ(text(forest, "标题_txt"), "灰谷林");
    EXPECT_EQ(text(cave, "标题_txt"), "幽洞");
    EXPECT_TRUE(findChild(forest, "星/星1")->visible());
    EXPECT_FALSE(findChild(forest, "星/星2")->visible());
    EXPECT_EQ(text(forest, "次数_txt"), "剩余 : 2/2");
    EXPECT_EQ(text(forest, "按钮_btn_弹动/label_txt"), "派   遣");
    EXPECT_EQ(text(forest, "时长_txt"), "所需战力:90000");
    // 5 × 10000 × 3 = 150000, shown shortened to 15万, while the forest's 90000 is still written
    // out in full.
    EXPECT_EQ(text(cave, "时长_txt"), "所需战力:15万");
    // 2 gold × 3 × 30 × 1 star = 180; the experience is 1 × 30 = 30.
    EXPECT_EQ(text(forest, "money_txt"), "+180");
    EXPECT_EQ(text(forest, "exp_txt"), "+30");
    // The forest drops iron, potions and oil at one star: the gold and the ember behind "2星" are left out.
    const auto first = PaiqianLogic::dropSlot(forest, 1).as<ZClip>();
    ASSERT_TRUE(first->obj.isRecord());
    EXPECT_EQ(first->obj["id"], "iron");
    EXPECT_TRUE(PaiqianLogic::dropSlot(forest, 3).as<ZClip>()->obj.isRecord());
    EXPECT_FALSE(PaiqianLogic::dropSlot(forest, 4).as<ZClip>()->obj.isPresent());
    // Opening the screen leaves a positive number under this key in the local store.
    EXPECT_GT(SaveLogic::getInstance()->getObjectFromLocal(PaiqianLogic::kOpenedKey).toNumber(), 0);
}

TEST_F(DispatchTest, TheDailyCountHidesTheButtonUntilFourInTheMorning) {
    Util::staticObj.remove("每天最大派遣次数");
    const double now = ZSetTimeout::getNow();
    const double reset = Util::getTimeout("4", 24);
    // Both of the day's dispatches are used up, and no timeout is present, so no errand is under
    // way. The count is valid until numTimeout, the next four in the morning. Doubled braces are
    // format escapes for single ones.
    saveDispatches(fmt::format(R"({{"灰谷林": {{"num": 2, "numTimeout": {}, "bl": 1, "startTime": {}}}}})",
                               reset, now - kHour));
    auto screen = opened();
    auto forest = rows(screen)[0];
    EXPECT_EQ(text(forest, "次数_txt"), "剩余 : 0/2");
    EXPECT_FALSE(findChild(forest, "按钮_btn_弹动")->visible());

    // One second past the reset. The stored num is still the seeded 2, so the restored count comes
    // from numTimeout having passed.
    advance(reset - now + 1000);
    screen->flush();
    ASSERT_TRUE(advanceUntil([&] { return !rows(screen).empty(); }));
    forest = rows(screen)[0];
    EXPECT_EQ(text(forest, "次数_txt"), "剩余 : 2/2");
    EXPECT_TRUE(findChild(forest, "按钮_btn_弹动")->visible());
}

TEST_F(DispatchTest, APickedSquadIsSentForTheTimeItsPowerEarnsAndTheRowCountsDown) {
    const auto screen = opened();
    const auto team = picker(rows(screen)[0]);
    EXPECT_EQ(team->requiredPower(), 90000);
    EXPECT_FALSE(findChild(team->ui(), "内容/按钮_btn_弹动")->visible()) << "no squad yet";

    // The keeper first, by a tap on its head in the roster.
    tapOn(team->heads()->getItemByID("b_keeper"));
    advance(100);
    ASSERT_EQ(team->selection().size(), 1u);
    // Later picks call the picker directly, since the tap above has already covered the path
    // through the roster.
    team->pick(soul("b_wolf"));
    advance(600);
    keep("dispatch-picker");
    // 60000 + 30000 meets the 90000 exactly, a ratio of 1: full share, the longest time, and white
    // text for enough power.
    EXPECT_EQ(team->squadPower(), 90000);
    EXPECT_EQ(text(team->ui(), "内容/时间_txt"), "需要时长 : 06:00:00");
    EXPECT_EQ(findChild<ZTextField>(team->ui(), "内容/我方战力_txt")->color(), 0xFFFFFFu);
    // A hidden ico2 marks a box that this squad's share opens; a visible one marks a box still out
    // of reach.
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(findChild(team->ui(), fmt::format("内容/宝箱{}/ico2", n))->visible()) << n;
    EXPECT_EQ(text(team->ui(), "内容/money_txt"), "+180");
    EXPECT_TRUE(findChild(team->ui(), "内容/头像2/ico"));

    // The squad now has 180000, a ratio of 2, which brings the time down to three hours.
    team->pick(soul("b_warrior"));
    EXPECT_EQ(text(team->ui(), "内容/时间_txt"), "需要时长 : 03:00:00");
    team->pick(soul("b_mage"));
    EXPECT_EQ(team->selection().size(), 3u) << "a fourth is ignored";
    // Picking a chosen partner again takes it out, so these two calls leave only the wolf.
    team->pick(soul("b_warrior"));
    team->pick(soul("b_keeper"));
    // The wolf alone has a third of the power: six hours, and only the first box.
    EXPECT_EQ(text(team->ui(), "内容/时间_txt"), "需要时长 : 06:00:00");
    EXPECT_EQ(findChild<ZTextField>(team->ui(), "内容/我方战力_txt")->color(), 0xFF0000u);
    EXPECT_FALSE(findChild(team->ui(), "内容/宝箱1/ico2")->visible());
    EXPECT_TRUE(findChild(team->ui(), "内容/宝箱2/ico2")->visible());
    // The keeper rejoins after the wolf, which fixes both the stored order checked below and the
    // six-hour duration.
    team->pick(soul("b_keeper"));

    // Taken before the tap, so the stored timeout may be slightly later; the check allows one
    // second.
    const double now = ZSetTimeout::getNow();
    tapOn(findChild(team->ui(), "内容/按钮_btn_弹动"));
    ASSERT_TRUE(advanceUntil([] { return !UIPaiqian2::instance; }));
    const Value sent = dispatchOf("灰谷林");
    ASSERT_TRUE(sent.isRecord());
    EXPECT_NEAR(sent["timeout"].toNumber(), now + 6 * kHour, 1000);
    EXPECT_EQ(sent["bl"], 1);
    EXPECT_THAT(sent["arr"].toText(), "b_keeper,b_wolf") << "the last picked first";
    EXPECT_EQ(sent["num"], 1);
    EXPECT_EQ(sent["numTimeout"].toNumber(), Util::getTimeout("4", 24));

    ASSERT_TRUE(advanceUntil([&] { return !rows(screen).empty(); }));
    // Lets more than a second of the six hours pass, so the countdown's hour field has dropped to
    // 05.
    advance(1500);
    const auto forest = rows(screen)[0];
    EXPECT_EQ(forest->state(), PaiqianItem::State::running);
    EXPECT_EQ(text(forest, "按钮_btn_弹动/label_txt"), "加   速");
    EXPECT_EQ(text(forest, "次数_txt"), "剩余 : 1/2");
    EXPECT_EQ(text(forest, "时长_txt").substr(0, 3), "05:");
    // No flush here: the same row object has to change state on its own as the clock passes the
    // timeout.
    advance(6 * kHour);
    EXPECT_EQ(forest->state(), PaiqianItem::State::done) << "the countdown runs out by itself";
    EXPECT_EQ(text(forest, "按钮_btn_弹动/label_txt"), "领   奖");
}

TEST_F(DispatchTest, APartnerAwayElsewhereCannotBePickedUntilItsErrandIsOver) {
    const double now = ZSetTimeout::getNow();
    // The wolf is away for the cave while the forest's picker is opened, so the block has to look
    // across scenes.
    saveDispatches(
        fmt::format(R"({{"幽洞": {{"timeout": {}, "arr": ["b_wolf"], "bl": 1, "num": 1}}}})", now + kHour));
    const auto screen = opened();
    auto team = picker(rows(screen)[0]);
    const auto wolf = team->heads()->getItemByID("b_wolf");
    EXPECT_TRUE(wolf->paiqian());
    EXPECT_FALSE(team->heads()->getItemByID("b_keeper")->paiqian());
    // The tap is answered with a tip and leaves the squad empty.
    tapOn(wolf);
    advance(100);
    EXPECT_THAT(team->selection(), IsEmpty());
    EXPECT_THAT(toasts, ElementsAre("该伙伴正在执行别的派遣任务中..."));
    team->pick(soul("b_keeper"));
    // The badge alone does not tell a partner who is away from one chosen just now; both carry it.
    EXPECT_TRUE(team->heads()->getItemByID("b_keeper")->paiqian()) << "a chosen one wears the badge too";
    team->pick(soul("b_keeper"));
    EXPECT_FALSE(findChild(team->ui(), "内容/按钮_btn_弹动")->visible());
    team->close();
    ASSERT_TRUE(advanceUntil([] { return !UIPaiqian2::instance; }));

    // Nothing claims the cave's reward, so its record still names the wolf. The passed timeout
    // alone makes the partner available, and the newly opened picker shows it.
    advance(kHour);
    team = picker(rows(screen)[0]);
    EXPECT_FALSE(team->heads()->getItemByID("b_wolf")->paiqian());
    tapOn(team->heads()->getItemByID("b_wolf"));
    advance(100);
    EXPECT_EQ(team->selection().size(), 1u);
}

TEST_F(DispatchTest, ASpeedUpPaysDiamondsForTheTimeLeftAndClaimsAtOnce) {
    const double now = ZSetTimeout::getNow();
    // Thirty minutes are left. Opening the screen uses up a little of that, yet the cost rounds up
    // to the same 5 diamonds.
    saveDispatches(fmt::format(
        R"({{"灰谷林": {{"timeout": {}, "startTime": {}, "arr": ["b_wolf"], "bl": 1, "num": 1, "numTimeout": {}}}}})",
        now + 30 * 60000, now, Util::getTimeout("4", 24)));
    const auto screen = opened();
    const auto forest = rows(screen)[0];
    const int gold = role->gold();
    tapOn(findChild(forest, "按钮_btn_弹动"));
    advance(500);
    EXPECT_EQ(forest->offer(), 5);
    EXPECT_EQ(shown("cont_txt").as<ZTextField>()->text(), "是否花费5钻，直接完成该派遣任务？");
    ZAlert::getInstance()->clickOK();
    // Confirming pays and claims in one go, so the row returns to idle without a second tap.
    ASSERT_TRUE(advanceUntil([&] { return forest->state() == PaiqianItem::State::idle; }));
    // The full share opens every box: the second holds 10 diamonds. The drops may add 50 gold.
    EXPECT_EQ(role->diamond(), 12 - 5 + 10);
    EXPECT_TRUE(role->gold() == gold + 180 || role->gold() == gold + 230) << role->gold() - gold;
    // A claim strips the timeout and the squad but keeps the scene's entry, because the daily
    // count lives in it.
    const Value claimed = dispatchOf("灰谷林");
    EXPECT_FALSE(claimed.has("timeout"));
    EXPECT_FALSE(claimed.has("arr"));
    EXPECT_EQ(claimed["num"], 1) << "the day's count stays";
    EXPECT_EQ(text(forest, "按钮_btn_弹动/label_txt"), "派   遣");
}

TEST_F(DispatchTest, TooFewDiamondsLeaveTheDispatchRunning) {
    const double now = ZSetTimeout::getNow();
    // About five hours at 10 diamonds each make the offer 50, against the 12 that the role holds.
    saveDispatches(
        fmt::format(R"({{"灰谷林": {{"timeout": {}, "arr": ["b_wolf"], "bl": 1}}}})", now + 5 * kHour));
    const auto screen = opened();
    const auto forest = rows(screen)[0];
    tapOn(findChild(forest, "按钮_btn_弹动"));
    advance(500);
    EXPECT_EQ(forest->offer(), 50);
    // Accepting the offer is what triggers the check; the refusal must leave both the purse and
    // the record as they were.
    ZAlert::getInstance()->clickOK();
    advance(500);
    EXPECT_THAT(toasts, ElementsAre("钻石不够，无法加速"));
    EXPECT_EQ(role->diamond(), 12);
    EXPECT_EQ(forest->state(), PaiqianItem::State::running);
    EXPECT_TRUE(dispatchOf("灰谷林").has("timeout"));
}

TEST_F(DispatchTest, AClaimPaysTheSquadAndCanBeTakenOnlyOnce) {
    const double now = ZSetTimeout::getNow();
    // The errand ended a millisecond ago, so the row opens ready to claim. With a share of 0.5 it
    // shows 180 × 0.5 = 90 gold.
    saveDispatches(
        fmt::format(R"({{"灰谷林": {{"timeout": {}, "arr": ["b_wolf", "b_keeper"], "bl": 0.5}}}})", now - 1));
    const auto screen = opened();
    const auto forest = rows(screen)[0];
    EXPECT_EQ(text(forest, "money_txt"), "+90") << "half the pay";
    const int gold = role->gold();
    std::map<std::string, int> held;
    // The drops are random, so the bag is counted before the claim and the expected tips are built
    // from the differences.
    for (const auto& [id, row] : role->prop.entries()) held[id.str()] = role->getItemNum(id.view());
    tapOn(findChild(forest, "按钮_btn_弹动"));
    ASSERT_TRUE(advanceUntil([&] { return forest->state() == PaiqianItem::State::idle; }));
    // 90 gold, perhaps more from the drops; 15 experience for each partner.
    EXPECT_GE(role->gold(), gold + 90);
    // The gold and every item brought home are named, with the counts the bag gained.
    std::vector<std::string> expected{
        fmt::format("<font color='#ffffff'>钱:</font><font color='#f0d687'>+{}</font>", role->gold() - gold)};
    for (const auto& [id, before] : held) {
        const int gained = role->getItemNum(id) - before;
        // Items that did not drop get no tip, so they are left out of the expected list.
        if (gained == 0) continue;
        const Value row = role->prop[Key(id)];
        expected.push_back(
            fmt::format("<font color='#ffffff'>获得道具:</font><font color='#{}'>{}({}个)</font>",
                        Util::getQualityColor(row["quality"].toText()), row["name"].str(), gained));
    }
    EXPECT_GE(expected.size(), 2u) << "a claim brings home at least one thing";
    // Searches for each expected tip wherever it stands, so the order of the tips is left open.
    for (const std::string& tip : expected) EXPECT_NE(std::ranges::find(toasts, tip), toasts.end()) << tip;
    // 30 × 0.5 = 15 goes to each partner in full and is not split between the two. The warrior
    // stayed at home and gets nothing.
    EXPECT_EQ(soul("b_wolf")["info"]["exp"].toNumber(), 15);
    EXPECT_EQ(soul("b_keeper")["info"]["exp"].toNumber(), 15);
    EXPECT_EQ(soul("b_warrior").opt("info").opt("exp").numberOr(0), 0);
    const int after = role->gold();
    // Called directly, past the button, to show that the claim itself refuses a record without a
    // timeout.
    forest->lingqu();
    advance(500);
    EXPECT_EQ(role->gold(), after) << "the record has no timeout any more";
}

TEST_F(DispatchTest, AClaimIsStoredInOneGoWithWhatItBringsHome) {
    const double now = ZSetTimeout::getNow();
    saveDispatches(fmt::format(R"({{"灰谷林": {{"timeout": {}, "arr": ["b_wolf"], "bl": 1}}}})", now - 1));
    const auto screen = opened();
    const auto forest = rows(screen)[0];
    const auto store = SaveLogic::getInstance();
    const auto stored = [&] { return store->readFromSql(RoleInfo::saveKey.view()).opt("gold").toInt(); };
    // Brings the stored gold level with the role's first, so a later match can only come from the
    // claim's own save.
    role->saveRoleInfo(0);
    ASSERT_EQ(stored(), role->gold());
    const int gold = role->gold();

    // No time passes: a kill at this moment finds the claim stored with its gold, never without it.
    forest->lingqu();
    ASSERT_FALSE(dispatchOf("灰谷林").has("timeout"));
    EXPECT_GE(role->gold(), gold + 180);
    EXPECT_EQ(stored(), role->gold());
}

/// A scene of its own whose boxes hold one item each.
class DispatchRewardsTest : public DispatchTest {
public:
    // One-row tables with distinct ids make the source of a drawn item visible: "a" is the scene's
    // own reward, and b1 to b3 come from the first to the third box.
    DispatchRewardsTest() {
        role->prop = json::parse(R"({
            "a": {"id": "a", "name": "a", "quality": 1}, "b1": {"id": "b1", "name": "b1", "quality": 1},
            "b2": {"id": "b2", "name": "b2", "quality": 1}, "b3": {"id": "b3", "name": "b3", "quality": 1}})");
        provideTable("ceshi", json::parse(R"([{"pid": "a", "num": 1, "snum": 1}])"), "wpdlb");
        provideTable("zuan", json::parse(R"([{"pid": "钻", "type": 3, "num": 10, "snum": 1}])"), "wpdlb");
        for (int n = 1; n <= 3; ++n)
            provideTable(fmt::format("xiang{}", n),
                         json::parse(fmt::format(R"([{{"pid": "b{}", "num": 1, "snum": 1}}])", n)), "wpdlb");
    }
    // Drops counts and order, since the draws are compared only by which items they contain.
    static std::set<std::string> ids(const Value& items) {
        std::set<std::string> found;
        for (const Value& entry : items.items()) found.insert(entry["pid"].str());
        return found;
    }
    // The semicolons separate the tables of the three boxes, in box order.
    const Value row = json::parse(R"({"lv": 3, "rewardpaPQ": "ceshi", "rewardpa2": "xiang1;xiang2;xiang3"})");
};

TEST_F(DispatchRewardsTest, TheBoxesOpenByTheShareAndTheThinningKeepsOne) {
    EXPECT_EQ(ids(PaiqianLogic::drawRewards(row, 1, 1).items),
              (std::set<std::string>{"a", "b1", "b2", "b3"}));
    // At 0.19 no box opens, and the thinning may not remove the one item that is left.
    EXPECT_EQ(ids(PaiqianLogic::drawRewards(row, 1, 0.19).items), (std::set<std::string>{"a"}));
    std::set<std::string> seen;
    // At 0.5 a draw may lose items at random, so single draws are only checked for not being
    // empty. The union of forty draws shows what can appear: the first two boxes, and not the
    // third.
    for (int i = 0; i < 40; ++i) {
        const Value items = PaiqianLogic::drawRewards(row, 1, 0.5).items;
        EXPECT_GE(items.size(), 1);
        for (const std::string& id : ids(items)) seen.insert(id);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b1", "b2"})) << "the third box wants the full power";
}

TEST_F(DispatchRewardsTest, DrawnDiamondsArePaidByTheShare) {
    const Value gems = json::parse(R"({"lv": 3, "rewardpaPQ": "zuan"})");
    const auto rewards = PaiqianLogic::drawRewards(gems, 2, 0.55);
    // The draw reports diamonds before the share but gold after it: 2 × 3 × 30 × 2 × 0.55 = 198.
    // Only the diamonds are still to be scaled when they are granted.
    EXPECT_EQ(rewards.diamonds, 10);
    EXPECT_EQ(rewards.items.size(), 0) << "currencies are paid, not listed";
    EXPECT_EQ(rewards.gold, 198) << "2 gold a level, three stages, 30 times, 2 stars, 0.55";
    // 10 × 0.55 = 5.5 is paid as 6. The empty list means that no partner takes experience.
    EXPECT_EQ(PaiqianLogic::grant(rewards, 0.55, Value::list()), 6);
    EXPECT_EQ(role->diamond(), 12 + 6);
}

TEST_F(DispatchRewardsTest, TheBoxesAreDrawnWithoutTheScenesStarAsTheirPreviewShowsThem) {
    // The second box holds a row for one-star fights only: the scene's star is 1, the fight now held is
    // at two.
    provideTable("xiang2", json::parse(R"([{"pid": "b2", "num": 1, "snum": 1, "con": "1星"}])"), "wpdlb");
    // Installs the real condition check, so that the "1星" in the row above is evaluated against
    // the fight's difficulty.
    Util::checkCon = GameUtil::checkConByName();
    Util::difficult = 2;
    // All three boxes are open at a full share; b2 is absent only because its condition fails at
    // difficulty 2.
    EXPECT_EQ(ids(PaiqianLogic::drawRewards(row, 1, 1).items), (std::set<std::string>{"a", "b1", "b3"}));
}

TEST_F(DispatchTest, ThePickerFadesInWithItsBackdropAndOutInHalfASecond) {
    const auto screen = opened();
    // Opened by hand and not through picker(), whose closing wait would skip the fade measured
    // here.
    tapOn(findChild(rows(screen)[0], "按钮_btn_弹动"));
    ASSERT_TRUE(advanceUntil([] { return UIPaiqian2::instance && UIPaiqian2::instance->ui(); }));
    const auto team = UIPaiqian2::instance;
    // The first child lies behind the rest, and it is a separate object from the loaded ui.
    const auto backdrop = team->getChildAt(0);
    EXPECT_NE(backdrop, Ref<DisplayObject>(team->ui()));
    EXPECT_EQ(backdrop->alpha(), 0.5) << "the backdrop stands at its alpha at once";
    // Half of the one-second fade gives an alpha near 0.5. It applies to the picker as a whole, so
    // the backdrop and the ui keep their own values.
    advance(500);
    EXPECT_NEAR(team->alpha(), 0.5, 0.05) << "the whole picker, backdrop with it, fades in over 1 s";
    EXPECT_EQ(team->ui()->alpha(), 1);
    advance(600);
    EXPECT_EQ(team->alpha(), 1);

    // A box's preview is drawn as the claim draws it.
    std::vector<Value> shown;
    Util::pluginObj.set("uiShowProp", Function([&](const Value& list) { shown.push_back(list); }));
    // The table that the forest's first box draws from, cut down to one row with a condition.
    provideTable("huigulinbaoxiangyi",
                 json::parse(R"([{"pid": "potion", "num": 2, "snum": 1, "con": "1星"}])"), "wpdlb");
    Util::checkCon = GameUtil::checkConByName();
    Util::difficult = 2;
    const auto box = findChild(team->ui(), "内容/宝箱1");
    Input::tap(box->getBounds(nullptr).center());
    EXPECT_TRUE(shown.empty()) << "the box's rows are not drawn at the scene's star";
    // With the fight's difficulty at 1 the same tap finds the row and the preview opens, so the
    // earlier silence came from the condition.
    Util::difficult = 1;
    Input::tap(box->getBounds(nullptr).center());
    EXPECT_EQ(shown.size(), 1u);

    team->close();
    // Half of the 500 ms fade-out; the 300 ms after it pass the end, when the picker is disposed.
    advance(250);
    EXPECT_NEAR(team->alpha(), 0.5, 0.05);
    EXPECT_EQ(backdrop->alpha(), 0.5) << "the backdrop goes with the picker";
    advance(300);
    EXPECT_TRUE(team->isDispose());
}

TEST_F(DispatchTest, ASceneWithoutItsRowShowsThePickerBare) {
    // Goes past the list, because a scene without a row could not be tapped there.
    UIPaiqian2::getInstance()->show(json::parse(R"({"sceneID": "无此地", "order": 1, "star": 1})"));
    ASSERT_TRUE(advanceUntil([] { return UIPaiqian2::instance && UIPaiqian2::instance->ui(); }));
    const auto team = UIPaiqian2::instance;
    EXPECT_EQ(team->ui()->alpha(), 1);
    EXPECT_EQ(text(team->ui(), "内容/title_txt"), "");
    ASSERT_TRUE(team->heads());
    // Confirming with an empty squad works as a way out even when the scene is unknown.
    team->confirm();
    ASSERT_TRUE(advanceUntil([] { return !UIPaiqian2::instance; })) << "with no squad, confirming closes";
}

}  // namespace
}  // namespace quorin::test
