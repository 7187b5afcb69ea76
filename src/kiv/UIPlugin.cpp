/*
 * Connects the UI screens to the rest of the game by name. init fills the plugin table with
 * functions that fetch a screen and show it, so that other code reaches them through
 * Util::callPlugin without their headers; it also sets up developer commands, help texts and the
 * listeners for asset disposal and stage turns. pluginInit is a separate step that signs up for UI
 * state changes through another table function. Screens are fetched inside the lambdas, at the
 * call, so binding creates none of them.
 */
#include "kiv/UIPlugin.h"

#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "kiv/CastLogic2.h"
#include "kiv/Handbook2.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIDieYD.h"
#include "kiv/UIDirSelect.h"
#include "kiv/UIOpenBox.h"
#include "kiv/UIPaihangbang.h"
#include "kiv/UIQiming.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UISelfLogic.h"
#include "kiv/UISetup.h"
#include "kiv/UIShowBag2.h"
#include "kiv/UIShowMoney2.h"
#include "kiv/UIShowProp.h"
#include "kiv/UIShowPropTip.h"
#include "kiv/UIShowStageSelect.h"
#include "kiv/UIShowZhanting.h"
#include "kiv/UITip.h"
#include "kiv/UITips.h"
#include "kiv/UIUtil.h"
#include "kiv/mail/UIShowBook.h"
#include "kiv/mission/UIShowMission.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/recruit/UIZhaomu.h"
#include "kiv/shop/UISell.h"
#include "kiv/shop/UIShowBuy2.h"
#include "kiv/shop/UIShowBuyLogic.h"
#include "logic/rules/StageHooks.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"

namespace quorin {
namespace {

// The strings are the names under which the class and its functions are exposed, so a renamed C++
// function must keep its string. pluginInit needs the plugin object; the other two are static.
const auto kClass =
    definePlugin<UIPlugin>(
        "kiv.UIPlugin",
        {.id = "kivkiv", .version = "0.0.113", .name = "UI插件", .tip = "凯瑟兰战记游戏的UI逻辑"})
        .method("pluginInit", &UIPlugin::pluginInit)
        .staticFunction("checkMail", Function(&UIPlugin::checkMail))
        .staticFunction("uiStateModify", Function(&UIPlugin::uiStateModify));

// The stored flag that makes init's report about the controls a one-time one.
constexpr Key kSetupNoted = "uiSetup";

/// The first word of a developer's parameter is the shop, the second its layout; the rest is ignored.
std::pair<Value, Value> shopWords(const Value& parameter) {
    // Cuts at single spaces: "a b c" gives a and b and leaves c. One word alone gives a null
    // layout, while two spaces in a row give an empty one. Empty text still yields one empty word,
    // so words.at(0) does not throw.
    const std::string text = parameter.str();
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size() && words.size() < 2) {
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return {Value(words.at(0)), words.size() > 1 ? Value(words[1]) : Value(nullptr)};
}

}  // namespace

Function UIPlugin::getBagRet;

void UIPlugin::init(const Value&, const Value& table) {
    pluginObj = table;
    // The continuation goes to the naming screen; true is returned as soon as show comes back,
    // without waiting for a name.
    table.set("起名", Function([](const Function& next, const Value& argas) {
                          UIQiming::getInstance()->show(next, argas);
                          return true;
                      }).withDefaults({nullptr, nullptr}));
    addCommands();
    bindKeys(table);
    // Screens draw with the manager's assets, so when all of those are disposed of the UI is taken
    // down too.
    ZAssetManager::getInstance()->addEventListener(ZAssetManager::EVENT_DISPOSE_ALL,
                                                   Function([] { UIUtil::disposeUI(); }));
    GameUtil::addTurnStageCheckListener(Function(&UIPlugin::turnStageCheckHandle));
    writeHelpPages();

    const auto save = SaveLogic::getInstance();
    // The report goes out while the store has no flag. The flag is saved right after it, so later
    // starts skip both.
    if (save->getObject(kSetupNoted).isAbsent()) {
        Util::saveSDK("操作设置", Value::record({{"操作设置", "已经更新最新的操作设置"}}));
        save->saveObject(kSetupNoted, 1);
    }
}

// A throw from the table function is traced and goes no further, so pluginInit still returns
// normally; the UI then gets no state changes by this route.
void UIPlugin::pluginInit() {
    try {
        Util::callPlugin("addUIStateModifyListener", Function(&UIPlugin::uiStateModify));
    } catch (const std::exception& error) {
        trace(std::string("uiStateModifyErr:") + error.what());
    }
}

// Some entries return their screen, so that a caller can listen to it, and others return nothing;
// changing that changes what callers get back. Defaults are matched to parameters by position, so
// a new parameter needs its own place in the list.
void UIPlugin::bindKeys(const Value& table) {
    const auto key = [&](Key name, const Function& function) { table.set(name, function); };
    // One function serves both uiShowBuy and uiShowBuyNew, and opens 商城充值 when no shop is named.
    // The box opener passes the key it needs as defClickId, with null for showFin.
    const Function buyNew = Function([](const Value& name, const Value& libName, const Function& showFin,
                                        const Value& defClickId) {
                                return UIShowBuy2::getInstance()->show(name, libName, showFin, defClickId);
                            }).withDefaults({"商城充值", nullptr, nullptr, nullptr});

    key("uiShowMoney", Function([](double px, const Function& loadFinRet) {
                           const auto bar = UIShowMoney2::getInstance();
                           bar->show(px, loadFinRet);
                           return bar;
                       }).withDefaults({0, nullptr}));
    key("uiShowRoleInfoContent", Function(&UIPlugin::uiShowRoleInfoContent).withDefaults({nullptr}));
    key("uiShowBuy", buyNew);
    key("uiShowBuyNew", buyNew);
    key("开宝箱", Function([](const Value& par, int num, const Value& id, const Value& who) {
            // isCheckKey keeps its default of true, so a box opened by name asks for its key first
            // if its quality needs one.
            UIOpenBox::getInstance()->show(par, num, id, who);
        }));
    key("uiShowMission", Function([](const Value& label, const Value& mo) {
                             const auto screen = UIShowMission::getInstance();
                             screen->show(label, mo);
                             return screen;
                         }).withDefaults({nullptr, nullptr}));
    key("书信", Function([](const Value& content) {
            const auto reader = UIShowBook::getInstance();
            reader->show(content);
            return reader;
        }));
    key("铸造2", Function([](const Value& currSelect, const Function& showFinRet, const Value& soulId) {
                     return CastLogic2::getInstance()->start(currSelect, showFinRet, soulId);
                 }).withDefaults({nullptr, nullptr, nullptr}));
    key("招募伙伴", Function([](const Function& finRet) {
                        return UIZhaomu::getInstance()->start(finRet);
                    }).withDefaults({nullptr}));
    key("英雄召唤台", Function([](const Function& finRet) {
                          return UIRandZhaomu::getInstance()->start(finRet);
                      }).withDefaults({nullptr}));
    key("竞技场排行榜", Function([] { return UIPaihangbang::getInstance()->show(); }));
    key("道具获取提示", Function([](const Value& id) { return UIShowPropTip::getInstance()->show(id); }));
    key("契约之书", Function([] { Handbook2::getInstance()->show(); }));
    // Returns the dialog, so that the caller can wait for its "close" event.
    key("方向键选择", Function([] { return UIDirSelect::getInstance()->show(); }));
    key("checkMail", Function(&UIPlugin::checkMail));
    // The result is null when the player has turned the advice off, so a caller must test it
    // before listening for "close".
    key("死亡变强引导", Function([] { return UIDieYD::getInstance()->show(); }));
    key("getBuyContent",
        Function(&UIShowBuyLogic::getBuyContent).withDefaults({{}, {}, nullptr, false, nullptr}));
    key("getBuyLabelObj", Function(&UIShowBuyLogic::getLabelObj).withDefaults({{}, nullptr, nullptr}));
    key("buyRet", Function([](const Value& boxID, int num, const Value& labelObj) {
                      return UIShowBuyLogic::buyRet(boxID, num, labelObj);
                  }).withDefaults({{}, {}, nullptr}));
    // Unlike the shared screens around it, each call makes a new bag, and no reference to it is
    // kept here.
    key("newUIBag", Function([] { return make<UIBag>(); }));
    key("showUISetup", Function([] {
            const auto setup = UISetup::getInstance();
            setup->show();
            return setup;
        }));
    key("showUICatch", Function(&UIUtil::showUICatch));
    key("removeUICatch", Function(&UIUtil::removeUICatch));
    key("showRoleInfo", Function([] { UIRoleInfo::getInstance()->show(); }));
    key("showZhanting", Function([] { UIShowZhanting::getInstance()->show(); }));
    key("showStageSelect", Function([] {
            // Without a stage record this throws into the caller's guard.
            const Value stage = ShowStageLogic::instance->stageObj;
            UIShowStageSelect::getInstance()->show(stage["sceneID"].maybeText());
        }));
    key("mailUpdate", Function(&UIPlugin::mailUpdate));
    key("新手礼包", Function(&UIPlugin::xinshouLibao));
    key("uiShowProp", Function([](const Value& parr, const Value& label, const Value& title,
                                  const Function& clickRet, const Value& clickArgas) {
                          UIShowProp::getInstance()->show(parr, label, title, clickRet, clickArgas);
                      }).withDefaults({{}, "确定", nullptr, nullptr, nullptr}));
    key("showSelfUI", Function([](const Value& bp, const Function& showFinRet, const Value& showFinArgas) {
                          // The table passes plain values, so the fighter is turned back into its
                          // own type here.
                          UISelfLogic::getInstance()->show(bp.as<BasicPerson>(), showFinRet, showFinArgas);
                      }).withDefaults({{}, nullptr, nullptr}));
    key("卖出", Function([] { return UISell::getInstance()->show(); }));
    key("getBagDisplay", Function(&UIPlugin::getBagDisplay));
    key("showBag", Function([](const Function& showFin, const Value& soulId) {
                       return UIShowBag2::getInstance()->show(showFin, soulId);
                   }).withDefaults({nullptr, nullptr}));
    key("uiTip", Function([](const Value& str, double delayTime, int position) {
                     UITip::getInstance()->show(str, delayTime, position);
                 }).withDefaults({{}, 1000, 0}));
    key("uiTips", Function([](const Value& o, int showType, const Function& buyRet) {
                      const auto popup = UITips::getInstance();
                      popup->show(o, showType, buyRet);
                      return popup;
                  }).withDefaults({{}, -1, nullptr}));
    key("showPropTip", Function([](const Value& o, const Value& who, const Function& selectRet) {
                           return ShowPropTip::getInstance()->show(o, who, selectRet);
                       }).withDefaults({{}, nullptr, nullptr}));
}

void UIPlugin::addCommands() {
    // Called for its effect, before the first command is added; the result is not needed.
    DebugUDP::getInstance();
    DebugUDP::addCommend("ui_qiming", Function([] { UIQiming::getInstance()->show(nullptr, nullptr); }));
    DebugUDP::addCommend("uiShowRoleInfoContent",
                         Function([](const Value& parameter) { uiShowRoleInfoContent(parameter); }));
    DebugUDP::addCommend("uishowbook",
                         Function([](const Value& parameter) { UIShowBook::getInstance()->show(parameter); }),
                         "显示书籍的命令");
    // The parameter "商城道具 商城界面2" opens the same shop and layout as the box opener does, only with
    // no item preselected. The call goes through the table, so it exercises the binding as well,
    // and guardQuietly keeps a throw from leaving the command.
    DebugUDP::addCommend("uishowbuy", Function([](const Value& parameter) {
                             const auto [shop, layout] = shopWords(parameter);
                             guardQuietly([&] { Util::callPlugin("uiShowBuy", shop, layout); });
                         }),
                         "显示买卖界面");
    DebugUDP::addCommend("uishowbuy2", Function([](const Value& parameter) {
                             const auto [shop, layout] = shopWords(parameter);
                             Util::callPlugin("uiShowBuyNew", shop, layout);
                         }),
                         "显示买卖界面2");
    // The whole text is taken as the label, spaces included, unlike in the shop commands.
    DebugUDP::addCommend("uishowmission", Function([](const Value& parameter) {
                             UIShowMission::getInstance()->show(parameter, nullptr);
                         }),
                         "显示任务界面");
    // The table's defaults do not apply to this direct call, so the delay of 1000 is given here.
    DebugUDP::addCommend(
        "uitip", Function([](const Value& parameter) { UITip::getInstance()->show(parameter, 1000); }),
        "显示提示文字");
}

// The pages are keyed by the table's names and hold HTML. Nothing ties them to bindKeys, so a
// parameter or default changed there has to be changed here by hand.
void UIPlugin::writeHelpPages() {
    Util::doc.set("uiShowMoney",
                  "显示体力、钱、钻石的UI"
                  "<br>参数<b>(px:Number = 0,loadFinRet:Function = null)</b>"
                  "<br>px 代表ui界面的横向偏移值"
                  // clang-format off
                  "<br>loadFinRet 是一个回调函数，如果需要自己控制UI的动画效果，则添加这个回调函数，当UI界面被创建完毕以后，该回调函数会被回调"
                  // clang-format on
                  "<br>loadFinRet(mui:ZUI) mui是被创建好了的ui界面，需要自己把这个mui添加到舞台上去");
    Util::doc.set("uiShowRoleInfoContent",
                  "显示角色详细信息界面"
                  "<br>参数<b>(type:String = null)</b>"
                  "<br>type代表默认打开哪个界面，可传参数:英雄、背包、杂货、消耗品、装备、武器");
    Util::doc.set("uiShowMission",
                  "显示任务界面"
                  "<br>参数<b>(label:String = null)</b>"
                  "<br>label代表默认打开哪个标签，可传参数:任务、委托、记事本");
}

}  // namespace quorin

// Stands outside the namespace, so the class is named in full.
QUORIN_MODULE_ROOT(quorin::UIPlugin)
