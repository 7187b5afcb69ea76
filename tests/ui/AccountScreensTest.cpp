/*
 * Drives the login screen and the role selection screen by touch, over a fake server that answers
 * nothing until the test tells it to. AccountTest connects the server, finds displays by name,
 * answers alerts and drains the queue of requests; the fixtures below it add the steps of one
 * screen. Screens and alerts open and close over time, so steps are separated by advance. The last
 * fixture repeats the screens at two stage sizes and saves pictures.
 */
#include "UITest.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "logic/session/GameConnect.h"
#include "platform/storage/SecretStore.h"
#include "support/Pixels.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"
#include "ui/account/Login.h"
#include "ui/account/UISaveSelect.h"
#include "ui/edit/ZEdit.h"

namespace quorin::test {
namespace {

using testing::HasSubstr;

/// The sample game's screens, over a server that the test answers.
class AccountTest : public UITest {
public:
    explicit AccountTest(Point size = {1091, 639}) : UITest(size.x, size.y) {
        useSampleContent();
        // Both connections point to the same fake server, so requests from either route land in
        // one queue. The member initialiser has already made it.
        Util::httpConnect = GameConnect::getInstance()->hc = server;
        // Gives levels their experience steps: a total of 12 passes the 10 of level 1 but not the
        // 40 of level 2, hence the level 2 expected further down.
        RoleInfo::getInstance()->receUserLevelInfo(
            json::parse(R"({"1": [{"exp": 10}], "2": [{"exp": 40}]})"));
    }

    /// A display anywhere on the stage, and perhaps a path below it.
    template <class T = DisplayObject>
    Ref<T> find(std::string_view name, std::string_view path = {}) const {
        const auto found = Util::findDisplayByName(screen->stage(), name);
        return path.empty() ? found.as<T>() : needChild<T>(found, path);
    }
    void tap(const Ref<DisplayObject>& display) {
        Input::tap(middleOf(display));
        advance(100);
    }
    /// Answers the alert that comes, and gives its text.
    std::string answerAlert(int flag) {
        // The first wait lets the alert open and the second lets it close, so that two alerts in a
        // row are not confused. The text is read before the click, while the alert still exists.
        // If none came, nothing is clicked and the result is empty.
        advance(1200);
        const std::string text = ZAlert::getCurrObj().opt("cont").str();
        if (!text.empty()) flag == ZAlert::OK ? ZAlert::instance->clickOK() : ZAlert::instance->clickCancel();
        advance(1200);
        return text;
    }
    /// Takes the waiting requests, each as its type and one of its fields.
    std::vector<std::string> takeRequests(Key field) const {
        std::vector<std::string> taken;
        // Swapping in an empty list clears the queue, so each call reports just the requests made
        // since the previous one.
        for (const auto& request : std::exchange(server->requests, {}))
            taken.push_back(request.json["type"].str() + " " + request.json[field].str());
        return taken;
    }

    const Ref<FakeServer> server = make<FakeServer>();
    const Ref<SaveLogic> store = SaveLogic::getInstance();
};

class LoginTest : public AccountTest {
public:
    void submit(std::string_view un, std::string_view pw) {
        find<ZEdit>("un")->setText(un);
        find<ZEdit>("pw")->setText(pw);
        tap(find("登录_btn_弹动"));
    }
    // The level is saved twice. A savedLevel of 0 makes the slot show the 3 from roleInfo, while 9
    // overrides it. The store is left on this key.
    void fillSlot(std::string_view userKey, int savedLevel) {
        store->updateKey(userKey);
        store->saveObject("roleInfo", json::parse(R"({"roleName": "阿灰", "level": 3})"));
        store->saveObject("user_level", savedLevel);
    }
};

TEST_F(LoginTest, WithoutAnySlotDataItLogsInAsTheFirstSlot) {
    // The callback reports that something was shown; here the login must go out directly, so
    // calling it is a failure.
    Login::getInstance()->show(false, [] { ADD_FAILURE() << "nothing was shown"; });
    advance(500);
    EXPECT_THAT(takeRequests("username"), ElementsAre("login 1"));
    EXPECT_EQ(json::stringify(store->getObject("userInfo")), R"({"un":"1"})");
    EXPECT_FALSE(Login::instance);
}

TEST_F(LoginTest, TheFormRefusesBannedNamesInEitherScriptAndKeepsTheNameAsTyped) {
    BanWord::strv = {"管理员", "猛男"};
    Login::getInstance()->showAfterFailure();
    advance(1000);

    // The password is checked for presence before anything is sent.
    submit("ann", "");
    EXPECT_EQ(answerAlert(ZAlert::CANCEL), "请输入密码");
    // Matches the banned word only once the space is removed and the traditional character is
    // simplified. The alert names the word from the list, not the text typed.
    submit("管理 員", "x");
    EXPECT_EQ(answerAlert(ZAlert::CANCEL), "您输入的名字包含敏感词“管理员”，请换一个试试");
    submit("小猛男", "x");
    EXPECT_THAT(answerAlert(ZAlert::CANCEL), HasSubstr("“猛男”"));
    EXPECT_THAT(server->requests, IsEmpty());

    // Both the plain and the ideographic space are removed, but the traditional character stays:
    // simplifying serves the check alone and must not change the name that is sent and stored.
    submit(" 小\u3000龍", "secret");
    EXPECT_THAT(takeRequests("username"), ElementsAre("login 小龍"));
    EXPECT_EQ(json::stringify(store->getObjectFromLocal("userInfo")), R"({"un":"小龍"})");
    // The password goes to the secret store and stays out of the locally saved userInfo.
    EXPECT_EQ(SecretStore::get("userInfo"), "secret");

    Login::getInstance()->showAfterFailure();
    advance(1000);
    // Nothing is left of this name once spaces are removed, so a built-in name is sent in its
    // place.
    submit(" \u3000", "x");
    EXPECT_THAT(takeRequests("username"), ElementsAre("login quorinhost"));
}

TEST_F(LoginTest, SlotsShowTheirRolesAndCanBeEmptied) {
    // A small layout made for this case: four slots 200 apart, each with a face to press, a label
    // and a delete button. The names must match those the screen looks up.
    library.clip("slot", still({placed("plate", "face"), textAt("label_txt", 0, 50, 100),
                                placed("dot", "删除_btn_弹动", 90, 0)}));
    library.clip("slots", still({placed("slot", "save_1"), placed("slot", "save_2", 200),
                                 placed("slot", "save_3", 400), placed("slot", "save_4", 600)}));
    library.clip("root", still({placed("plate", "bg"), placed("slots", "cont")}));
    provideLibrary("LoginUI", "ui", library);
    // Only the second and third slots get data, so the first has nothing to delete and hides its
    // button.
    fillSlot("2_2", 0);
    fillSlot("3_3", 9);

    Login::getInstance()->show();
    advance(500);
    EXPECT_EQ(find<ZTextField>("save_2", "label_txt")->text(), "阿灰 等级:3");
    EXPECT_EQ(find<ZTextField>("save_3", "label_txt")->text(), "阿灰 等级:9");
    EXPECT_FALSE(find("save_1", "删除_btn_弹动")->visible());

    // Cancelling comes first, since it must leave the slot intact for the round that confirms. An
    // emptied slot loses its delete button.
    for (const int flag : {ZAlert::CANCEL, ZAlert::OK}) {
        tap(find("save_3", "删除_btn_弹动"));
        EXPECT_EQ(answerAlert(flag), "是否要删除存档:阿灰");
        EXPECT_EQ(find("save_3", "删除_btn_弹动")->visible(), flag == ZAlert::CANCEL);
    }
    // Emptying a slot is a local matter and sends nothing.
    EXPECT_THAT(server->requests, IsEmpty());

    // The press alone logs in, without waiting for the release, and the slot's number serves as
    // the user name.
    Input::touchBegin(middleOf(find("save_3", "face")));
    EXPECT_THAT(takeRequests("username"), ElementsAre("login 3"));
}

class UISaveSelectTest : public AccountTest {
public:
    using AccountTest::AccountTest;

    /// The mage's record arrives before the layout, and the assassin's is refused.
    void open() {
        UISaveSelect::getInstance()->show(json::parse(R"([{"roleId": 7, "roleName": "阿灰", "job": 1},
            {"roleId": 8, "roleName": "夜行的燕子", "job": 2}, {"roleId": 9, "roleName": "守灯人", "job": 3}])"));
        // The answers reach the slots from the last to the first: this one fills slot_2, the
        // refusal falls to slot_1, and the empty record goes to slot_0.
        server->answer(json::parse(R"({"totalExp": 12, "gold": 128500, "diamond": 1360})"));
        advance(1500);
        server->refuse();
        server->answer(Value::record());
    }
    std::string textOf(std::string_view slot, std::string_view field) const {
        return find<ZTextField>(slot, field)->text();
    }
    // Deleting asks twice, and both alerts must be confirmed before a request goes out.
    void confirmDeletion(std::string_view slot) {
        tap(find(slot, "close_btn_弹动"));
        EXPECT_THAT(answerAlert(ZAlert::OK), HasSubstr("是否要删除“阿灰”"));
        EXPECT_THAT(answerAlert(ZAlert::OK), HasSubstr("再次确认"));
    }
};

TEST_F(UISaveSelectTest, EachSlotShowsItsOwnSaveAndAPressEntersItsRole) {
    open();
    // An empty record counts as zero gold and diamonds, whereas the refused slot below keeps its
    // reading text.
    EXPECT_EQ(textOf("slot_0", "title_txt"), "金币 : 0      钻石 : 0");
    EXPECT_EQ(textOf("slot_1", "title_txt"), "存档 2");
    EXPECT_EQ(textOf("slot_1", "lv_txt"), "正在读取中...");
    EXPECT_EQ(textOf("slot_2", "lv_txt"), "等级 : 2");
    // The portrait follows the job: this role has job 3, so head_3 shows and head_1 does not.
    EXPECT_TRUE(find("slot_2", "head_3")->visible());
    EXPECT_FALSE(find("slot_2", "head_1")->visible());
    EXPECT_FALSE(find("slot_2", "close_btn_弹动")->visible());

    // Looked up before the first tap, which already starts to close the screen. The second tap
    // must then have no effect, so just role 9 is requested.
    const auto other = find("slot_0");
    tap(find("slot_2"));
    tap(other);
    EXPECT_THAT(takeRequests("roleId"), ElementsAre("getJsonVersion 9"));
    advance(600);
    EXPECT_FALSE(UISaveSelect::instance);
}

TEST_F(UISaveSelectTest, ARoleLeavesOnlyOnceTheServerHasDeletedIt) {
    // Set before the screen opens, because the delete buttons stay hidden without it, as the case
    // above shows.
    Util::appConfig.set("debug", "true");
    open();

    confirmDeletion("slot_0");
    // Refusing the first request ends the deletion: an error is shown and no further request
    // follows.
    server->refuse();
    EXPECT_THAT(answerAlert(ZAlert::OK), HasSubstr("错误号:7"));
    EXPECT_THAT(server->requests, IsEmpty());

    confirmDeletion("slot_0");
    // An empty answer lists nothing to blank, so the next request is the deletion itself. When
    // that is refused, the role must still be in its slot.
    server->answer();
    EXPECT_EQ(server->refuse()["type"], "deleteRole");
    EXPECT_THAT(answerAlert(ZAlert::OK), HasSubstr("错误号:7"));
    EXPECT_EQ(textOf("slot_0", "name_txt"), "阿灰");

    store->saveToSql("prop", Value::list({1}), false);
    confirmDeletion("slot_0");
    // The server reports one stored record, sv_prop, which has to be overwritten with empty data
    // for role 7 before the role itself is deleted.
    server->answer(json::parse(R"({"sv_prop": 5})"));
    const Value blanking = server->answer();
    EXPECT_EQ(fmt::format("{} {} {}", blanking["name"], blanking["roleId"], blanking["data"].size()),
              "sv_prop 7 0");
    EXPECT_EQ(server->answer()["type"], "deleteRole");
    // The local copy must go as well, or a later role could read the deleted role's props.
    EXPECT_FALSE(store->readFromSql("prop"));
    EXPECT_FALSE(ZMaskLoading::instance);
    // The remaining roles move up: the level 2 that stood in slot_2 is now in slot_1, and slot_2
    // is empty.
    EXPECT_EQ(textOf("slot_1", "lv_txt"), "等级 : 2");
    EXPECT_TRUE(find("slot_2", "empty_txt")->visible());
}

TEST_F(UISaveSelectTest, ABrokenLayoutIsLoadedAgain) {
    // This layout has a background but no slots, so building the screen fails with an error and
    // the layout is loaded afresh. With no roles given, just the first slot is shown.
    provideLibrary("记录选择界面", "ui", library.clip("root", still({placed("plate", "bg")})));
    UISaveSelect::getInstance()->show(nullptr);
    EXPECT_TRUE(takeError("记录选择界面异常:"));
    advance(1500);
    EXPECT_TRUE(find("slot_0")->visible());
    EXPECT_FALSE(find("slot_1")->visible());
}

/// Leaves pictures to be looked at.
class AccountLookTest : public UISaveSelectTest, public testing::WithParamInterface<Point> {
public:
    AccountLookTest() : UISaveSelectTest(GetParam()) {}

    void keep(std::string_view name) {
        const Rect whole = screen->stage()->area();
        // A pixel of slack on each side allows for rounding when the background is scaled to the
        // stage.
        EXPECT_TRUE(find("bg")->getBounds(nullptr).inflated(1, 1).containsRect(whole)) << name;
        // The stage width is part of the file name, so the two sizes do not overwrite each other's
        // pictures.
        savePng(screenshot(), fmt::format("{}-{}", name, GetParam().x));
    }
};

TEST_P(AccountLookTest, TheBackgroundsCoverTheStage) {
    int shown = 0;
    Login::getInstance()->show(/*isOnlyShowBg=*/true, [&] { ++shown; });
    advance(2500);
    keep("login-title");
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(find("login"));

    Login::instance->showAfterFailure();
    advance(1000);
    const Ref<ZEdit> pw = find<ZEdit>("pw");
    Input::tap(pw->input->getBounds(nullptr).center());
    Input::typeText("ab!c0123456789");
    // The field drops the exclamation mark and stops at ten characters: 13 letters and digits are
    // left, of which the last three are cut.
    EXPECT_EQ(pw->text(), "abc0123456");
    keep("login-form");
    // keep finds "bg" by name anywhere on the stage, so the login screen has to be gone before the
    // next one is measured.
    Login::instance->dispose();

    Util::isShowStats = true;
    open();
    keep("roles");
}

// Proportions of about 1.67 and 2.33 to one, so the background has to cover both a moderate and a
// very wide stage.
INSTANTIATE_TEST_SUITE_P(Screens, AccountLookTest, testing::Values(Point{1280, 768}, Point{2520, 1080}));

}  // namespace
}  // namespace quorin::test
