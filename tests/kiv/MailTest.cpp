#include "kiv/mail/UIMail.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/mail/MailList.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin::test {
namespace {

/// The mail box over a table of its own: two reward mails, a letter, and mails that must not be listed.
class MailTest : public KivTest {
public:
    explicit MailTest(double width = 1280, double height = 720) : KivTest(width, height) {
        // The pictures of diamonds and gold come with the shops.
        allowErrors("res/prop/");
        role->prop = json::parse(R"({
            "potion": {"id": "potion", "name": "治疗药水", "type": 4, "quality": 1, "model": "药水"},
            "iron": {"id": "iron", "name": "铁矿石", "type": 1, "quality": 2, "model": "矿石"}})");
        writeTable(R"({"Sheet1": {
            "gem": [{"id": "gem", "title": "钻石", "description": "一百钻，另有<img script='gold' width='270' height='64'/>", "rewardpa": "钻:100", "endTime": "3"}],
            "gold": [{"id": "gold", "title": "金币", "description": "五十钻", "rewardpa": "钻:50;金币:20;道具:potion:2,iron"}],
            "note": [{"id": "note", "title": "便条", "description": "没有附件", "rewardpa": ""}],
            "soon": [{"id": "soon", "title": "快到期", "endTime": "0.0001"}],
            "old": [{"id": "old", "title": "过期", "time": "2000.1.1", "endTime": "1", "rewardpa": "钻:1"}],
            "later": [{"id": "later", "title": "未到", "time": "2999.1.1 10:30", "rewardpa": "钻:1"}],
            "locked": [{"id": "locked", "title": "锁着", "con": "等级:999"}],
            "notice": [{"id": "notice", "params": "强制弹出", "description": "公告"}]}})");
    }

    /// Replaces the mail table, as an update does.
    static void writeTable(std::string_view json) {
        writeAppFile(UIMail::kTable, json);
        ZAssetManager::getInstance()->disposeLib(Value("youjian.jobj"), true);
    }

    Ref<UIMail> opened(const Value& id = nullptr) {
        const auto mail = UIMail::getInstance();
        mail->show(id);
        EXPECT_TRUE(advanceUntil([&] { return mail->ui() != nullptr; }));
        advance(600);
        return mail;
    }
    static std::vector<std::string> listed(const Ref<UIMail>& mail) {
        std::vector<std::string> ids;
        for (const auto& row : mail->list()->items()) ids.push_back(row.as<MailList>()->o["id"].toText());
        return ids;
    }
    static std::string stateOf(std::string_view id) {
        const Value type = UIMail::readState().opt(Key(id)).opt("type");
        return type.isPresent() ? type.toText() : "";
    }
    std::string text(std::string_view name) const { return shown(name).as<ZTextField>()->text(); }
    std::string actionLabel() const {
        return findChild<ZTextField>(shown("按钮_btn_弹动"), "label_txt")->text();
    }
    void press(std::string_view name) { Input::tap(boxOf(name).center()); }
};

TEST_F(MailTest, ListsTheMailsOfNowByExpiryAndKeepsTheirFirstSighting) {
    const auto mail = opened();
    keep("mail-screen");
    // "soon" runs out in seconds, "gem" in three days, the others in thirty; what has passed, has not
    // begun, or fails its condition, and a notice without title, are no mails of the box.
    const auto ids = listed(mail);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "soon");
    EXPECT_EQ(ids[1], "gem");
    const Value state = SaveLogic::getInstance()->readFromSql("mail");
    EXPECT_DOUBLE_EQ(state["gold"]["time"].toNumber(), state["gem"]["time"].toNumber());
    EXPECT_TRUE(state.opt("later").isAbsent());
    EXPECT_TRUE(state.opt("locked").isAbsent());
    // The first mail is selected and so opened; a letter without reward is done as soon as it is read.
    EXPECT_EQ(stateOf("soon"), "2");
    EXPECT_EQ(text("title_txt"), "快到期");
    EXPECT_EQ(actionLabel(), "删   除");
    EXPECT_EQ(stateOf("gem"), "");
}

TEST_F(MailTest, ClaimsOnceThenDeletesAndALetterIsDoneWhenRead) {
    const auto mail = opened("note");
    // A mail without reward is done as soon as it is shown.
    EXPECT_EQ(stateOf("note"), "2");
    EXPECT_EQ(actionLabel(), "删   除");

    mail->list()->items()[1].as<MailList>()->select();
    advance(1500);
    keep("mail-reward");
    EXPECT_EQ(stateOf("gem"), "1");
    EXPECT_EQ(actionLabel(), "领   取");
    press("按钮_btn_弹动");
    EXPECT_EQ(role->diamond(), 112);
    EXPECT_EQ(stateOf("gem"), "2");
    EXPECT_EQ(actionLabel(), "删   除");
    // A second claim of the same mail gives nothing.
    EXPECT_TRUE(mail->currObj()->lingqu().isNull());
    EXPECT_EQ(role->diamond(), 112);

    // The second click of a double click on 领取 lands on the 删除 that took its place, and leaves the mail.
    advance(200);
    press("按钮_btn_弹动");
    EXPECT_EQ(stateOf("gem"), "2");
    advance(1000);
    press("按钮_btn_弹动");
    EXPECT_EQ(stateOf("gem"), "3");
    EXPECT_EQ(listed(mail), (std::vector<std::string>{"soon", "gold", "note"}));
}

TEST_F(MailTest, ClaimAllPaysEveryMailAndDeleteAllTakesOnlyTheDone) {
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { tips.push_back(tip.str()); }));
    const auto mail = opened();
    press("全部领取_btn_弹动");
    EXPECT_EQ(role->diamond(), 12 + 150);
    EXPECT_EQ(role->gold(), 345 + 20);
    EXPECT_EQ(role->getItemNum("potion"), 2);
    EXPECT_EQ(stateOf("gold"), "2");
    // Each thing is named with its count, the diamonds of both mails in one line.
    EXPECT_EQ(tips, (std::vector<std::string>{
                        "<font color='#ffffff'>钻:</font><font color='#f51616'>+150</font>",
                        "<font color='#ffffff'>钱:</font><font color='#f0d687'>+20</font>",
                        "<font color='#ffffff'>获得道具:</font><font color='#ffffff'>治疗药水(2个)</font>",
                        "<font color='#ffffff'>获得道具:</font><font color='#9AF083'>铁矿石(1个)</font>"}));
    // The effect flies for a while; the screen stays.
    advance(3000);
    press("全部删除_btn_弹动");
    EXPECT_TRUE(listed(mail).empty());
    EXPECT_TRUE(shown("空邮件提示_txt")->visible());
    EXPECT_FALSE(shown("按钮_btn_弹动")->visible());
}

TEST_F(MailTest, TheBadgeHoldsWhileAMailIsNotDoneAndAForcedMailOpensTheBox) {
    EXPECT_TRUE(UIMail::checkIsNew());
    EXPECT_EQ(UIMail::instance, nullptr);
    writeTable(R"({"Sheet1": {
        "warn": [{"id": "warn", "title": "警告", "params": "强制弹出", "rewardpa": "钻:5"}]}})");
    EXPECT_TRUE(UIMail::checkIsNew());
    ASSERT_NE(UIMail::instance, nullptr);
    const auto mail = UIMail::instance;
    EXPECT_TRUE(advanceUntil([&] { return mail->ui() != nullptr; }));
    EXPECT_EQ(text("title_txt"), "警告");
    // Opened, the forced mail still counts until its reward is claimed.
    EXPECT_TRUE(UIMail::checkIsNew());
    mail->currObj()->lingqu();
    EXPECT_FALSE(UIMail::checkIsNew());
    mail->close();
    advance(1200);
    EXPECT_TRUE(mail->isDispose());
    EXPECT_EQ(UIMail::instance, nullptr);
}

TEST_F(MailTest, ASubtitleCountsDownAndReadsPassedAtTheEnd) {
    const auto mail = opened("gem");
    const auto subtitle = [&](int row) {
        return Util::findDisplayByName(mail->list()->items()[row].as<Sprite>(), "副标题_txt")
            .as<ZTextField>()
            ->text();
    };
    EXPECT_EQ(subtitle(0), "到期时间 : 00:00:08后");
    EXPECT_EQ(subtitle(1), "到期时间 : 3 天后");
    EXPECT_EQ(subtitle(2), "到期时间 : 30 天后");
    // Passed, it reads so until the list is built again.
    advance(9000);
    EXPECT_EQ(subtitle(0), "到期时间 : 00:00:00后");
    mail->currObj()->lingqu();
    EXPECT_EQ(subtitle(1), "已领取");
    mail->list()->items()[0].as<MailList>()->select();
    EXPECT_EQ(subtitle(0), "已查看");
    mail->flush();
    EXPECT_EQ(listed(mail).front(), "gold");
}

/// The mail box on a 4:3 display.
class MailSquareTest : public MailTest {
public:
    MailSquareTest() : MailTest(1024, 768) {}
};

TEST_F(MailSquareTest, FitsAFourByThreeDisplay) {
    opened("gem");
    advance(1500);
    keep("mail-screen-4x3");
    EXPECT_LE(boxOf("close_btn_弹动").right(), 1024);
    EXPECT_GE(boxOf("全部领取_btn_弹动").x, 0);
}

TEST_F(MailTest, AShareRewardNamedByItsConfigurationEntryIsThatEntrysTerms) {
    writeAppFile("/res/demovmserver/chixuxiaoguocanshu.jobj",
                 R"({"Sheet1": {"开城礼包": [{"id": "开城礼包", "val": "钻:20;金币:200"}]}})");
    EXPECT_EQ(json::stringify(MailList::getPropArr(Value("配置:开城礼包"))),
              R"([{"pid":"钻","num":20},{"pid":"金币","num":200}])");
    EXPECT_EQ(json::stringify(MailList::getPropArr(Value("配置:没有这个"))), "[]");
    EXPECT_TRUE(takeError("没有找到配置的持续效果参数:配置:没有这个"));
}

using SampleMailTest = KivTest;

// The keeper's letter thanks the hero for the forest and sends him down the cave: a new hero, who has fought
// nothing, finds the chronicle in his mail but not the letter, which some later mail brings.
TEST_F(SampleMailTest, TheKeepersLetterIsNotMailedToAHeroWhoHasNotFoughtTheForest) {
    const Value sheet = UIMail::readTable();
    ASSERT_TRUE(sheet.isPresent());
    const Value state = UIMail::readState();
    std::vector<std::string> listedNow;
    std::vector<std::string> everMailed;
    for (const auto& [id, rows] : sheet.entries()) {
        const bool isListed = UIMail::check(rows[0], state, false);
        for (const Value& entry : MailList::getPropArr(rows[0].opt("rewardpa")).items()) {
            everMailed.push_back(entry["pid"].str());
            if (isListed) listedNow.push_back(entry["pid"].str());
        }
    }
    EXPECT_THAT(listedNow, testing::Contains("chronicle"));
    EXPECT_THAT(listedNow, testing::Not(testing::Contains("letter")));
    EXPECT_THAT(everMailed, testing::Contains("letter"));
}

TEST(MailRewards, ReadsEachKindOfTerm) {
    const struct {
        std::string_view reward;
        std::string_view entries;
    } cases[] = {
        {"钻:100", R"([{"pid":"钻","num":100}])"},
        {" 金币 :20;钻:3", R"([{"pid":"金币","num":20},{"pid":"钻","num":3}])"},
        {"道具:potion:2,iron",
         R"([{"pid":"potion","num":2,"ptype":"道具"},{"pid":"iron","num":1,"ptype":"道具"}])"},
        {"魂石:b_wolf:0,x:many",
         R"([{"pid":"b_wolf","num":1,"ptype":"魂石"},{"pid":"x","num":1,"ptype":"魂石"}])"},
        {"", "[]"},
        {"nothing", "[]"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(json::stringify(MailList::getPropArr(Value(each.reward))), each.entries) << each.reward;
    }
}

}  // namespace
}  // namespace quorin::test
