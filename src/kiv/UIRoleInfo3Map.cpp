/*
 * Sets out the stage's map icons beside the strip's own buttons, and on the world map trades the
 * back button for an enter button whenever the player stands in a scene area. flushIco() waits for
 * the scene's opening effect, picks the rows whose conditions hold and loads their models;
 * icoProgress() makes the buttons when the queue is done. On each move of the player's icon
 * checkArea() looks for the area below it and keeps currInObj_, isIn_ and isEnterEnable_, which
 * the click handlers then rely on.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/component/IcoButton.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

// The map HUD's map icons, and on the world map the scene area under the player with its enter button.

namespace quorin {
namespace {

using C = UIRoleInfo3;

constexpr std::string_view kAreaPrefix = "场景_";
constexpr double kIcoGap = 30;
constexpr double kEnterSeconds = 0.5;
constexpr std::string_view kLocked = "<br/><font color='#ff0000'>该区域目前还不能进入</font>";
constexpr std::string_view kNothingToSay = "没有什么好说的-___-!";
constexpr std::string_view kTown = "无明之城";

// Without a running stage this is an empty value, in which the callers' lookups find nothing.
Value stageRow() {
    return ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
}

}  // namespace

// Serves both the map icons and the strip, whose buttons take their opening conditions from the
// same table. A list [a, b] gives a, an empty list gives an empty value, and a single row is
// returned as it is.
Value UIRoleInfo3::icoRow(const Value& key) {
    const Value rows =
        ZAssetManager::getInstance()->readJson(Util::tablePath("maptubiao.jobj")).opt(key.toKey());
    // A list of rows of which the first counts, or a sheet packed with one row to a key.
    if (rows.isList()) return rows.size() > 0 ? rows[0] : Value();
    return rows;
}

// Map icons.

void UIRoleInfo3::flushIco() {
    if (isDisposed() || !icos) return;
    const auto stages = ShowCurrScriptLogic::getInstance();
    // While the opening effect runs, the work is put off until EVENT_START. The flag keeps
    // repeated calls from adding the listener again.
    if (!stages->isEffectFin) {
        if (!isWaitingStart_)
            stages->addEventListener(ShowCurrScriptLogic::EVENT_START, bind(&C::startHandle));
        isWaitingStart_ = true;
        return;
    }
    guard("flushIco:", [&] {
        Log::debug("显示场景的图标UI", Log::TIP);
        // The old icons go before the keys are checked, so a stage without keys ends up with none.
        disposeIcos();
        showArr_ = Value::list();
        const Value keys = stageRow().opt("icoArr");
        if (keys.size() == 0) return;
        const auto assets = ZAssetManager::getInstance();
        for (const Value& key : keys.items()) {
            const Value row = icoRow(key);
            // A key that the table lacks is skipped here too, as its empty row has no model.
            if (row.opt("model").isAbsent() || !GameUtil::checkCon(row.opt("con"))) continue;
            showArr_.push(row);
            assets->addLoad(row["model"].str(), "ico");
        }
        if (showArr_.size() > 0) assets->loadQueue(bind(&C::icoProgress));
    });
}

void UIRoleInfo3::disposeIcos() {
    // Counts down so that a button leaving the container does not shift those still to be visited.
    // The cast spares the strip's own buttons, which share this container.
    for (int i = icos->numChildren() - 1; i >= 0; --i) {
        if (const auto button = icos->getChildAt(i).as<IcoButton>()) button->dispose();
    }
}

void UIRoleInfo3::startHandle(const Event&) {
    if (ShowCurrScriptLogic::instance) {
        ShowCurrScriptLogic::instance->removeEventListener(ShowCurrScriptLogic::EVENT_START,
                                                           bind(&C::startHandle));
    }
    // Cleared before the retry, so that flushIco() can wait again if the effect is still not
    // finished.
    isWaitingStart_ = false;
    flushIco();
}

void UIRoleInfo3::icoProgress(double progress) {
    // Acts only on the final progress report. The bag button is the anchor of the row, so without
    // it there is nothing to align to.
    if (progress < 1 || isDisposed() || !icos || !bag) return;
    guard("flushIco:", [&] {
        // A rebuild that overtook an earlier one leaves one row of icons.
        disposeIcos();
        // The row starts at the bag's x, below it, and grows to the left. With the bag at x 600
        // and 80 high, and a button 160 high and wide without its own "s", the scale is 80 * 1 /
        // 160 = 0.5, y is the bag's plus 40 + 40 + 30, and the next button goes to 600 - 80 - 30 =
        // 490.
        double x = bag->x();
        const double bagH = bag->height();
        for (const Value& row : showArr_.items()) {
            // Each icon has its own guard, so one bad row does not cost the rest. As x moves last,
            // a row that fails leaves its place to the next.
            guard("IcoButtonErr:", [&] {
                const auto button = make<IcoButton>(row);
                icos->addChild(button);
                const double scale = bagH * row.opt("s").numberOr(1) / button->height();
                button->setScale(scale);
                button->setPosition(
                    x, bag->y() + std::floor(bagH / 2) + std::floor(button->height() / 2) + kIcoGap);
                x -= button->width() + kIcoGap;
            });
        }
    });
}

// The world map.

void UIRoleInfo3::mapMoveHandle(const Event&) {
    if (isDisposed()) return;
    const auto map = ShowMapLogic::instance;
    if (!map) return;
    // Hooks onto the player's icon on the first call that finds it; a set mapIcon_ prevents a
    // second listener.
    if (!mapIcon_ && map->userIco) {
        mapIcon_ = Ref<DisplayObject>(map->userIco.get());
        mapIcon_->addEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::mapMoveHandle));
    }
    checkArea();
}

void UIRoleInfo3::checkArea() {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->zm || !mapIcon_ || !enter) return;
    const Value areas = map->zm->getCurrArea();
    const Point at = mapIcon_->position();
    Value found;
    // Searches from the end, so where areas overlap the later one in the list wins.
    for (int i = areas.size() - 1; i >= 0; --i) {
        const Value area = areas[i];
        if (!std::string_view(area.opt("id").str()).starts_with(kAreaPrefix)) continue;
        if (ZHitCheck::checkHitPointObject(area, at)) {
            found = area;
            break;
        }
    }
    const bool inside = found.isPresent();
    // Stops while the player stays outside or within the same area. A step straight from one area
    // into another goes on, to refill the card.
    if (inside == isIn_ && (!inside || found.same(currInObj_))) return;

    if (inside) {
        currInObj_ = found;
        // Both size() and substr() count bytes, so the Chinese prefix is cut off whole: "场景_无明之城"
        // becomes "无明之城".
        const std::string key = found["id"].str().substr(kAreaPrefix.size());
        const Value first = ShowCurrScriptLogic::getSceneObjByWarID(key);
        // A scene without an enterCon is open to enter.
        isEnterEnable_ = first.opt("enterCon").isAbsent() || GameUtil::checkCon(first["enterCon"]);
        fillEnter(first, isEnterEnable_);
    }
    isIn_ = inside;
    // The old fade would write the same alpha, and its completion could switch off a back button
    // that has just become usable again.
    Tween::cancel(enterT_);
    enter->setTouchable(inside);
    if (!inside) currInObj_ = nullptr;
    // The back button acts only while no place's card stands; fading out under one it still stands in the
    // way of a tap, which would otherwise walk the hero off to the spot below it.
    if (back) back->setTouchable(!inside || back->alpha() > 0);
    // Local copies let the callbacks work without this object, whose fields dispose() sets to
    // null.
    const Ref<DisplayObject> backButton = back;
    const Ref<DisplayObject> enterButton = enter;
    enterT_ = Tween::to(Value(enter), kEnterSeconds, {{"alpha", inside ? 1.0 : 0.0}},
                        {.transition = "easeOut",
                         .onUpdate = Function([backButton, enterButton] {
                             // Ties the two together: with enter at 0.3, back stands at 0.7.
                             if (backButton) backButton->setAlpha(1 - enterButton->alpha());
                         }),
                         .onComplete = Function([backButton, inside] {
                             // Once back has faded out entirely it stops catching taps.
                             if (backButton && inside) backButton->setTouchable(false);
                         })});
}

void UIRoleInfo3::fillEnter(const Value& row, bool isEnable) {
    const auto tip = findChild(enter, "tip");
    if (tip) tip->setVisible(row.isPresent());
    if (row.isPresent() && tip) {
        setChildText(tip, "name_txt", row.opt("name").isPresent() ? row["name"] : row.opt("sceneid"));
        std::string content = row.opt("content").str();
        // A shut area gets the red notice after its text, or alone if it has none; the filler line
        // is only for open areas without text.
        if (!isEnable) {
            content += kLocked;
        } else if (content.empty()) {
            content = kNothingToSay;
        }
        setChildText(tip, "cont_txt", content);
    }
    if (const auto locked = findChild(enter, "禁止进入")) locked->setVisible(!isEnable);
    if (const auto open = findChild(enter, "进入")) open->setVisible(isEnable);
}

void UIRoleInfo3::enterHandle(const Event&) {
    // The card of a shut area still takes taps, so the condition found by checkArea() is checked
    // here.
    if (currInObj_.isAbsent() || !isEnterEnable_) return;
    if (ShowMapLogic::instance) ShowMapLogic::instance->isIn = true;
    // Replaces the saved "mapDie" with an empty record before the scene key is handed to parse().
    SaveLogic::getInstance()->saveObject("mapDie", Value::record());
    const std::string key = currInObj_["id"].str().substr(kAreaPrefix.size());
    ShowCurrScriptLogic::getInstance()->parse(key);
}

void UIRoleInfo3::backHandle(const Event&) {
    // The back button stays touchable while it fades out under a card, so its click has to be
    // refused here.
    if (isIn_) return;
    ShowCurrScriptLogic::getInstance()->parse(std::string(kTown));
}

void UIRoleInfo3::backTouchHandle(const TouchEvent& event) {
    // Even where a screen has let the buttons' touches through, a tap on the fading button is not the map's.
    if (isIn_) event.stopPropagation();
}

}  // namespace quorin
