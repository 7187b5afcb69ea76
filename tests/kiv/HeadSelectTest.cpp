/*
 * Checks how HeadSelect lists, selects and draws its heads, reading the result from the heads'
 * ids, their clips and the events the picker sends. A test gets its picker from picker(), which
 * puts it on the stage, waits for the heads to appear and notes the id of each selection in
 * `selected`. The list comes from role->soulObj, so a test that wants other partners replaces that
 * record before it calls picker(). Heads may exist long before their clips do, which is why some
 * checks look at initZM itself.
 */
#include "ui/component/HeadSelect.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"

namespace quorin::test {
namespace {

/// The roster over the sample's partners: the wolf and the keeper recruited, a second wolf soul not.
class HeadSelectTest : public KivTest {
public:
    // The wolf's star 2 comes back in the first test as the visible 星2 with 星3 hidden.
    HeadSelectTest() {
        role->soulObj = json::parse(R"({"soulArr": [
            {"id": "b_wolf", "isShow": true, "num": 4, "star": 2},
            {"id": "b_keeper", "isShow": true, "num": 1},
            {"id": "b_nobody", "isShow": true}]})");
    }

    // Without defSel the picker selects its first head by itself; an empty string makes it select
    // none. The listener is added before the picker joins the stage, so that this first selection
    // is noted too.
    Ref<HeadSelect> picker(int colNum, int type, const Value& defSel = nullptr, double height = 400) {
        const auto made = make<HeadSelect>(colNum, type, 0.4, defSel);
        made->setPosition(100, 100);
        made->setSize(260, height);
        made->addEventListener(HeadSelect::EVENT_HEAD_SELECT, [this](const Event& event) {
            selected.push_back(event.data.as<HeadItem>()->sid);
        });
        root->addChild(made);
        // The heads come on a later turn. EXPECT is used because a fatal assertion cannot stand in
        // a function that returns a value.
        EXPECT_TRUE(advanceUntil([&] { return !made->heads().empty(); }));
        advance(50);
        return made;
    }
    static std::vector<std::string> ids(const Ref<HeadSelect>& from) {
        std::vector<std::string> found;
        for (const auto& head : from->heads()) found.push_back(head->sid);
        return found;
    }

    std::vector<std::string> selected;
};

TEST_F(HeadSelectTest, ListsTheHeroFirstThenTheBestPartnersAndSelectsTheFirst) {
    const auto heads = picker(1, 1);
    advance(500);
    keep("head-picker");
    // The soul without a monster row is left out; the keeper's quality 3 goes before the wolf's 2.
    EXPECT_THAT(ids(heads), ElementsAre("1", "b_keeper", "b_wolf"));
    ASSERT_TRUE(heads->currSelect);
    EXPECT_EQ(heads->currSelect->sid, "1");
    EXPECT_THAT(selected, ElementsAre("1"));
    const auto hero = heads->getItemByID("1");
    EXPECT_EQ(findChild<ZTextField>(hero->initZM, "name_txt")->text(), "阿灰");
    EXPECT_TRUE(findChild(hero->initZM, "品质/q_5")->visible());
    EXPECT_FALSE(findChild(hero->initZM, "品质/q_2")->visible());
    // The level ends at its box's right edge, clear of the badge in the corner.
    const auto head = Ref<DisplayObject>(hero->initZM);
    EXPECT_FALSE(findChild(hero->initZM, "等级_txt")
                     ->getBounds(head)
                     .intersects(findChild(hero->initZM, "tip")->getBounds(head)));

    const auto wolf = heads->select("b_wolf");
    ASSERT_TRUE(wolf);
    EXPECT_TRUE(wolf->isSelect());
    EXPECT_FALSE(hero->isSelect());
    EXPECT_TRUE(wolf->initZM) << "a selected head builds its clip";
    EXPECT_TRUE(findChild(wolf->initZM, "星2")->visible());
    EXPECT_FALSE(findChild(wolf->initZM, "星3")->visible());
    EXPECT_TRUE(findChild(wolf->initZM, "职业/刺客")->visible());
    // An id without a head gives null and leaves the wolf selected.
    EXPECT_FALSE(heads->select("b_none"));
    EXPECT_EQ(heads->currSelect, wolf);

    // The list still holds the selections made so far. The two changes that follow have no frame
    // between them, so the picker has to answer them with one event, not two.
    selected.clear();
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    role->dispatchEventWith(RoleInfo::EVENT_DATA_CHANGE);
    advance(150);
    EXPECT_THAT(selected, ElementsAre("b_wolf")) << "a change of the record selects the head once more";
}

TEST_F(HeadSelectTest, HeadsOutOfTheWindowWaitForTheirClipsAndRowsSpreadTheirHeads) {
    // Three heads in two columns make a full row and a row of one. A window 60 high shows the
    // first row and leaves the second below it.
    const auto heads = picker(2, 1, "", 60);
    EXPECT_FALSE(heads->currSelect) << "an empty default selects nothing";
    const auto all = heads->heads();
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0]->initZM);
    EXPECT_FALSE(all[2]->initZM) << "its row lies below the window";
    EXPECT_EQ(all[2]->x(), all[0]->x()) << "the last row's one head stands at the gap";
    EXPECT_GT(all[1]->x(), all[0]->x() + all[0]->width());

    // The mark is set first on purpose: select() builds the clip, which then has to take up a mark
    // given while there was nothing to draw it on.
    all[2]->setPaiqian(true);
    all[2]->select();
    EXPECT_TRUE(all[2]->initZM);
    EXPECT_TRUE(findChild(all[2]->initZM, "派遣中")) << "marked as dispatched before its clip was built";
    EXPECT_LT(heads->scrollY(), 0) << "the picker scrolls to the head it selects";
}

TEST_F(HeadSelectTest, ThePartnersNotYetRecruitedShowWhatTheyStillNeed) {
    // Neither soul has isShow, so both count as not yet recruited and type 2 lists them, 10 stones
    // before 3.
    role->soulObj = json::parse(R"({"soulArr": [
        {"id": "b_wolf", "num": 3}, {"id": "b_keeper", "num": 10}]})");
    const auto heads = picker(1, 2);
    EXPECT_THAT(ids(heads), ElementsAre("b_keeper", "b_wolf")) << "most stones first";
    // The need is read from the game's own table, so the test holds for whatever it says: the
    // keeper's 10 stones either meet it, and text and badge both show, or fall short, and neither
    // does.
    const int need = Util::staticObj["星级1"].toInt();
    const auto keeper = heads->getItemByID("b_keeper");
    EXPECT_EQ(findChild<ZTextField>(keeper->initZM, "tip_txt")->text(), need <= 10 ? "可招募" : "");
    EXPECT_EQ(findChild(keeper->initZM, "tip")->visible(), need <= 10);
}

}  // namespace
}  // namespace quorin::test
