/*
 * Answers the plugin's calls with static functions that hold no state here beyond `getBagRet`, the
 * single waiting bag request. They act on screen singletons: where a call must not build a screen,
 * it tests `instance` first, and elsewhere `getInstance()` is used. The turn check reads the
 * current stage, the hero, the story and the save before it answers, and false lets the switch go
 * on. A mail update drops the cached table before the forced-mail scan reads it again.
 */
#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "kiv/UIPlugin.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIRoleInfoContent.h"
#include "kiv/UIShowStageSelect.h"
#include "kiv/UIUtil.h"
#include "kiv/mail/UIMail.h"
#include "kiv/mission/UIMissionTip.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "platform/input/System.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

// How the plugin follows the game: UI states, the stage-turn veto, forced mail and the requests that wait
// for the map HUD.

namespace quorin {
namespace {

constexpr std::string_view kGiftButton = "购   买";

// `uiStateModify` compares the same pair, 4 and 5, as text, so a new fight type has to be added
// there too.
bool isFightType(int uiType) {
    return uiType == 4 || uiType == 5;
}

/// The bag tabs, which open the bag page on themselves.
bool isBagTab(std::string_view type) {
    return type == "杂货" || type == "消耗品" || type == "装备" || type == "武器";
}

void readMailRet(int flag, const Value& row) {
    if (flag != ZAlert::OK) return;
    // The link is opened under a guard, so a failure there cannot keep the exit below from
    // running.
    if (row.opt("link").truthy()) guardQuietly([&] { System::openInBrowser(row["link"].toText()); });
    if (Util::exit) Util::exit();
}

}  // namespace

void UIPlugin::uiStateModify(const Value& uiType) {
    UIMissionTip::getInstance();
    if (uiType.isAbsent()) return UIUtil::hiddenAllUI();

    const std::string type = uiType.toText();
    if (type == "dispose") return UIUtil::disposeUI();
    // Showing comes before the disposal by type, so every type other than absent or "dispose"
    // lifts an earlier hiding.
    UIUtil::showAllUI();
    if (type == "4" || type == "5") {
        UIUtil::disposeUI(type);
    } else if (type == "1" || type == "3") {
        UIRoleInfo3::getInstance()->show();
    }
}

bool UIPlugin::turnStageCheckHandle(const Value& sceneID, const Value& warID) {
    // While the select screen is up, a repeated request is held back without opening it again.
    if (UIShowStageSelect::instance && UIShowStageSelect::instance->isShowing) return true;

    const Value stage = ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
    const auto hero = RoleInfo::getInstance()->user();
    const bool isHold = StoryLogic::instance && StoryLogic::instance->checkIsHold();
    if (stage.isAbsent() || stage.opt("uiType").toInt() != 1 || !hero || !hero->isContralStart || isHold)
        return false;
    // A record without its scene row throws here, and the switch goes through.
    if (!isFightType(stage["sceneObj"]["uiType"].toInt())) return false;

    const std::string currScene = stage["sceneID"].toText();
    // The save must hold an entry for the current scene: for scene 12 the key is "ff_12".
    if (SaveLogic::getInstance()->readFromSql("ff_" + currScene).isAbsent()) return false;

    // `warID` wins when both are given. With a current scene row of type 4, a target row of type 5
    // opens the screen, while one of type 1 lets the switch pass.
    const Value target = warID.isAbsent() ? sceneID : warID;
    const Value row = ShowCurrScriptLogic::getSceneObjByWarID(target.maybeText());
    if (row.isAbsent() || !isFightType(row.opt("uiType").toInt())) return false;
    UIShowStageSelect::getInstance()->show(currScene);
    return true;
}

bool UIPlugin::checkMail() {
    Value sheet;
    if (!guardQuietly([&] { sheet = ZAssetManager::getInstance()->readJson(UIMail::kTable)["Sheet1"]; }))
        return false;
    for (const auto& [id, rows] : sheet.entries()) {
        bool shown = false;
        // The guard is per entry: a row that throws leaves `shown` false, and the scan moves on to
        // the next one.
        guardQuietly([&] {
            const Value row = rows[0];
            // A mail with a title is passed over here even if its `params` mark it as forced.
            if (!row.opt("params").equalsText(UIMail::kForced) || row.opt("title").isPresent()) return;
            if (!GameUtil::checkCon(row.opt("con"))) return;
            ZAlert::show(row.opt("description"), ZAlert::OK, Function(&readMailRet), row);
            shown = true;
        });
        if (shown) return true;
    }
    return false;
}

void UIPlugin::mailUpdate() {
    ZAssetManager::getInstance()->disposeLib(Value("youjian.jobj"), true);
    checkMail();
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->checkMailNew();
    if (UIMail::instance) UIMail::instance->flush();
}

void UIPlugin::getBagDisplay(const Function& getRet) {
    // One slot means that a new request replaces an older one still waiting.
    getBagRet = nullptr;
    if (UIRoleInfo3::instance && UIRoleInfo3::instance->bag) {
        getRet(UIRoleInfo3::instance->bag);
        return;
    }
    getBagRet = getRet;
}

void UIPlugin::uiShowRoleInfoContent(const Value& type) {
    const std::string text = type.str();
    if (text.empty()) return UIRoleInfoContent::getInstance()->show("英雄");
    // "武器" opens the page "背包" on that tab, while text that is not a tab is itself the page name.
    if (isBagTab(text)) return UIRoleInfoContent::getInstance()->show("背包", text);
    UIRoleInfoContent::getInstance()->show(text);
}

void UIPlugin::xinshouLibao(const Value& o, const Function& buyRet) {
    const Value items = Util::getPropByStr(o["id"].str());
    // An empty pack opens nothing, and `buyRet` is not called.
    if (items.size() == 0) return;
    Util::callPlugin("uiShowProp", items, kGiftButton, o["id"], buyRet);
}

}  // namespace quorin
