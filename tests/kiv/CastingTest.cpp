/*
 * Drives the casting screen, where equipment is raised level by level for gold on one tab and
 * advanced to a higher quality for gold and materials on another. The fixture gives the hero one
 * worn sword and a price function, and records the shop pages that are asked for. opened() calls
 * the screen's plugin and returns when the layout has had time to settle. Tests then dispatch
 * button events and compare the screen's texts with what role holds.
 */
#include "kiv/CastLogic2.h"

#include <cmath>
#include <optional>

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/cast/IcoItem.h"
#include "kiv/cast/JinjieLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "ui/ButtonLogic.h"
#include "ui/component/HeadSelect.h"

namespace quorin::test {
namespace {

class CastingTest : public KivTest {
public:
    CastingTest() {
        // The price belongs to the level to be reached, not to the present one: at 2 it is 20 + 2
        // * 0.8^1.5 = 21.4, rounded up to 22, and at 3 it is 34.8, rounded up to 35. The gold
        // amounts in the tests rest on these.
        Util::pluginObj.set("getEquipLVMoney", Function([](double lv) {
                                return std::ceil(10 * lv + 2 * std::pow(lv * lv / 5, 1.5));
                            }));
        role->setWuqi(json::parse(R"({"sword1": {"eId": "sword1", "name": "旧铁剑", "job": "1", "position": 1,
            "level": 1, "quality": 2, "group": "铁", "model": "矿石"}})"));
        role->setEquipList(
            json::parse(R"([{"id": "e1", "equipId": "sword1", "position": 1, "info": {"lv": 1}}])"));
        // The hero's level caps that of the equipment, so the level 1 sword can be raised twice.
        role->setLevel(3);
        plugin = startPlugin();
        Util::pluginObj.set("uiShowBuyNew",
                            Function([this](const Value& page) { shops.push_back(page.str()); }));
    }

    // The tab is chosen by its name and a partner by the soul's id; with neither, the levelling
    // tab opens for the hero. The wait also ends if the screen disposes itself, so that a failed
    // layout does not use up the whole waiting time.
    Ref<CastLogic2> opened(const Value& tab = nullptr, const Value& soulId = nullptr) {
        const auto screen = Util::callPlugin("铸造2", tab, nullptr, soulId).as<CastLogic2>();
        EXPECT_TRUE(screen);
        EXPECT_TRUE(advanceUntil([&] { return screen->ui() || screen->isDispose(); }));
        advance(1500);
        return screen;
    }
    static std::string text(const Ref<DisplayObject>& in, std::string_view path) {
        return needChild<ZTextField>(in, path)->text();
    }
    static Ref<DisplayObject> button(const Ref<IcoItem>& row) { return needChild(row, "升级_btn_弹动"); }

    Ref<UIPlugin> plugin;
    std::vector<std::string> shops;
};

TEST_F(CastingTest, EachLevelCostsGoldUntilTheHerosLevel) {
    const auto screen = opened();
    EXPECT_EQ(screen->currName(), "强化");
    ASSERT_EQ(screen->rows().size(), 6u);
    const auto sword = screen->rows()[0];
    EXPECT_EQ(sword, findChild<Sprite>(screen->ui(), "cont/qhCont")->getChildAt(0))
        << "the first row of the rows container is the weapon's";
    EXPECT_EQ(text(sword, "item1/label1_txt"), "等级 : 1");
    EXPECT_EQ(text(sword, "item1/label2_txt"), "等级 : 2");
    EXPECT_EQ(text(sword, "money_txt"), "消耗金币 : 22");
    EXPECT_EQ(text(screen->rows()[1], "name_txt"), "未装备");
    keep("casting");

    button(sword)->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    advance(100);
    EXPECT_EQ(role->gold(), 345 - 22);
    EXPECT_EQ(role->equip()[0]["info"]["lv"].toInt(), 2);
    EXPECT_EQ(text(sword, "money_txt"), "消耗金币 : 35");
    button(sword)->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    advance(100);
    EXPECT_EQ(text(sword, "money_txt"), "装备等级不能超过角色等级");
    EXPECT_FALSE(button(sword)->visible());
    // The event goes straight to the button, past its being hidden, so this checks that the row
    // itself refuses a level above the hero's.
    button(sword)->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    EXPECT_EQ(role->gold(), 345 - 22 - 35) << "nothing above the hero's level";
}

TEST_F(CastingTest, ARowsThreeStatLinesAndItsCostStayClearOfItsButton) {
    const auto screen = opened();
    // Each row is checked, not just the sword's, with the long text put into the empty ones too.
    // Both boxes are taken in the same space, so they can be compared directly.
    for (const auto& row : screen->rows()) {
        const Rect buttonBox = button(row)->getBounds(nullptr);
        for (const char* path : {"item1/label1_txt", "item1/label2_txt", "item2/label1_txt",
                                 "item2/label2_txt", "item3/label1_txt", "item3/label2_txt", "money_txt"}) {
            // Each line as long as an armour's or a ring's longest.
            needChild<ZTextField>(row, path)->setText("燃烧伤害 : 1.5");
            EXPECT_FALSE(needChild(row, path)->getBounds(nullptr).intersects(buttonBox)) << path;
        }
    }
}

TEST_F(CastingTest, AHoldRaisesWhatTheGoldPaysForThenOpensTheShopOnce) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 60})"));
    // A level of 20 keeps the hero's cap out of the way, so that the gold is what ends the repeat.
    role->setLevel(20);
    const auto screen = opened();
    const auto sword = screen->rows()[0];
    button(sword)->dispatchEventWith(ButtonLogic::EVENT_HOLDDOWN);
    // The time covers two raises and the failed third: 60 - 22 - 35 leaves 3, and level 4 costs
    // 52.
    advance(1000);
    EXPECT_EQ(role->equip()[0]["info"]["lv"].toInt(), 3) << "22 and 35 of the 60";
    EXPECT_EQ(role->gold(), 3);
    EXPECT_THAT(shops, ElementsAre("商城金币"));
    // The button is still held down here; the release comes at the end. The first shortfall has to
    // stop the repeat by itself.
    advance(500);
    EXPECT_THAT(shops, ElementsAre("商城金币")) << "the stopped repeat opens no second shop";
    button(sword)->dispatchEventWith(ButtonLogic::EVENT_HOLDUP);
}

TEST_F(CastingTest, TheAdvanceTabOpensFirstWhenAskedAndEnchantingNeverShows) {
    const auto screen = opened("进阶");
    EXPECT_EQ(screen->currName(), "进阶");
    EXPECT_TRUE(findChild(screen->ui(), "进阶内容"));
    EXPECT_FALSE(findChild(screen->ui(), "top_btnGroup/附魔")->visible());
    int closes = 0;
    screen->addEventListener(Util::EVENT_CLOSE, [&] { ++closes; });
    screen->close();
    // The close event is sent within close(), while the screen lives on until its fade is over;
    // listeners must not take it for disposed.
    EXPECT_EQ(closes, 1);
    advance(700);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_FALSE(CastLogic2::instance);
}

// The same formula as the fixture's getEquipLVMoney, so that a test can work out a price by
// itself; change the two together.
double levelPrice(double lv) {
    return std::ceil(10 * lv + 2 * std::pow(lv * lv / 5, 1.5));
}

TEST_F(CastingTest, AdvancingTakesGoldAndMaterialsAndRaisesTheQuality) {
    // sword1 and sword3 agree in job, position, level and group and differ in quality, which makes
    // sword3 the next step of sword1. The 进阶 rows give the material for the quality to be reached:
    // two iron for quality 3.
    role->setWuqi(json::parse(R"({
        "sword1": {"eId": "sword1", "name": "旧铁剑", "job": "1", "position": 1, "level": 1, "quality": 2,
                   "group": "铁", "model": "矿石"},
        "sword3": {"eId": "sword3", "name": "余烬大剑", "job": "1", "position": 1, "level": 1, "quality": 3,
                   "group": "铁", "model": "矿石"},
        "进阶": {"战士": [{"position": 1, "quality": 3, "material": "iron:2"}]}})"));
    role->prop = json::parse(
        R"({"iron": {"id": "iron", "name": "铁矿石", "type": 1, "quality": 1, "model": "矿石"}})");
    role->setItem(json::parse(R"([{"itemId": "iron", "num": 1}])"));
    role->setEquipList(
        json::parse(R"([{"id": "e1", "equipId": "sword1", "position": 1, "info": {"lv": 1, "q": 2}}])"));
    const auto screen = opened("进阶");
    const auto tab = screen->jinjie();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->nextQuality(), 3);
    // levelPrice(60) is 39240, so the step costs 117720 gold, far above the 345 that the hero
    // starts with.
    const int price = 3 * static_cast<int>(levelPrice(60));
    EXPECT_EQ(tab->price(), price);
    ASSERT_EQ(tab->materials().size(), 1u);
    EXPECT_EQ(text(tab->materials()[0], "num_txt"), "1/2");
    const auto cont = findChild(screen->ui(), "进阶内容/cont");
    EXPECT_EQ(text(cont, "进阶前/后缀_txt"), "（精良）");
    EXPECT_EQ(text(cont, "进阶后/后缀_txt"), "（卓越）");
    EXPECT_EQ(text(cont, "进阶后/名字_txt"), "余烬大剑");
    keep("casting-advance");

    const auto button = needChild(cont, "进阶_btn_弹动");
    button->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    // Gold and iron are both short at this point, and the gold shop is what opens.
    EXPECT_THAT(shops, ElementsAre("商城金币")) << "345 gold is not enough";
    role->modifyGold(price * 2);
    const int gold = role->gold();
    button->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    // Now the gold is enough and the iron is not. Nothing may be taken unless both are there.
    EXPECT_EQ(role->gold(), gold) << "one iron short";
    role->addItem("iron", 4);
    advance(100);
    button->dispatchEventWith(ButtonLogic::EVENT_CLICK);
    advance(100);
    EXPECT_EQ(role->gold(), gold - price);
    // 1 + 4 - 2 = 3.
    EXPECT_EQ(role->getItemNum("iron"), 3);
    EXPECT_EQ(role->equip()[0]["info"]["q"].toInt(), 3);
    // The step replaces the piece as well as its quality: the same entry now points to sword3.
    EXPECT_EQ(role->equip()[0]["equipId"].str(), "sword3");
}

/// The contrast of two straight colours, from 1 to 21, as their relative luminances give it.
double contrast(uint32_t a, uint32_t b) {
    const auto luminance = [](uint32_t rgb) {
        // Turns a channel from its stored sRGB value into linear light, which is what luminances
        // are summed from.
        const auto channel = [](uint32_t c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
               0.0722 * channel(rgb & 0xFF);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value over the smaller makes the order of the arguments irrelevant. The
    // 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(CastingTest, AShortfallReadsInRedThatStandsOutOnThePanel) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 10})"));
    // The slate of the screen's panels, under both cost lines.
    constexpr uint32_t kPanel = 0x3D3A4B;
    const auto screen = opened();
    const auto row = needChild<ZTextField>(screen->rows()[0], "money_txt");
    // The shift leaves the red channel alone, which must be full; green and blue are free, and the
    // next check needs them.
    EXPECT_EQ(row->color() >> 16, 0xFFu) << "red";
    // Pure red does not pass: its luminance of 0.2126 against the panel's 0.045 gives a contrast
    // of about 2.8. The text has to be a lighter red.
    EXPECT_GE(contrast(row->color(), kPanel), 4);
    screen->dispose();
    advance(100);
    const auto step = opened("进阶");
    const auto cost = needChild<ZTextField>(findChild(step->ui(), "进阶内容/cont"), "money_txt");
    EXPECT_EQ(cost->color() >> 16, 0xFFu) << "red";
    EXPECT_GE(contrast(cost->color(), kPanel), 4);
}

TEST_F(CastingTest, TheTopQualityOffersNoStep) {
    role->setWuqi(json::parse(R"({"sword5": {"eId": "sword5", "name": "灰烬王剑", "job": "1", "position": 1,
        "level": 1, "quality": 5, "group": "铁", "model": "矿石"}})"));
    role->setEquipList(
        json::parse(R"([{"id": "e1", "equipId": "sword5", "position": 1, "info": {"lv": 1, "q": 5}}])"));
    const auto screen = opened("进阶");
    const auto cont = findChild(screen->ui(), "进阶内容/cont");
    // At quality 5 there is no price to show, so the cost line carries this message, and the
    // preview keeps the present quality's suffix.
    EXPECT_EQ(text(cont, "money_txt"), "已进阶到最大等级");
    EXPECT_FALSE(needChild(cont, "进阶_btn_弹动")->visible());
    EXPECT_TRUE(screen->jinjie()->materials().empty());
    EXPECT_EQ(text(cont, "进阶后/后缀_txt"), "（史诗）");
}

TEST_F(CastingTest, WithoutAMapHudTheScreenMakesOneAndRaisesIt) {
    ASSERT_FALSE(UIRoleInfo3::instance);
    const auto screen = opened();
    ASSERT_TRUE(advanceUntil([] { return UIRoleInfo3::instance && UIRoleInfo3::instance->parent(); }));
    EXPECT_TRUE(UIRoleInfo3::instance->isOverScreens()) << "the money shows over the screen";
    EXPECT_EQ(screen->ui()->x(), Util::uiPaddingX);
    // Stays empty if the close event never comes, which a plain bool could not tell from a HUD
    // that was already lowered.
    std::optional<bool> hudOverAtClose;
    screen->addEventListener(Util::EVENT_CLOSE,
                             [&] { hudOverAtClose = UIRoleInfo3::instance->isOverScreens(); });
    // The mask has to be the screen's first child, so that it lies behind the layout.
    const auto mask = screen->getChildAt(0).as<Quad>();
    ASSERT_TRUE(mask);
    screen->close();
    EXPECT_EQ(hudOverAtClose, true) << "close comes first, then the map HUD leaves the screen";
    // No time has passed since close(), so the HUD is lowered in that call and not at the end of
    // the fade.
    EXPECT_FALSE(UIRoleInfo3::instance->isOverScreens());
    advance(450);
    // A tenth of the fade is left at 450 ms; a steady fade from 0.5 would stand at 0.05.
    EXPECT_NEAR(mask->alpha(), 0.05, 0.03) << "the mask fades out with the layout, over 0.5 s";
    advance(250);
    EXPECT_TRUE(screen->isDispose());
    EXPECT_FALSE(UIRoleInfo3::instance->isOverScreens());
}

TEST_F(CastingTest, APartnersEmptySlotsShowTheFirstPiecesOfItsJob) {
    // The hero's sword1 comes first in the table on purpose of the check: a choice that ignored
    // the job would show it in place of the partner's dagger1.
    role->setWuqi(json::parse(R"({
        "sword1": {"eId": "sword1", "name": "旧铁剑", "job": "1", "position": 1, "level": 1, "quality": 1, "model": "剑"},
        "dagger1": {"eId": "dagger1", "name": "旧匕首", "job": "2", "position": 1, "level": 1, "quality": 1,
                    "model": "匕首"},
        "head2": {"eId": "head2", "name": "兜帽", "job": "2", "position": 2, "level": 1, "quality": 1,
                  "model": "头盔"}})"));
    role->addSoulNum("b_1", 20);
    role->addSoul("b_1", Value::record({{"exp", 0}}));
    const auto screen = opened("进阶", "b_1");
    const auto cont = findChild(screen->ui(), "进阶内容/cont");
    EXPECT_EQ(text(cont, "进阶前/名字_txt"), "旧匕首") << "the wolf is of the assassins' job";
    const auto slots = findChild<Sprite>(screen->ui(), "进阶内容/ico_btnGroup");
    EXPECT_EQ(text(needChild(slots, "e_2"), "num_txt"), "等级 : 1");
    EXPECT_TRUE(needChild(slots, "e_2")->touchable());
    EXPECT_FALSE(needChild(slots, "e_6")->touchable()) << "no accessory is made for a partner";
    // The pieces shown are also stored with the partner, in its info under eo, keyed by position
    // as a string.
    EXPECT_EQ(role->getSoul("b_1")["info"]["eo"]["1"]["position"].toInt(), 1);
}

}  // namespace
}  // namespace quorin::test
