#include "ui/book/Handbook.h"

#include "flipbook/ZBookClip.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/display/ZSprite.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/SampleContent.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Display.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"
#include "ui/UITest.h"
#include "ui/book/HandbookIco.h"

namespace quorin::test {
namespace {

class HandbookTest : public EngineTest {
public:
    HandbookTest() : EngineTest(1280, 720) {
        useSampleContent();
        screen->stage()->setColor(0x6F7F8F);
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        allowErrors("res/talkface/");
        Util::pluginObj.set("newUIBag", Function([] { return make<UIBag>(); }));
        // The fight records, kept as the session keeps them.
        const Value fightObj = Value::record();
        Util::pluginObj.set("getFightObj", Function([fightObj](Key key) { return fightObj[key]; }));
        Util::pluginObj.set("setFightObj", Function([fightObj](Key key, const Value& value) {
                                               fightObj.set(key, value);
                                           }).withDefaults({{}, {}}));
        // The combat numbers of a soul, as the combat plugin gives them.
        Util::pluginObj.set("formatFightData", Function([](const Value& data) {
                                const double lv = data["lv"].toNumber();
                                data.set("hp", 100 + 20 * lv);
                                data.set("minAtk", 10 + lv);
                                data.set("maxAtk", 14 + lv);
                                data.set("def", 5 + lv);
                                data.set("crit", 5);
                                return data;
                            }));
        role->setValue(Value::record({{"roleId", 7}, {"job", 1}, {"roleName", "阿灰"}, {"gold", 345}}));
        role->addSoulNum("b_2", 6);
        role->addSoul("b_2", Value::record({{"exp", 0}, {"status", 1}}));
        role->addSoul("b_3", Value::record({{"exp", 0}, {"status", 1}}));
        role->getSoul("b_3").set("isDie", true);
        role->addSoulNum("b_25", 2);
        role->addSoul("b_25", Value::record({{"exp", 0}, {"status", 1}}));
    }

    Ref<Handbook> open(const MaybeText& id = {}, int type = Handbook::kBrowse) {
        const auto book = Handbook::getInstance();
        book->show(id, type);
        settle();
        advance(1600);
        return book;
    }

    /// The copy of the content page that shows the soul, or null.
    static Ref<ZClip> contentPage(const Ref<Handbook>& book) {
        if (!book->contPageObj.isRecord()) return nullptr;
        const auto pattern = findChild<ZClip>(book->contPageObj["zm"].as<DisplayObject>(), "内容");
        return pattern ? pattern->obj.as<ZClip>() : nullptr;
    }
    static std::string textOf(const Ref<ZClip>& page, std::string_view path) {
        const auto field = findChild<ZTextField>(page, path);
        return field ? std::string(field->text()) : "";
    }

    const Ref<RoleInfo> role = RoleInfo::getInstance();
};

TEST_F(HandbookTest, TheRevivePriceRisesWithTheLevelThatTheExperienceGives) {
    for (const auto& [level, price] : {std::pair{0, 10.0}, {1, 10.0}, {2, 60.0}, {11, 509.0}, {101, 5000.0}})
        EXPECT_EQ(Handbook::getExpendFromLV(level), price) << level;
    role->receUserLevelInfo(Value::record({{"1", Value::list({Value::record({{"exp", 100}})})},
                                           {"2", Value::list({Value::record({{"exp", 200}})})},
                                           {"3", Value::list({Value::record({{"exp", 300}})})}}));
    EXPECT_EQ(Handbook::getLvFromExp(0), 1);
    EXPECT_EQ(Handbook::getLvFromExp(150), 2);
    EXPECT_EQ(Handbook::getLvFromExp(kNaN), 1);
}

TEST_F(HandbookTest, TheContractArenaOffersTheFirstSoulWithACellThatIsKnownAndUntamed) {
    EXPECT_FALSE(Handbook::soulToChallenge()) << "every soul known is tamed";
    role->addSoulNum("b_150", 2);
    EXPECT_FALSE(Handbook::soulToChallenge()) << "a soul without a monster row has no cell";
    role->addSoulNum("b_24", 2);
    EXPECT_EQ(Handbook::soulToChallenge(), MaybeText("b_24")) << "the stones of a soul make it known";
    role->addSoulNum("b_1", 2);
    EXPECT_EQ(Handbook::soulToChallenge(), MaybeText("b_1")) << "the book's first";
    role->getSoul("b_1").set("info", Value::record({{"status", 1}}));
    role->getSoul("b_24").set("info", Value::record({{"status", 1}}));
    EXPECT_FALSE(Handbook::soulToChallenge());
}

TEST_F(HandbookTest, AChallengeFromTheArenaHallTakesItsFeeButNoneOfTheDaysColosseumAttempts) {
    ShowStageLogic::getInstance()->stageObj = Value::record({{"sceneID", "竞技场ico"}});
    role->setTagObj(Value::record());
    // This role has no mission record, so the arena's mission is not added on the way in.
    allowErrors("addMissionErr3");
    SaveLogic::getInstance()->saveObject("ArenaObj", Value::record({{"num", 2}, {"timeout", 9e12}}));
    role->modifyGold(655);
    role->addSoulNum("b_24", 2);
    Ref<HandbookIco> cell;
    Handbook::getInstance()->addEventListener(
        Handbook::EVENT_SELECT_ICO, [&](const Event& event) { cell = event.data.as<HandbookIco>(); });
    const auto book = open("b_24", Handbook::kContractArena);
    if (cell) cell->click();
    advance(1000);
    const auto page = contentPage(book);
    ASSERT_TRUE(page);
    const auto challenge = findChild(page, "挑战/挑战_btn_弹动");
    ASSERT_TRUE(challenge);
    challenge->dispatchEventWith("EVENT_CLICK");
    EXPECT_EQ(role->gold(), 500);
    EXPECT_EQ(role->getTagValue("ArenaSoul").opt("id"), Value("b_24"));
    EXPECT_EQ(SaveLogic::getInstance()->getObject("ArenaObj")["num"].toInt(), 2);
}

TEST_F(HandbookTest, OpensAtASoulsSpreadAndShowsItsPage) {
    const auto book = open("b_2");
    const auto page = contentPage(book);
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(page, "name_txt"), role->getMosterData("b_2")["name"].str());
    EXPECT_EQ(textOf(page, "hp_txt"), "120 / 120");
    EXPECT_TRUE(findChild(page, "控制")->visible());
    EXPECT_TRUE(findChild(page, "控制/装备_btn_弹动")->visible());
    EXPECT_FALSE(findChild(page, "复活")->visible());
    // The bar under the level is told as experience: the recruitment shows soul stones in the same shape.
    const Rect bar = findChild(page, "exp_mc")->getBounds(nullptr);
    bool isCaptioned = false;
    for (const auto& child : page.as<Sprite>()->children()) {
        const auto caption = child.as<ZTextField>();
        if (!caption || caption->text() != "经验") continue;
        const Rect box = caption->getBounds(nullptr);
        isCaptioned = box.top() >= bar.bottom() && box.top() < bar.bottom() + 20 && box.left() < bar.right();
    }
    EXPECT_TRUE(isCaptioned);
    savePng(screenshot(), "books-summon-handbook");

    // Soul 25 lies on the second spread.
    book->dispose();
    const auto second = open("b_25");
    EXPECT_EQ(findChild<ZBookClip>(second->ui, "zbook")->currPage(), 2);
    EXPECT_EQ(textOf(contentPage(second), "name_txt"), role->getMosterData("b_25")["name"].str());
}

// The weight that the height gives a man would leave a bat less than nothing: a small figure weighs what a
// fight weighs it with.
TEST_F(HandbookTest, ASmallFiguresWeightIsNeverLessThanTheLeastABodyWeighs) {
    role->addSoul("b_5", Value::record({{"exp", 0}, {"status", 1}}));
    const auto page = contentPage(open("b_5"));
    ASSERT_TRUE(page);
    ASSERT_THAT(textOf(page, "tall_txt"), ::testing::EndsWith("厘米"));
    EXPECT_EQ(textOf(page, "weight_txt"), "1.00 公斤");
}

TEST_F(HandbookTest, ATamedSoulsFiguresAreReckonedForThatPartnerOnTheHerosSide) {
    // As the hero screen reckons them: the combat numbers take a partner's quality from its id, and reckon
    // anything not of the hero's side as a foe of the chosen difficulty.
    Value handed;
    const Function figures = Util::pluginObj["formatFightData"].asFunction();
    Util::pluginObj.set("formatFightData", Function([&handed, figures](const Value& data) {
                            handed = data.shallowCopy();
                            return figures(data);
                        }));
    contentPage(open("b_2"));
    ASSERT_TRUE(handed.isRecord());
    EXPECT_EQ(handed.opt("id").str(), "b_2");
    EXPECT_EQ(handed.opt("group").str(), "-1");
}

TEST_F(HandbookTest, ThePortraitStaysInsideTheLineAroundTheRightPage) {
    const auto page = contentPage(open("b_2"));
    ASSERT_TRUE(page);
    const auto face = Ref<DisplayObject>(page->parent());
    const auto portrait = findChild<ZSprite>(page, "portrait");
    ASSERT_TRUE(portrait && portrait->clipRect());
    // The paper is the face's first picture, its line 26 in from the outer edge of its border.
    const Rect paper = face.as<Sprite>()->getChildAt(0)->getBounds(face);
    const Rect cut = *portrait->clipRect();
    const Point left = portrait->localTo(face, {cut.x, cut.y});
    const Point right = portrait->localTo(face, {cut.right(), cut.bottom()});
    EXPECT_GT(left.x, paper.x + 30);
    EXPECT_LT(right.x, paper.right() - 30);
}

TEST_F(HandbookTest, ADeadSoulIsRevivedForGoldOnlyInTheReviveMode) {
    const auto browse = open("b_3");
    ASSERT_TRUE(contentPage(browse));
    EXPECT_TRUE(findChild(contentPage(browse), "tip_txt")->visible());
    EXPECT_FALSE(findChild(contentPage(browse), "复活")->visible());
    browse->dispose();

    // In this mode the requested cell is only announced; the player taps it.
    Ref<HandbookIco> cell;
    Handbook::getInstance()->addEventListener(
        Handbook::EVENT_SELECT_ICO, [&](const Event& event) { cell = event.data.as<HandbookIco>(); });
    const auto book = open("b_3", Handbook::kRevive);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(contentPage(book));
    cell->click();
    advance(1000);
    const auto page = contentPage(book);
    ASSERT_TRUE(page);
    ASSERT_TRUE(findChild(page, "复活")->visible());
    EXPECT_EQ(textOf(page, "复活/money_txt"), "10");
    savePng(screenshot(), "books-summon-handbook-revive");
    findChild(page, "复活/复活_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    EXPECT_EQ(role->gold(), 335);
    EXPECT_FALSE(role->getSoul("b_3").opt("isDie").truthy());
    advance(2000);
    EXPECT_EQ(Handbook::instance, nullptr);
}

// While open, the book's dim takes the taps meant for the scene behind it; from its close on, while it fades
// out, a tap on the scene is the scene's. Opened again at once, the new book dims and holds the taps again.
TEST_F(HandbookTest, ClosingLetsTapsThroughAtOnceAndABookOpenedAgainHoldsThem) {
    const auto stage = root->stage();
    const Point corner{5, Util::stageH - 5};
    const auto book = open();
    ASSERT_NE(stage->hitTest(corner), stage) << "an open book takes a tap beside it";

    book->close();
    EXPECT_EQ(stage->hitTest(corner), stage) << "a book on its way out takes no taps";

    open();
    const auto again = Handbook::instance;
    EXPECT_NE(again, book) << "the closing book went and a new one opened";
    EXPECT_NE(stage->hitTest(corner), stage) << "the book opened again takes a tap beside it";
}

TEST_F(HandbookTest, SummoningPutsTheSoulInTheFightBagClosesAndSaysSo) {
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&tips](const std::string& text) { tips.push_back(text); }));
    const std::string name = role->getMosterData("b_2")["name"].str();
    ASSERT_FALSE(name.empty());

    const auto book = open("b_2");
    bool closed = false;
    book->addEventListener(Util::EVENT_CLOSE, [&] { closed = true; });
    findChild(contentPage(book), "控制/装备_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    EXPECT_EQ(role->getEquipItem()["5"]["soulId"], "b_2");
    EXPECT_TRUE(closed);
    EXPECT_EQ(tips, std::vector<std::string>{name + "会随你出战了。"});
    advance(2000);

    tips.clear();
    const auto again = open("b_2");
    findChild(contentPage(again), "控制/卸下_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    EXPECT_TRUE(role->getEquipItem()["5"].isAbsent());
    EXPECT_EQ(tips, std::vector<std::string>{name + "不再随你出战了。"});
}

TEST_F(HandbookTest, FeedingActsOnlyWithItemsThatTheBagHolds) {
    const auto book = open("b_2");
    findChild(contentPage(book), "控制/使用_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    EXPECT_EQ(GameUtil::tipsType, 5);
    ASSERT_TRUE(GameUtil::useLogic);
    const Value row = Value::record({{"type", 1}, {"script", "exp:30"}, {"money", 9}});
    if (!role->prop.isRecord()) role->prop = Value::record();
    role->prop.set("经验丹", row);
    const double before = role->getSoul("b_2")["info"]["exp"].toNumber();
    GameUtil::useLogic(Value::record({{"itemId", "经验丹"}, {"num", 1}}), 1);
    EXPECT_EQ(role->getSoul("b_2")["info"]["exp"].toNumber(), before);

    // Of the items of the feeding types, only those that feeding uses are offered.
    role->prop.set("卷轴", Value::record({{"type", 1}, {"money", 9}}));
    role->addItem("卷轴", 1);
    role->addItem("经验丹", 2);
    advance(200);
    const auto bag = Util::findDisplayByName(book->ui, "uiBag").as<UIBag>();
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->cv.size(), 1);
    EXPECT_EQ(bag->cv[0]["itemId"], "经验丹");
    GameUtil::useLogic(Value::record({{"itemId", "经验丹"}, {"num", 2}}), 2);
    EXPECT_EQ(role->getSoul("b_2")["info"]["exp"].toNumber(), before + 60);
    EXPECT_EQ(role->getItemNum("经验丹"), 0);
    EXPECT_EQ(GameUtil::showTipLogic(Value::record({{"itemId", "经验丹"}}), 3), "增加90经验");

    book->close();
    advance(1500);
    EXPECT_EQ(GameUtil::tipsType, 0);
    EXPECT_FALSE(GameUtil::useLogic);
}

// The book is fed from over the hero screen, which holds the game still: the list still loses what is used
// up, and the partner's new level reaches the screens that show it.
TEST_F(HandbookTest, FeedingOverAPausedGameRefillsTheListAndTellsOfTheNewLevel) {
    const auto book = open("b_2");
    findChild(contentPage(book), "控制/使用_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    if (!role->prop.isRecord()) role->prop = Value::record();
    role->prop.set("经验丹", Value::record({{"type", 1}, {"script", "exp:100"}, {"money", 9}}));
    role->addItem("经验丹", 5);
    advance(200);
    const auto bag = Util::findDisplayByName(book->ui, "uiBag").as<UIBag>();
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->cv.size(), 1);
    // The list shows four to a row: its panel holds four cells whole, the last clear of the page's fold.
    const auto count = Util::findDisplayByName(bag, "num_txt");
    ASSERT_TRUE(count && count->parent());
    EXPECT_LE(4 * count->parent()->getBounds(bag).width, bag->width());

    role->receUserLevelInfo(Value::record({{"1", Value::list({Value::record({{"exp", 100}})})},
                                           {"2", Value::list({Value::record({{"exp", 200}})})},
                                           {"3", Value::list({Value::record({{"exp", 300}})})}}));
    Util::pauseAll(true, Value("hero screen"));
    int changes = 0;
    role->addEventListener(RoleInfo::EVENT_DATA_CHANGE, Function([&changes] { ++changes; }));
    const int before = Handbook::getLvFromExp(role->getSoul("b_2")["info"]["exp"].toNumber());
    GameUtil::useLogic(Value::record({{"itemId", "经验丹"}, {"num", 5}}), 5);
    ASSERT_GT(Handbook::getLvFromExp(role->getSoul("b_2")["info"]["exp"].toNumber()), before);
    EXPECT_GE(changes, 1);
    advance(200);
    EXPECT_EQ(bag->cv.size(), 0);
    Util::pauseAll(false, Value("hero screen"));
}

TEST_F(HandbookTest, AHealingItemHealsOnceWhateverTheCountAndTheSoulIsSaved) {
    provideTable("jinengbiao", json::parse(R"({"技能功能": {"回春": [{"var": "hp", "val": "30%"}]}})"));
    if (!role->prop.isRecord()) role->prop = Value::record();
    role->prop.set("回春丹", Value::record({{"type", 4.1}, {"skillID", "回春"}, {"money", 9}}));
    role->prop.set("空丹", Value::record({{"type", 1}, {"script", "atk:3"}, {"money", 9}}));
    const auto book = open("b_2");
    findChild(contentPage(book), "控制/使用_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    ASSERT_TRUE(GameUtil::useLogic);
    EXPECT_EQ(GameUtil::showTipLogic(Value::record({{"itemId", "回春丹"}}), 2), "恢复 30% 体力");

    // Health 120 at level 1: 30 % of it is added once, and both items go.
    const Value soul = role->getSoul("b_2");
    soul.set("hp", 30);
    soul.remove("lver");
    role->addItem("回春丹", 2);
    GameUtil::useLogic(Value::record({{"itemId", "回春丹"}}), 2);
    EXPECT_EQ(soul["hp"].toNumber(), 66);
    EXPECT_EQ(role->getItemNum("回春丹"), 0);
    EXPECT_TRUE(soul.opt("lver").isPresent()) << "the heal must be saved";
    EXPECT_EQ(textOf(contentPage(book), "hp_txt"), "66 / 120");
    const int drawn = contentPage(book)->numChildren();

    // Reaching the maximum makes the soul whole; at full health an item only goes.
    role->addItem("回春丹", 3);
    GameUtil::useLogic(Value::record({{"itemId", "回春丹"}}), 1);
    EXPECT_EQ(soul["hp"].toNumber(), 102);
    for (const int left : {1, 0}) {
        GameUtil::useLogic(Value::record({{"itemId", "回春丹"}}), 1);
        EXPECT_TRUE(soul.opt("hp").isAbsent());
        EXPECT_EQ(role->getItemNum("回春丹"), left);
    }
    EXPECT_EQ(textOf(contentPage(book), "hp_txt"), "120 / 120");
    // A redraw adds nothing to the page: the portrait behind the figures stays one.
    EXPECT_EQ(contentPage(book)->numChildren(), drawn);
    // A health of 0 on a living soul stands for full health, and a heal leaves it so.
    soul.set("hp", 0);
    role->addItem("回春丹", 1);
    GameUtil::useLogic(Value::record({{"itemId", "回春丹"}}), 1);
    EXPECT_EQ(role->getItemNum("回春丹"), 0);
    EXPECT_EQ(textOf(contentPage(book), "hp_txt"), "120 / 120");
    // A script without experience is taken and does nothing.
    role->addItem("空丹", 1);
    const double exp = soul["info"]["exp"].toNumber();
    GameUtil::useLogic(Value::record({{"itemId", "空丹"}}), 1);
    EXPECT_EQ(role->getItemNum("空丹"), 0);
    EXPECT_EQ(soul["info"]["exp"].toNumber(), exp);
}

using HandbookWithoutLayoutTest = EngineTest;

TEST_F(HandbookWithoutLayoutTest, ALayoutThatDoesNotLoadClosesTheBookAndLeavesNothingBehind) {
    const auto book = Handbook::getInstance();
    bool closed = false;
    book->addEventListener(Util::EVENT_CLOSE, [&] { closed = true; });
    book->show("b_1");
    settle();
    advance(1000);
    EXPECT_TRUE(takeError("没有找到文件")) << "the reader names the file, and the book adds nothing";
    EXPECT_TRUE(closed);
    EXPECT_EQ(Handbook::instance, nullptr);
    EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
}  // namespace quorin::test
