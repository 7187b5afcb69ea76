#include "flipbook/ZBookClip.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/Handbook2.h"
#include "kiv/KivTest.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIShowBag2.h"
#include "logic/rules/Presentation.h"
#include "platform/input/Input.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Forwarding.h"
#include "ui/book/Handbook.h"

namespace quorin::test {
namespace {

class ContractBookTest : public KivTest {
public:
    explicit ContractBookTest(double width = 1280, double height = 720) : KivTest(width, height) {
        role->addSoulNum("b_1", 3);
        role->addSoulNum("b_2", 60);
        role->addSoul("b_2", Value::record({{"exp", 0}, {"status", 1}}));
    }

    Ref<Handbook2> open() {
        const auto screen = Handbook2::getInstance();
        screen->show();
        settle();
        advance(600);
        return screen;
    }

    Ref<ZBookClip> book(const Ref<Handbook2>& screen) { return screen->ui()->child<ZBookClip>("zbook"); }

    /// The frames of the shown spread, in book order.
    std::vector<Ref<ZClip>> frames(const Ref<Handbook2>& screen) {
        std::vector<Ref<ZClip>> found;
        for (const auto& face : book(screen)->getCurrPaperArr()) {
            const auto grid = face.as<Sprite>()->childAs<Sprite>("内容");
            if (!grid) continue;
            for (const auto& child : grid->children()) found.push_back(child.as<ZClip>());
        }
        return found;
    }
};

TEST_F(ContractBookTest, ListsEverySoulFifteenToAFaceInTheOrderOfTheirIndex) {
    const auto screen = open();
    const int souls = screen->items().size();
    ASSERT_GT(souls, 30);
    EXPECT_EQ(book(screen)->maxPaper(), (souls + 14) / 15);
    const auto shown = frames(screen);
    ASSERT_EQ(shown.size(), 30u);
    // Rows without an index keep their place ahead of the numbered ones.
    const auto place = [&](std::string_view id) {
        for (size_t k = 0; k < shown.size(); ++k)
            if (shown[k]->obj["id"] == Value(Text(id))) return static_cast<int>(k);
        return -1;
    };
    EXPECT_LT(place("b_1"), place("b_2"));
    EXPECT_EQ(place("b_2") - place("b_1"), 1);
    advance(2000);
    keep("books-contract-book");

    // A page turn fills the next spread; the last face holds what is left.
    book(screen)->setSpeed(0);
    book(screen)->next();
    advance(200);
    const auto next = frames(screen);
    EXPECT_EQ(static_cast<int>(next.size()), souls - 30);
}

// Arrows beside the cover turn the pages, each shown only where there is a spread to turn to.
TEST_F(ContractBookTest, TheArrowsBesideTheCoverTurnThePages) {
    // The altar's draw of a partner whose row lies on the last face.
    role->addSoulNum("b_31", 3);
    const auto screen = open();
    const auto zbook = book(screen);
    ASSERT_GT(zbook->maxPaper(), 2);
    advance(1000);
    const auto arrow = [&](std::string_view name) {
        const auto shown = Util::findDisplayByName(zbook, name);
        return shown && shown->stage() && shown->alpha() > 0 ? shown : nullptr;
    };
    EXPECT_FALSE(arrow("上一页"));
    ASSERT_TRUE(arrow("下一页"));
    const Point next = arrow("下一页")->getBounds(nullptr).center();
    Input::tap(next);
    advance(2500);
    EXPECT_EQ(zbook->currPage(), 2);
    EXPECT_FALSE(arrow("下一页")) << "the second spread is the last";
    const auto last = frames(screen);
    const auto drawn = std::ranges::find_if(last, [](const Ref<ZClip>& f) { return f->obj["id"] == "b_31"; });
    ASSERT_NE(drawn, last.end());
    EXPECT_EQ(needChild<ZTextField>(*drawn, "num_txt")->text(), "3");
    ASSERT_TRUE(arrow("上一页"));
    Input::tap(arrow("上一页")->getBounds(nullptr).center());
    advance(2500);
    EXPECT_EQ(zbook->currPage(), 1);
}

TEST_F(ContractBookTest, ShowsStonesAsSilhouetteGreyOrBadge) {
    const auto screen = open();
    std::map<std::string, Ref<ZClip>> byId;
    for (const auto& frame : frames(screen)) byId[frame->obj["id"].str()] = frame;
    const auto headOf = [](const Ref<ZClip>& frame) { return frame->getChildByName("ico"); };
    const auto badgeOf = [](const Ref<ZClip>& frame) {
        for (const auto& child : frame->children())
            if (const auto clip = child.as<ZClip>(); clip && clip->mcName() == "新") return true;
        return false;
    };
    // No stones: a black head and a count of 0.
    EXPECT_EQ(headOf(byId["b_3"])->color(), 0x000000u);
    // Stones but not recruited: grey, and no badge below the stones a recruit needs.
    EXPECT_TRUE(headOf(byId["b_1"])->filter());
    EXPECT_FALSE(badgeOf(byId["b_1"]));
    // Recruited, with the stones for the next star.
    EXPECT_FALSE(headOf(byId["b_2"])->filter());
    EXPECT_TRUE(badgeOf(byId["b_2"]));
}

// The stones of a recruited partner are counted as his own screen counts them, those left over his stars, and
// the open book shows a recruit at once. A partner given without stones is his all the same, not a shadow.
TEST_F(ContractBookTest, CountsAPartnersStonesAsHisScreenDoesAndRedrawsWhenTheyChange) {
    role->addSoulNum("b_14", 10);
    role->addSoul("b_5", Value::record({{"exp", 0}, {"status", 1}}));
    const auto screen = open();
    const auto frameOf = [&](std::string_view id) {
        for (const auto& frame : frames(screen))
            if (frame->obj["id"] == Value(Text(id))) return frame;
        return Ref<ZClip>();
    };
    const auto countOf = [&](std::string_view id) {
        return needChild<ZTextField>(frameOf(id), "num_txt")->text();
    };
    ASSERT_TRUE(frameOf("b_14") && frameOf("b_5") && frameOf("b_2"));
    EXPECT_EQ(countOf("b_14"), "10") << "before the recruit, every stone gathered";
    EXPECT_EQ(countOf("b_2"), std::to_string(role->getSoulNumByObj(role->getSoul("b_2"))));
    EXPECT_NE(countOf("b_2"), "60");
    EXPECT_NE(frameOf("b_5")->getChildByName("ico")->color(), 0x000000u);

    role->addSoul("b_14", Value::record({{"exp", 0}}));
    ASSERT_TRUE(frameOf("b_14"));
    EXPECT_EQ(countOf("b_14"), "0") << "the ten stones went into the recruit";
    EXPECT_EQ(role->getSoulNumByObj(role->getSoul("b_14")), 0);
    EXPECT_NE(frameOf("b_14")->getChildByName("ico")->color(), 0x000000u);
    EXPECT_FALSE(frameOf("b_14")->getChildByName("ico")->filter());
}

// The hero's own soul, the row drawn as his job, counts the stones that his screen counts, which the record
// keeps apart from the partners' souls; it is never grey and never badged.
TEST_F(ContractBookTest, TheHerosOwnSoulCountsTheStonesOfHisScreen) {
    role->addSoulNum("b_warrior", 25);
    const int left = role->getSoulNumByObj();
    ASSERT_GT(left, 0);
    const auto screen = open();
    Ref<ZClip> hero;
    for (const auto& frame : frames(screen))
        if (frame->obj["id"] == "b_warrior") hero = frame;
    ASSERT_TRUE(hero);
    EXPECT_EQ(needChild<ZTextField>(hero, "num_txt")->text(), std::to_string(left));
    EXPECT_NE(hero->getChildByName("ico")->color(), 0x000000u);
    EXPECT_FALSE(hero->getChildByName("ico")->filter());
}

TEST_F(ContractBookTest, ATapOpensTheScreenForThatSoulAndTheBookRedrawsWhenItCloses) {
    const auto screen = open();
    const Value opened = Value::list();
    const auto bagScreen = make<EventDispatcher>();
    Util::pluginObj.set("showBag", Function([&](const Value&, const Value& id) {
                            opened.push(id);
                            return Value(bagScreen);
                        }));
    Ref<ZClip> recruited;
    for (const auto& frame : frames(screen))
        if (frame->obj["id"] == "b_2") recruited = frame;
    const Point at = recruited->getBounds(nullptr).center();
    Input::touchBegin(at);
    Input::touchEnd(at);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], "b_2");
    EXPECT_THAT(frames(screen), IsEmpty());
    bagScreen->dispatchEventWith(Util::EVENT_CLOSE);
    EXPECT_EQ(frames(screen).size(), 30u);
}

TEST_F(ContractBookTest, ClosingFadesOutAndFreesEverything) {
    const auto screen = open();
    bool disposed = false;
    screen->addEventListener(Util::EVENT_DISPOSE, [&] { disposed = true; });
    GameUtil::tipsType = 5;
    screen->close();
    advance(600);
    EXPECT_TRUE(disposed);
    EXPECT_EQ(Handbook2::instance, nullptr);
    EXPECT_EQ(GameUtil::tipsType, 0);
}

TEST_F(ContractBookTest, OpeningItAgainWhileItFadesOutKeepsIt) {
    const auto screen = open();
    screen->close();
    advance(200);
    screen->show();
    advance(1000);
    EXPECT_EQ(Handbook2::instance, screen);
    EXPECT_TRUE(screen->isShowing());
    EXPECT_FALSE(screen->isClosing());
    EXPECT_EQ(screen->ui()->alpha(), 1);
}

// The item that the altar's keeper hands over lies with the consumables, whose detail offers 使用: it opens
// the book where partners are fed and sent out, by the core library's key, as the feeding lesson opens it
// from the bag, and stays.
TEST_F(ContractBookTest, TheBookInTheBagOpensTheBookAndStaysThere) {
    role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    startPlugin();
    std::vector<Value> asked;
    Util::pluginObj.set("uiShowHandBook", Function([&](const Value& id, const Value& type) {
                                              asked.push_back(Value::list({id, type}));
                                          }).withDefaults({{}, {}}));
    role->setItem(json::parse(R"([{"itemId": "契约之书", "num": 1}])"));
    const auto screen = UIShowBag2::getInstance();
    screen->show();
    ASSERT_TRUE(advanceUntil([&] { return screen->ui() != nullptr; }));
    advance(1500);
    const auto popup = ShowPropTip::getInstance();
    popup->show(json::parse(R"({"itemId": "契约之书", "num": 1})"));
    ASSERT_TRUE(advanceUntil([&] { return popup->ui() || popup->isDispose(); }));
    advance(700);
    ASSERT_EQ(popup->ui()->child<ZTextField>("按钮1_btn_弹动/label_txt")->text(), "使用");
    popup->button1Click();
    advance(1500);
    EXPECT_EQ(role->getItemNum("契约之书"), 1);
    ASSERT_EQ(asked.size(), 1U);
    // No soul asked for, and the browsing mode, which a count of one gives.
    EXPECT_EQ(asked[0][0].str(), "");
    EXPECT_LE(asked[0][1].toInt(), Handbook::kHighlight);
}

// The letter and the chronicle that the mail brings are read from the bag, and stay there.
TEST_F(ContractBookTest, TheBooksThatTheMailBringsAreReadFromTheBag) {
    role->prop = ZAssetManager::getInstance()->readJson(Util::tablePath("daojubiao.jobj"));
    startPlugin();
    std::vector<std::string> read;
    Util::pluginObj.set("书信", Function([&](const Value& content) { read.push_back(content.str()); }));
    role->setItem(json::parse(R"([{"itemId": "letter", "num": 1}, {"itemId": "chronicle", "num": 1}])"));
    const auto screen = UIShowBag2::getInstance();
    screen->show();
    ASSERT_TRUE(advanceUntil([&] { return screen->ui() != nullptr; }));
    advance(1500);
    for (const char* id : {"letter", "chronicle"}) {
        SCOPED_TRACE(id);
        const auto popup = ShowPropTip::getInstance();
        popup->show(json::parse(fmt::format(R"({{"itemId": "{}", "num": 1}})", id)));
        ASSERT_TRUE(advanceUntil([&] { return popup->ui() || popup->isDispose(); }));
        advance(700);
        ASSERT_TRUE(popup->ui()->child("按钮1_btn_弹动")->visible());
        ASSERT_EQ(popup->ui()->child<ZTextField>("按钮1_btn_弹动/label_txt")->text(), "使用");
        popup->button1Click();
        ASSERT_TRUE(advanceUntil([] { return !ShowPropTip::instance; }));
        EXPECT_EQ(role->getItemNum(id), 1);
    }
    EXPECT_THAT(read, ElementsAre("守灯人的信", "huiguzhi"));
}

class ContractBookOnAPadTest : public ContractBookTest {
public:
    ContractBookOnAPadTest() : ContractBookTest(1024, 768) {}
};

TEST_F(ContractBookOnAPadTest, FitsTheStage) {
    const auto screen = open();
    advance(2000);
    // The layout is scaled to the width: both pages and the close button lie inside the stage.
    const auto faces = book(screen)->getCurrPaperArr();
    ASSERT_EQ(faces.size(), 2u);
    for (const auto& shown : {faces[0], faces[1], screen->ui()->child("close_btn_弹动")}) {
        const Rect box = shown->getBounds(nullptr);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.right(), 1024);
        EXPECT_LE(box.bottom(), 768);
    }
    keep("books-contract-book-4x3");
}

}  // namespace
}  // namespace quorin::test
