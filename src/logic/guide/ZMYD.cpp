/*
 * Guides the player through two screens in turn: recruiting a partner, then deploying that partner
 * from the bag. Each screen hands its layout to a callback, which stores it in zui, and runStep()
 * points at the control for the current index inside that layout. hit() carries out the tap,
 * raises index and asks for the next step through requestStep(). gid is chosen on the way into the
 * first screen and links the two, since the bag is searched for the same partner. Timers bridge
 * the gaps between screens, and dispose() clears those whose ids are kept.
 */
#include "logic/guide/ZMYD.h"

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/Drops.h"
#include "tooles/util/State.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr Key kRecruitKey = "招募伙伴";
constexpr Key kBagKey = "showBag";
/// The partner of the tutorial's story, by its model placeholder.
constexpr std::string_view kPartnerModel = "{狂暴者}";
constexpr Key kThreshold = "星级1";
constexpr std::string_view kHeadList = "HeadSelect";
constexpr std::string_view kCloseButton = "close_btn_弹动";

constexpr std::string_view kHeadText = "点击准备招募的伙伴头像";
constexpr std::string_view kRecruitText =
    "点击这里招募，即可完成伙伴的招募，注意，招募的伙伴需要魂石数量至少“{}”个才可以招募。";
constexpr std::string_view kBagHeadText = "打开背包，然后点击准备带上阵的伙伴头像";
constexpr std::string_view kDeployText = "然后点击这里，就可以将这个伙伴召唤出来啦！";
constexpr std::string_view kBagCloseText = "点击这里关闭背包";

// Wall clock.
constexpr double kSettleMs = 500;
constexpr double kStepMs = 100;
constexpr double kBagPauseMs = 2000;

// The steps.
constexpr int kHead = 0;
// hit() moves on with ++index, so the step numbers must stay consecutive and in the order of the
// guide.
constexpr int kRecruit = 1;
constexpr int kPause = 2;
constexpr int kBagHead = 3;
constexpr int kDeploy = 4;
constexpr int kBagClose = 5;
constexpr int kEnd = 6;

// Follows child names downwards from a container. A missing name, or a link that is not a Sprite,
// turns the rest of the walk null, so callers test only the final result.
Ref<DisplayObject> childPath(const Ref<Sprite>& from, std::initializer_list<std::string_view> path) {
    Ref<DisplayObject> at = from;
    for (const std::string_view name : path) {
        const Ref<Sprite> container = at.as<Sprite>();
        at = container ? container->getChildByName(name) : nullptr;
    }
    return at;
}

}  // namespace

Ref<ZMYD> ZMYD::instance;

Ref<ZMYD> ZMYD::getInstance() {
    if (!instance) instance = make<ZMYD>();
    return instance;
}

void ZMYD::construct() {
    isGuardOnStage_ = true;
    dropsListeners_ = true;
}

void ZMYD::chooseGid() {
    const std::string model = Util::formatModel(kPartnerModel);
    const MaybeText id = RoleInfo::getInstance()->getGidFromModel(model);
    // An empty gid means that no partner was found for the model; recruitHead() then goes straight
    // to the soul list.
    gid = id ? std::string(*id) : std::string();
}

// Returns a null value only for a guide already disposed. If no screen opens, the guide gives up
// but still returns itself.
Value ZMYD::show() {
    if (isDispose) return nullptr;
    chooseGid();
    ed = Util::callPlugin(kRecruitKey, bind(&ZMYD::screenReady));
    recruit_ = ed.as<EventDispatcher>();
    if (!recruit_) {
        giveUp("ZMYD: \"招募伙伴\" opened no screen");
        return Value(this);
    }
    // The guide closes that screen itself later; a close before its layout came is a screen with nobody to
    // recruit, which never reports ready.
    recruit_->addEventListener(Util::EVENT_CLOSE, bind(&ZMYD::recruitClosed));
    waitFor("ZMYD: the recruitment screen");
    return Value(this);
}

void ZMYD::recruitClosed() {
    if (!zui && index == kHead) giveUp("ZMYD: the recruitment screen closed before it was laid out");
}

void ZMYD::screenReady(const Value& layout) {
    if (isDispose) return;
    stopWaiting();
    // From here on recruitClosed() ignores a close, as it acts only while zui is null.
    zui = layout.as<Sprite>();
    // This timer's id is not kept, so dispose() cannot clear it; the isDispose check in
    // requestStep() makes a late call harmless.
    Timer::setTimeout(bind(&ZMYD::requestStep), kSettleMs);
    layGuard();
    loadLibrary();
}

void ZMYD::libraryArrived() {
    requestStep();
}

void ZMYD::requestStep() {
    if (isDispose) return;
    // A new request replaces the pending one, so requests close together lead to a single run. If
    // one comes at 500 ms and the next at 550 ms, the step runs once, at 650 ms.
    Timer::clear(delayID);
    delayID = Timer::setTimeout(bind(&ZMYD::runStep), kStepMs);
}

void ZMYD::runStep() {
    delayID = 0;
    // The layout and the library arrive independently, and each asks for a step; a run that comes
    // before both are there does nothing. A bubble still standing also stops the run, so the same
    // step is not shown twice.
    if (isDispose || !zui || libObj.isAbsent() || tipZM) return;
    switch (index) {
        case kHead: return headStep();
        case kRecruit: return recruitStep();
        case kPause:
            // The check keeps a repeated run of this step from opening the bag twice.
            if (bagTimer_ == 0) bagTimer_ = Timer::setTimeout(bind(&ZMYD::openBag), kBagPauseMs);
            return;
        case kBagHead:
            // bagSettled() has put the partner's head in the bag into findHead before this step is
            // reached.
            clickD = findHead;
            if (!clickD) return;
            return showBubble(kLeftBubble, Value(kBagHeadText), centreOf(clickD));
        case kDeploy: return pointAt({"属性", "按钮_btn_弹动"}, kLeftBubble, kDeployText, false);
        case kBagClose: return pointAt({kCloseButton}, kRightBubble, kBagCloseText, true);
        case kEnd: return dispose();
        default: return;
    }
}

void ZMYD::headStep() {
    Ref<HeadItem> cell;
    guardQuietly([&] {
        const auto heads = childPath(zui, {"头像选择", kHeadList}).as<HeadSelect>();
        if (heads) cell = recruitHead(heads);
    });
    if (!cell) {
        // Nobody to point at: the screen goes, and the bag comes all the same.
        Log::debug("ZMYD: no partner to recruit on the recruitment screen");
        // Skips the recruit step as well. The runStep() below then starts the pause that leads to
        // the bag.
        index = kPause;
        if (!callMember(ed, "close")) {
            if (const auto close = childPath(zui, {kCloseButton})) close->dispatchEventWith("EVENT_CLICK");
        }
        return runStep();
    }
    // A head that is already selected needs no tap, so the recruit button is next.
    if (cell->isSelect()) {
        index = kRecruit;
        return runStep();
    }
    findHead = cell;
    clickD = cell;
    showBubble(kLeftBubble, Value(kHeadText), centreOf(cell));
}

Ref<HeadItem> ZMYD::recruitHead(const Ref<HeadSelect>& heads) {
    if (!gid.empty()) {
        if (auto cell = heads->getItemByID(gid)) return cell;
    }
    // Else the last partner of the soul list that waits and holds enough stones.
    const auto role = RoleInfo::getInstance();
    // gid is overwritten with each candidate tried and keeps the last one even if no head is found
    // for it. Without a candidate it stays as chooseGid() left it, and the bag is searched for
    // that partner.
    const Value souls = role->soulObj.opt("soulArr");
    const double threshold = Util::staticObj.opt(kThreshold).toNumber();
    for (int i = souls.size() - 1; i >= 0; --i) {
        const Value soul = souls[i];
        // With a threshold of 10, a soul with 10 stones qualifies and one with 9 is passed over.
        // The negated comparison also passes over a soul if either number is NaN.
        if (soul.opt("isShow").truthy() || !(soul.opt("num").toNumber() >= threshold)) continue;
        gid = soul["id"].toText();
        if (auto cell = heads->getItemByID(gid)) return cell;
    }
    return nullptr;
}

void ZMYD::recruitStep() {
    const std::string text =
        fmt::format(fmt::runtime(kRecruitText), Util::staticObj.opt(kThreshold).toText());
    pointAt({"内容", "info", "招募_btn_弹动"}, kRightBubble, text, false);
}

void ZMYD::pointAt(std::initializer_list<std::string_view> path, std::string_view symbol,
                   std::string_view text, bool isCentre) {
    clickD = childPath(zui, path);
    if (!clickD) return giveUp(fmt::format("ZMYD: step {} finds nothing to point at", index));
    showBubble(symbol, Value(text), isCentre ? centreOf(clickD) : topLeftOf(clickD));
}

void ZMYD::hit() {
    // A head is chosen through its own select(); other targets get tapTarget(). findHead is
    // emptied here, so the steps that follow take the other branch, and the local reference keeps
    // the head for the call after forgetStep().
    if (findHead && clickD == findHead) {
        const Ref<HeadItem> head = std::exchange(findHead, nullptr);
        forgetStep();
        head->select();
    } else {
        tapTarget();
    }
    ++index;
    requestStep();
}

void ZMYD::openBag() {
    bagTimer_ = 0;
    if (isDispose) return;
    stopListening();
    // The old layout is dropped so that no step can run against the recruitment screen while the
    // bag loads.
    zui = nullptr;
    ed = Util::callPlugin(kBagKey, bind(&ZMYD::bagReady));
    if (!ed.as<EventDispatcher>()) return giveUp("ZMYD: \"showBag\" opened no screen");
    waitFor("ZMYD: the bag");
}

void ZMYD::bagReady(const Value& layout) {
    if (isDispose) return;
    stopWaiting();
    // If the bag reports ready more than once, only the last layout is used.
    Timer::clear(settleTimer_);
    settleTimer_ = Timer::setTimeout(bind(&ZMYD::bagSettled), kSettleMs, layout);
}

void ZMYD::bagSettled(const Value& layout) {
    settleTimer_ = 0;
    if (isDispose) return;
    zui = layout.as<Sprite>();
    // The bag was opened after the guard was laid, so the guard has to go above it.
    raiseGuard();
    index = kBagHead;
    Ref<HeadItem> cell;
    guardQuietly([&] { cell = bagHead(); });
    if (!cell) {
        Log::debug("ZMYD: the partner is not in the bag");
        if (!callMember(ed, "closeFun") && zui) {
            if (const auto close = childPath(zui, {kCloseButton})) close->dispatchEventWith("EVENT_CLICK");
        }
        return dispose();
    }
    // Called before the step is requested, so the bubble is placed by the head's position after
    // this call.
    cell->checkScrollY();
    findHead = cell;
    requestStep();
}

Ref<HeadItem> ZMYD::bagHead() const {
    const auto heads = zui ? zui->getChildByName(kHeadList).as<HeadSelect>() : nullptr;
    if (!heads || gid.empty()) return nullptr;
    // Every column from the last, and in each every head from the last.
    for (int c = heads->numChildren() - 1; c >= 0; --c) {
        const auto column = heads->getChildAt(c).as<Sprite>();
        if (!column) continue;
        for (int h = column->numChildren() - 1; h >= 0; --h) {
            const auto head = column->getChildAt(h).as<HeadItem>();
            // If several heads carry the same id, the one met first from the end wins.
            if (head && head->sid == gid) return head;
        }
    }
    return nullptr;
}

void ZMYD::stopListening() {
    if (const auto screen = std::exchange(recruit_, nullptr))
        screen->removeEventListener(Util::EVENT_CLOSE, bind(&ZMYD::recruitClosed));
}

void ZMYD::dispose() {
    if (isDispose) return;
    // Each id is set to 0 as its timer is cleared, the value that the code uses for "no timer
    // pending".
    Timer::clear(std::exchange(delayID, 0));
    Timer::clear(std::exchange(bagTimer_, 0));
    Timer::clear(std::exchange(settleTimer_, 0));
    stopListening();
    findHead = nullptr;
    ed = Value();
    zui = nullptr;
    libObj = Value();
    GuideOverlay::dispose();
    // Comes last because it may release the final reference to this guide. The comparison leaves a
    // different instance alone, and afterwards getInstance() makes a new guide.
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
