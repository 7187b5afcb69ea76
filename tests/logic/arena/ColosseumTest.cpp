/*
 * Drives the arena's counter talk, its tier screen and its hall, and checks what reaches the
 * hero's purse, tags and saved data. State passes through tags on the role: arenaNum holds the
 * tier, arenaRoundNum the rounds won and not yet paid, arenaMoney the debt. A talk test sets the
 * tags, opens the talk, taps past the keeper's words and waits in simulated time for the option
 * list. A test that needs other table rows writes them before it opens a screen. The hall's tests
 * skip the talk and hand round records straight to its methods.
 */
#include <gmock/gmock.h>

#include <functional>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "logic/arena/ArenaLogic.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ArenaTalkLogic.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "support/engine/SampleContent.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin::test {
namespace {

/// The colosseum's counter before a hero with 1000 gold, with one tier of three rounds worth 100, 200 and
/// 300 gold, and diamonds 0, 1 and 2. The option lists are answered in code.
class ColosseumTest : public ActorTest {
public:
    ColosseumTest() {
        useSampleContent();
        loadSampleLibrary("SoundLib", "sound");
        loadSampleLibrary("竞技场", "sound");
        writeTable("guaiwuNPCbiao", json::parse(R"({"怪物表": {
            "m_imp": [{"id": "m_imp", "name": "小鬼", "model": "xiaogui", "exp": 5}],
            "m_wolf": [{"id": "m_wolf", "name": "灰狼", "model": "狼人", "exp": 7}],
            "m_bat": [{"id": "m_bat", "model": "吸血蝙蝠"}]}})"));
        // Summed round by round, the gold is 100, 300, 600 and the diamonds 0, 1, 3: the totals
        // behind the payout cases.
        writeTable("jingjichang", json::parse(R"({"竞技场": [{"id": 3, "expend": 50, "arr": [
            {"group": "a", "money": 100, "diamond": 0, "reputation": 10, "arr": [{"monsterId": "m_imp"}]},
            {"group": "b", "money": 200, "diamond": 1, "reputation": 7, "arr": [{"monsterId": "m_wolf"}]},
            {"group": "c", "money": 300, "diamond": 2, "arr": [{"monsterId": "m_bat"}]}]}]})"));
        const auto role = RoleInfo::getInstance();
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000, "reputation": 50})"));
        role->setTagObj(Value::record());
        hero = addActor(ActorClip::standard(), 300);
        keeper = addActor(ActorClip::standard(), 500);
        role->setUser(hero);
        // The talk finds its speaker here: the bubble that a test looks for appears on this
        // keeper.
        ShowTalkLogic::getInstance()->currTalkObj = Value::record({{"d", keeper}});
    }

    // Opens the talk and counts its close events in closes. A failed ASSERT leaves this helper
    // alone, not the test that called it, so the caller still runs on to its own checks.
    void start() {
        const auto talk = ArenaTalkLogic::getInstance()->start().as<ArenaTalkLogic>();
        ASSERT_TRUE(talk);
        talk->addEventListener(Util::EVENT_CLOSE, Function([this] { ++closes; }));
    }
    static void tap() {
        advance(600);
        Input::tap({640, 360});
        advance(100);
    }
    static int gold() { return RoleInfo::getInstance()->gold(); }
    static Value tag(Key key) { return RoleInfo::getInstance()->getTagValue(key); }

    Ref<ZGameSprite> hero;
    Ref<ZGameSprite> keeper;
    int closes = 0;
};

// The winnings are the sum of the tier's first rounds, and the debt comes off the gold alone: the
// case that owes 700 is paid no gold for its three rounds but still gets all 3 diamonds.
TEST_F(ColosseumTest, ThePayoutCoversTheRoundsWonAndIsNettedAgainstTheDebt) {
    struct Case {
        int rounds;
        int debt;
        int goldGained;
        int debtLeft;
        int diamonds;
    };
    const Case cases[] = {
        {2, 0, 300, 0, 1},    // two of three rounds: 100 + 200
        {3, 700, 0, 100, 3},  // 600 against 700: nothing paid, 100 still owed
        {3, 600, 0, 0, 3},    // exactly the debt: cleared
        {3, 50, 550, 0, 3},   // the fee owed is taken out of the winnings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rounds << " rounds, debt " << c.debt);
        const auto role = RoleInfo::getInstance();
        // One role serves the whole loop, so gold goes back to 1000 and diamonds to 0; otherwise a
        // case would start from the winnings of the one before.
        role->modifyGold(1000 - gold(), false);
        role->modifyDiamond(-role->diamond(), false);
        arena::setTag("arenaNum", 3);
        arena::setTag("arenaRoundNum", c.rounds);
        arena::setTag("arenaMoney", c.debt);
        start();
        tap();
        EXPECT_EQ(gold(), 1000 + c.goldGained);
        EXPECT_EQ(tag("arenaMoney").toInt(), c.debtLeft);
        EXPECT_EQ(role->diamond(), c.diamonds);
        // The payout uses up the rounds. Left standing, they would be there to be paid again at
        // the next talk.
        EXPECT_EQ(tag("arenaRoundNum").toInt(), 0);
        // The question follows two seconds later; it is answered with nothing.
        ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }, 5000));
        TalkSelectLogic::getInstance()->close();
        advance(6000);
    }
}

// With the fin mark set, arenaNum already points one tier on: 4 here, while the table has tier 3
// alone. The one round is therefore paid as the first of tier 3, 100 gold on top of 1000. The mark
// has to last until the payout has found its tier, and be gone once the question shows.
TEST_F(ColosseumTest, AfterACompletedTierThePayoutIsForThatTierAndTheQuestionClearsTheMark) {
    arena::setTag("arenaNum", 4);
    arena::setTag("arenaRoundNum", 1);
    arena::setFin(true);
    start();
    tap();
    EXPECT_EQ(gold(), 1100);
    ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }, 5000));
    EXPECT_FALSE(arena::isFin());
}

TEST_F(ColosseumTest, ADebtIsAskedForBeforeAnyChallengeAndRefusingToPayEndsTheTalk) {
    arena::setTag("arenaMoney", 1200);
    start();
    EXPECT_THAT(ArenaTalkLogic::instance->talkStr, ::testing::HasSubstr("1200金币"));
    tap();
    ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }));
    // Too little gold: the keeper shoos the hero off, and the talk ends at the next tap.
    TalkSelectLogic::getInstance()->close();
    advance(1000);
    EXPECT_EQ(ArenaTalkLogic::instance->talkStr, "不给钱可不能再参加竞技场了哦！");
    // Checked before the tap to keep two steps apart: a talk that closed together with the
    // keeper's refusal would also end with closes at 1.
    EXPECT_EQ(closes, 0);
    tap();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(tag("arenaMoney").toInt(), 1200);
    EXPECT_EQ(gold(), 1000);
}

// The keeper's bubble stands where the option list puts its prompt: his words about the payout, or about the
// debt that the prompt repeats, have gone by the time the list takes a tap.
TEST_F(ColosseumTest, TheKeepersWordsMakeWayForTheQuestion) {
    // Two roads lead to the same list: one round won without a debt, and a debt of 5000 without a
    // round. Each pass sets all three tags because the role keeps those of the pass before.
    for (const bool isOwed : {false, true}) {
        SCOPED_TRACE(isOwed ? "the debt" : "the payout");
        arena::setTag("arenaNum", 3);
        arena::setTag("arenaRoundNum", isOwed ? 0 : 1);
        arena::setTag("arenaMoney", isOwed ? 5000 : 0);
        start();
        EXPECT_TRUE(keeper->isTalkShowing());
        tap();
        ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }, 5000));
        advance(1100);
        EXPECT_FALSE(keeper->isTalkShowing());
        TalkSelectLogic::getInstance()->close();
        advance(6000);
    }
}

TEST_F(ColosseumTest, TheDayOfAttemptsIsMadeWithThreeAndRenewedOnlyOnceTheServerHasAnswered) {
    const auto talk = ArenaTalkLogic::getInstance();
    EXPECT_EQ(talk->attempts()["num"].toInt(), 3);
    EXPECT_GT(talk->attempts()["timeout"].toNumber(), Util::timestamp());

    // No attempts left and a timeout already past make a day that is due for renewal, so the two
    // readings below differ by the connection flag alone.
    talk->save(Value::record({{"num", 0}, {"timeout", Util::timestamp() - 1}, {"cycle", 24}, {"time", "4"}}));
    Util::isConnServerSuccess = false;
    EXPECT_EQ(talk->attempts()["num"].toInt(), 0) << "offline the old day goes on";
    Util::isConnServerSuccess = true;
    EXPECT_EQ(talk->attempts()["num"].toInt(), 3);
    // Read from the save and not from the talk: the renewed day must be stored as well, or the
    // spent one would stay on record.
    EXPECT_EQ(SaveLogic::getInstance()->getObject("ArenaObj")["num"].toInt(), 3);
}

TEST_F(ColosseumTest, TheTierScreenShowsAChallengersOwnLevelOrElseTheLevelItFightsAt) {
    writeTable("guaiwuNPCbiao", json::parse(R"({"怪物表": {
        "m_imp": [{"id": "m_imp", "name": "小鬼", "model": "xiaogui", "lv": 12}],
        "m_wolf": [{"id": "m_wolf", "name": "灰狼", "model": "狼人"}],
        "m_bat": [{"id": "m_bat", "model": "吸血蝙蝠"}]}})"));
    // Stands in for the level worked out from fight data. Its 3 differs from the 12 in the table,
    // so the text shows which source was used.
    Util::pluginObj.set("getLVFromFightData", Function([](const Value&) { return Value(3); }));
    RoleInfo::getInstance()->setTagValue("arenaNum", 3);
    const auto arena = ArenaLogic::getInstance();
    arena->start();
    ASSERT_TRUE(advanceUntil([&] { return arena->ui && arena->ui->alpha() == 1; }, 5000));
    const auto level = [&](int round) {
        const auto item = Util::findDisplayByName(arena->ui, "item" + std::to_string(round));
        const auto frame = Util::findDisplayByName(item.as<Sprite>(), "外部库_UIBag_道具框_s1");
        return Util::findDisplayByName(frame.as<Sprite>(), "num_txt").as<ZTextField>()->text();
    };
    EXPECT_EQ(level(1), "等级:12");
    EXPECT_EQ(level(2), "等级:3") << "no level of its own";
}

// The texts follow the table as written: 100.9 keeps its fraction, a diamond count given as a
// string still shows as +2, and a given 0 shows as +0. A field left out shows an empty text, so
// absent and zero stay apart.
TEST_F(ColosseumTest, TheTierScreenShowsEachRoundsRewardsAsTheTableGivesThem) {
    writeTable("jingjichang", json::parse(R"({"竞技场": [{"id": 3, "expend": 50, "arr": [
        {"group": "a", "money": 100.9, "diamond": "2", "reputation": 10, "arr": [{"monsterId": "m_imp"}]},
        {"group": "b", "money": 0, "arr": [{"monsterId": "m_wolf"}]}]}]})"));
    RoleInfo::getInstance()->setTagValue("arenaNum", 3);
    const auto arena = ArenaLogic::getInstance();
    arena->start();
    ASSERT_TRUE(advanceUntil([&] { return arena->ui && arena->ui->alpha() == 1; }, 5000));
    const auto shown = [&](int round, const std::string& field) {
        const auto item = Util::findDisplayByName(arena->ui, "item" + std::to_string(round));
        return Util::findDisplayByName(item.as<Sprite>(), field).as<ZTextField>()->text();
    };
    EXPECT_EQ(shown(1, "money_txt"), "+100.9");
    EXPECT_EQ(shown(1, "diamond_txt"), "+2");
    EXPECT_EQ(shown(1, "reputation_txt"), "+10");
    EXPECT_EQ(shown(2, "money_txt"), "+0");
    EXPECT_EQ(shown(2, "diamond_txt"), "") << "no diamonds in that round";
    EXPECT_EQ(shown(2, "reputation_txt"), "");

    // The reputation's word stands by its number, not under the diamonds.
    const auto item = Util::findDisplayByName(arena->ui, "item1").as<Sprite>();
    Ref<DisplayObject> label;
    // Walks the item's tree depth first for the label, which is known by its text alone. A child
    // that is no Sprite becomes a null parent and ends that branch, and the check on label stops
    // the loops after the first match.
    const std::function<void(const Ref<Sprite>&)> find = [&](const Ref<Sprite>& parent) {
        for (int i = 0; parent && i < parent->numChildren() && !label; ++i) {
            const auto child = parent->getChildAt(i);
            const auto field = child.as<ZTextField>();
            if (field && field->text() == "声望") label = child;
            find(child.as<Sprite>());
        }
    };
    find(item);
    ASSERT_TRUE(label);
    const Rect word = label->getBounds(item);
    const Rect number = Util::findDisplayByName(item, "reputation_txt")->getBounds(item);
    const Rect diamonds = Util::findDisplayByName(item, "diamond_txt")->getBounds(item);
    // With the number at x 100, the word's right edge must lie between 84 and 104: a slight
    // overlap of the boxes is allowed, a wide gap is not.
    EXPECT_LT(word.right(), number.x + 4);
    EXPECT_LT(number.x - word.right(), 16);
    EXPECT_LT(word.right(), diamonds.x - 40);
}

TEST_F(ColosseumTest, ClosingTheTierScreenLetsOnlyTheTalkThatOpenedItGoOn) {
    RoleInfo::getInstance()->setTagValue("arenaNum", 3);
    const auto arena = ArenaLogic::getInstance();
    std::vector<int> heard;
    for (int talk = 0; talk < 2; ++talk) {
        // Both passes open the screen through one ArenaLogic and add a listener to what start()
        // returns. If the first listener outlived its close, the second close would wake it again
        // and heard would hold three entries.
        arena->start().as<ArenaLogic>()->addEventListener(
            Util::EVENT_CLOSE, Function([&heard, talk] { heard.push_back(talk); }));
        ASSERT_TRUE(advanceUntil([&] { return arena->ui && arena->ui->alpha() == 1; }, 5000));
        Util::findDisplayByName(arena->ui, "close_btn_弹动")->dispatchEventWith("EVENT_CLICK");
        advance(1000);
        EXPECT_FALSE(arena->ui);
    }
    EXPECT_THAT(heard, ::testing::ElementsAre(0, 1));
}

// Three tenths of 10 is 3, and of 7 it is 2.1, which rounds up to 3. Reputation falls from 50 to
// 47 to 44, so each loss is measured from the value just before it.
TEST_F(ColosseumTest, DyingInARoundCostsThreeTenthsOfItsReputationRoundedUpAndSaysSo) {
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { tips.push_back(tip.str()); }));
    const auto hall = ColosseumHall::getInstance();
    for (const auto& [reputation, loss] : {std::pair{10, 3}, {7, 3}, {0, 0}}) {
        const int before = RoleInfo::getInstance()->reputation();
        hall->currFO = Value::record({{"reputation", reputation}});
        hall->userDie();
        EXPECT_EQ(before - RoleInfo::getInstance()->reputation(), loss) << reputation;
    }
    // Without a current round there is nothing to lose. Neither this call nor the round worth 0
    // adds a tip, which leaves two tips for four deaths.
    hall->currFO = nullptr;
    const int before = RoleInfo::getInstance()->reputation();
    hall->userDie();
    EXPECT_EQ(RoleInfo::getInstance()->reputation(), before);
    EXPECT_THAT(tips,
                ::testing::ElementsAre("<font color='#ffffff'>声望:</font><font color='#ff0000'>-3</font>",
                                       "<font color='#ffffff'>声望:</font><font color='#ff0000'>-3</font>"));
}

TEST_F(ColosseumTest, AWonRoundAddsItsReputationAndSaysSo) {
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { tips.push_back(tip.str()); }));
    // The test's hero has no taunt to play as the round ends.
    allowErrors("不存在的标签:挑衅");
    const auto hall = ColosseumHall::getInstance();
    hall->currJO = arena::tier(3);
    // These are totals, not gains: 50 and 10 make 60, and the round worth 0 leaves it at 60
    // without a tip.
    for (const auto& [reputation, total] : {std::pair{10, 60}, {0, 60}}) {
        hall->currFO = Value::record({{"group", "a"}, {"reputation", reputation}});
        hall->restart();
        EXPECT_EQ(RoleInfo::getInstance()->reputation(), total) << reputation;
    }
    EXPECT_THAT(tips,
                ::testing::ElementsAre("<font color='#ffffff'>声望:</font><font color='#16f5f2'>+10</font>"));
}

TEST_F(ColosseumTest, TheLobbyNeverTakesTheFirstShuffledIdSoFourIdsGiveThreeBrawlers) {
    // The counts fit one less than the number of ids, with four at most: ten ids give 4, four give
    // 3, and a single id is the one passed over. Repeated ids count separately.
    for (const auto& [ids, brawlers] :
         {std::pair{"m_imp;m_wolf;m_imp;m_wolf;m_imp;m_wolf;m_imp;m_wolf;m_imp;m_wolf", 4},
          {"m_imp;m_wolf;m_imp;m_wolf", 3},
          {"m_imp", 0}}) {
        // The list is read once in a run: a new director reads it again.
        ColosseumHall::instance = nullptr;
        Util::staticObj.set("竞技场怪物", ids);
        ColosseumHall::getInstance()->colosseumCheck(Value::record({{"warID", "竞技场ico"}}));
        EXPECT_EQ(ColosseumHall::instance->mostarData.size(), brawlers) << ids;
    }
}

}  // namespace
}  // namespace quorin::test
