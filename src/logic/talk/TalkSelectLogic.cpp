/*
 * Shows one list of options at a time and reports the choice to the caller's handler. A list goes
 * from show through open to showSelectArr, at once for an inline list or through loadRet when it
 * comes from a file. The answer comes back in selectRet, and after the mask has faded dispose
 * calls the handler. Lists requested while that handler runs wait in catchV_, and dispose opens
 * them one by one before it releases the object. Thus selectID_ marks a list in progress, while
 * isShowing_ spans the whole chain.
 */
#include "logic/talk/TalkSelectLogic.h"

#include "game/role/RoleInfo.h"
#include "logic/rules/Conditions.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/TalkSelectUI.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Display.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = TalkSelectLogic;

const auto kClass = defineClass<C>("logic.TalkSelectLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .staticProperty("isShow", [] { return C::isShow(); })
                        .method("show", &C::show, {{}, {}, {}, {}, 1, 0})
                        .method("close", &C::close, {false})
                        .field("isCloseing", &C::isCloseing);

constexpr double kMaskAlpha = 0.6;
constexpr double kMaskSeconds = 0.5;
// Type 1 fades a full-stage quad in to kMaskAlpha, and -1 adds the same quad but leaves its alpha
// at 0. Other values show no mask.
constexpr int kMaskDimmed = 1;
constexpr int kMaskInvisible = -1;

/// "a_1,b_2" is a list in itself; a comma in first place does not make one.
bool isInline(std::string_view id) {
    // Without such a comma the id names a file: "a_1" alone loads a_1_select.jobj.
    return id.size() > 1 && id.find(',', 1) != std::string_view::npos;
}

// "yes_5,no" gives one row with name "yes" and toId "5", and one with name "no" and no toId.
Value parseInline(std::string_view id) {
    const Value rows = Value::list();
    for (const std::string& item : text::split(id, ",")) {
        const auto parts = text::split(item, "_");
        const Value row = Value::record({{"name", parts[0]}});
        if (parts.size() > 1) row.set("toId", parts[1]);
        rows.push(row);
    }
    return rows;
}

// An empty job or "0" suits everyone. Otherwise one match among the parts split at "|" is enough.
bool suitsJob(const Value& row) {
    const std::string jobs = row.opt("job").str();
    if (jobs.empty() || jobs == "0") return true;
    const std::string mine = std::to_string(RoleInfo::getInstance()->job());
    for (const std::string& job : text::split(jobs, "|"))
        if (Util::getNameByJobID(job) == mine) return true;
    return false;
}

// The two conditions work in opposite ways: a row goes when its hcon holds, and stays only while
// its con holds. An empty hcon hides nothing.
bool isAllowed(const Value& row) {
    const Value hcon = row.opt("hcon");
    const bool isHidden = hcon.isPresent() && !hcon.str().empty() && GameUtil::checkCon(hcon, {}, false);
    return !isHidden && GameUtil::checkCon(row.opt("con"), {}, true);
}

}  // namespace

Ref<TalkSelectLogic> TalkSelectLogic::instance;

Ref<TalkSelectLogic> TalkSelectLogic::getInstance() {
    return Util::managedInstance(instance);
}

void TalkSelectLogic::construct() {}

bool TalkSelectLogic::isShow() {
    // False while the list's file is still loading, because the view does not exist until
    // showSelectArr.
    return instance && instance->tsu_ && instance->tsu_->isShow;
}

void TalkSelectLogic::show(const Value& selectID, const MaybeText& content, const Function& selectRet,
                           const Value& argas, int maskType, int selectPositionType) {
    // A request made while another list is in progress is dropped, and its handler is never
    // called. Dispose resets selectID_ before it runs a handler, so a request from inside the
    // handler gets past this check and is queued.
    if (isDisposed() || selectID_) return;
    const Call call{selectID, content, selectRet, argas, maskType, selectPositionType};
    // The previous list's handler is still running: this list follows it.
    if (isShowing_) return catchV_.push_back(call);
    open(call);
}

void TalkSelectLogic::open(const Call& call) {
    // A queued list opens with isShowing_ still true, so the object is registered once for the
    // whole chain.
    if (!isShowing_) Util::addTurnStageDispose(Value(this));
    isShowing_ = true;
    isCloseing = false;
    selectID_ = call.selectID.toText();
    selectRetFun_ = call.selectRet;
    argas_ = call.argas;
    showContent_ = call.content;
    maskType_ = call.maskType;
    selectPositionType_ = call.positionType;
    selectObj_ = Value();

    if (maskType_ == kMaskDimmed || maskType_ == kMaskInvisible) {
        if (!maskQ_) maskQ_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        maskQ_->setAlpha(0);
        Util::root()->addChild(maskQ_);
        Tween::cancel(maskTween_);
        if (maskType_ == kMaskDimmed) maskTween_ = Tween::to(maskQ_, kMaskSeconds, {{"alpha", kMaskAlpha}});
    } else if (maskQ_) {
        Util::disposeDisplay(std::exchange(maskQ_, nullptr));
    }
    if (const auto catcher = TouchMask::instance) catcher->dispose();

    if (isInline(*selectID_)) return showSelectArr(parseInline(*selectID_));
    // Set before the load is requested, because loadRet takes an empty pendingFile_ as a sign that
    // the list was closed.
    pendingFile_ = *selectID_ + "_select.jobj";
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(pendingFile_, Util::vmDir + "/select", bind(&TalkSelectLogic::loadRet));
    assets->loadStart();
}

void TalkSelectLogic::loadRet(const Value& libObj) {
    // A list closed while its file was on the way has already had its answer.
    if (isDisposed() || pendingFile_.empty()) return;
    pendingFile_.clear();
    Value rows;
    if (libObj.isPresent()) {
        rows = libObj;
        guardQuietly([&] { ZAssetManager::getInstance()->disposeLib(libObj); });
    }
    showSelectArr(rows);
}

void TalkSelectLogic::showSelectArr(const Value& rows) {
    // A missing or empty list is answered as no choice, and so is one whose rows are all filtered
    // out below. The caller gets null instead of waiting for a view that never opens.
    if (!rows.isList() || rows.size() == 0) return selectRet({});
    // The view gets rows of its own, so changes to them do not reach the loaded data.
    const Value copy = Util::clone(rows);
    const Value kept = Value::list();
    for (const Value& row : copy.items())
        if (row.isRecord() && suitsJob(row) && isAllowed(row)) kept.push(row);
    if (kept.size() == 0) return selectRet({});
    tsu_ = make<TalkSelectUI>();
    tsu_->show(kept, showContent_, bind(&TalkSelectLogic::selectRet), {}, selectPositionType_);
}

// Takes a record as the chosen row and anything else as no choice. The result is held in
// selectObj_ until dispose hands it over, which for a dimmed mask is after the fade of half a
// second.
void TalkSelectLogic::selectRet(const Value& o) {
    if (isDisposed()) return;
    if (o.isRecord())
        Util::saveSDK("选项选择", Value::record({{"id", o.opt("id")}, {"name", o.opt("name")}}));
    selectObj_ = o;
    // The member is emptied first, so a call that comes back during the close finds no view to
    // close again.
    if (const auto view = std::exchange(tsu_, nullptr)) view->close(true);
    if (!maskQ_ || maskType_ == kMaskInvisible) return dispose();
    isCloseing = true;
    Tween::cancel(maskTween_);
    maskTween_ =
        Tween::to(maskQ_, kMaskSeconds, {{"alpha", 0}}, {.onComplete = bind(&TalkSelectLogic::maskFadeFin)});
}

void TalkSelectLogic::maskFadeFin() {
    dispose();
}

// Lists waiting in catchV_ still open afterwards unless isClearCatch is true. During the fade-out
// there is neither a file nor a view, and the running tween finishes the list.
void TalkSelectLogic::close(bool isClearCatch) {
    if (isDisposed()) return;
    isCloseing = true;
    if (isClearCatch) catchV_.clear();
    if (!pendingFile_.empty()) {
        // The file has not come yet: the list will not open, and its caller hears so now.
        pendingFile_.clear();
        return dispose();
    }
    if (tsu_) tsu_->close();
}

// Ends one list, not necessarily the object: while catchV_ holds requests, the next one opens and
// the base dispose is put off.
void TalkSelectLogic::dispose() {
    if (isDisposed()) return;
    isCloseing = true;
    pendingFile_.clear();
    Tween::cancel(maskTween_);
    if (const auto mask = std::exchange(maskQ_, nullptr)) Util::disposeDisplay(mask);
    if (const auto view = std::exchange(tsu_, nullptr)) view->close(true);
    // From here to the end of the handler selectID_ is empty but isShowing_ is true, which is what
    // makes show queue a new list instead of opening it in the middle of this cleanup.
    selectID_.reset();
    // Handler, arguments and choice move to locals, so the members are already clear for the next
    // list when the handler runs.
    const Function handler = std::exchange(selectRetFun_, nullptr);
    const Value argas = std::exchange(argas_, Value());
    const Value chosen = std::exchange(selectObj_, Value());
    if (handler) {
        // The choice comes first, or null for none, then the caller's own arguments: argas [7]
        // gives handler(choice, 7).
        std::vector<Value> arguments{chosen.isRecord() ? chosen : Value(nullptr)};
        for (const Value& a : fromValue<std::vector<Value>>(argas)) arguments.push_back(a);
        // Guarded so that a failing handler does not keep the queue and the release below from
        // running.
        guardQuietly([&] { handler.apply(arguments); });
    }
    if (!catchV_.empty()) {
        // Copied and taken off the queue before it opens, since open can lead straight back into
        // dispose when the list has no rows to show.
        const Call next = catchV_.front();
        catchV_.erase(catchV_.begin());
        return open(next);
    }
    // Reached once the queue is empty, so that the instance stays registered until the last list
    // has been answered.
    isShowing_ = false;
    Util::removeTurnStageDispose(Value(this));
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
