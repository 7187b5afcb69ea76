/*
 * Leads the player through the skill book tap by tap, with index as the current step and clickD as
 * the control to tap. step() finds that control and lays a bubble on it; hit() carries out the
 * tap, moves index on and has step() run again, until the tap on the close button ends the guide.
 * Opening the book breaks this chain: the guide then waits for the book's events, and
 * bookInitFin() takes it up again. A control that step() searches for and cannot find leads to
 * giveUp().
 */
#include "logic/guide/SkillBookYD.h"

#include "game/ui/ZUI.h"
#include "logic/guide/GetSkillBookLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/DisplayObject.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/book/SkillBook.h"

namespace quorin {
namespace {

/// The skill that the tutorial's story has just taught, and the one it has equipped from the start.
constexpr std::string_view kNewSkill = "空旋连斩";
constexpr std::string_view kOldSkill = "旋风攻击";
constexpr std::string_view kActiveTab = "主动技能";
constexpr std::string_view kEquipButton = "装备_btn_弹动";
constexpr std::string_view kCloseButton = "close_btn_弹动";

constexpr std::string_view kOpenText = "点击这里,打开技能书";
constexpr std::string_view kPickText = "点击要装备的新技能，比如这个技能";
constexpr std::string_view kEquipText = "点击这里装备技能";
constexpr std::string_view kSwapText = "点击要换下的当前技能，比如这个旋风攻击技能";
constexpr std::string_view kCloseText = "技能替换完毕，点击这里关闭";

// The steps.
constexpr int kOpen = 0;
constexpr int kPick = 1;
constexpr int kEquip = 2;
constexpr int kSwap = 3;
constexpr int kClose = 4;

}  // namespace

void SkillBookYD::construct(const Ref<GetSkillBookLogic>& grant) {
    gsbl = grant;
    sendsClose_ = false;
    // Laid at the first step.
    makeGuard();
    loadLibrary();
    Util::addTurnStageDispose(Value(this));
    // Paired with holdFight(false) in dispose().
    holdFight(true);
}

// start() and the library may come in either order, and the second of them runs the first step:
// here if the library is already present, otherwise in libraryArrived(), which checks isStart.
void SkillBookYD::start() {
    if (isDispose) return;
    isStart = true;
    if (libObj.isPresent()) step();
}

void SkillBookYD::libraryArrived() {
    if (isStart) step();
}

void SkillBookYD::point(std::string_view symbol, std::string_view text, Point anchor) {
    showBubble(symbol, Value(text), anchor);
    layGuard();
}

// Also null while there is no book or the book has no ui, so callers handle "not there yet" and
// "not found" alike.
Ref<DisplayObject> SkillBookYD::findInBook(std::string_view name) const {
    return book_ && book_->ui ? Util::findDisplayByName(book_->ui, name) : nullptr;
}

void SkillBookYD::step() {
    if (isDispose || !isStart || libObj.isAbsent()) return;
    switch (index) {
        case kOpen:
            clickD = gsbl ? gsbl->ico : nullptr;
            if (!clickD) return giveUp("SkillBookYD: the HUD's skill-book button is gone");
            return point(kRightBubble, kOpenText, centreOf(clickD));
        case kPick:
            clickD = findInBook(kNewSkill);
            if (!clickD) return giveUp("SkillBookYD: the skill book shows no \"空旋连斩\"");
            return point(kLeftBubble, kPickText, centreOf(clickD));
        // clickD is already the equip button: pickSkill() found it and saw that it is visible
        // before it set this step.
        case kEquip: return point(kRightBubble, kEquipText, topLeftOf(clickD));
        case kSwap:
            clickD = book_ && book_->kbe ? Util::findDisplayByName(book_->kbe, kOldSkill) : nullptr;
            if (!clickD) return giveUp("SkillBookYD: no equipped \"旋风攻击\" to swap");
            return point(kRightBubble, kSwapText, centreOf(clickD));
        case kClose:
            clickD = findInBook(kCloseButton);
            if (!clickD) return giveUp("SkillBookYD: the skill book has no close button");
            return point(kRightBubble, kCloseText, topLeftOf(clickD));
        default: return;
    }
}

void SkillBookYD::hit() {
    switch (index) {
        case kOpen: return openBook();
        case kPick: return pickSkill();
        case kEquip:
            // The book opens its slot popup.
            tapTarget();
            index = kSwap;
            return step();
        case kSwap: return closingStep();
        case kClose: tapTarget(); return dispose();
        default: return;
    }
}

void SkillBookYD::openBook() {
    forgetStep();
    // Step 1 waits for the book to be in.
    index = kPick;
    book_ = SkillBook::getInstance();
    // Both listeners are in place before show(), so an event sent from inside show() is not
    // missed.
    book_->addEventListener(Util::EVENT_INIT, bind(&SkillBookYD::bookInit));
    book_->addEventListener(Util::EVENT_INIT_FIN, bind(&SkillBookYD::bookInitFin));
    waitFor("SkillBookYD: the skill book");
    book_->show();
}

void SkillBookYD::bookInit() {
    // The book's layout lies above the guard now.
    raiseGuard();
}

void SkillBookYD::bookInitFin() {
    stopWaiting();
    // The tab is chosen before step() searches the book for the new skill.
    if (book_) book_->select(kActiveTab);
    // With the listeners gone, a later event from the book cannot run a step again in the middle
    // of the guide.
    stopListening();
    step();
}

void SkillBookYD::pickSkill() {
    // Taken before forgetStep(), because clickD is given a new target further down.
    const Ref<SkillBookIco> icon = clickD.as<SkillBookIco>();
    forgetStep();
    guardQuietly([&] {
        if (icon) icon->select();
    });
    clickD = findInBook(kEquipButton);
    // Hidden for a skill that is not learnt or is equipped already: nothing to equip.
    if (!clickD || !clickD->visible()) return closingStep();
    index = kEquip;
    step();
}

void SkillBookYD::closingStep() {
    // Two ways lead here. From the swap step clickD is the equipped skill to replace. From
    // pickSkill() it is null or the hidden equip button, so slot need not hold an icon, and index
    // goes from 1 straight to 4, past the equip and swap steps.
    const Ref<SkillBookIco> slot = clickD.as<SkillBookIco>();
    guardQuietly([&] {
        if (book_ && book_->kbe) book_->kbe->touchDown(slot);
    });
    forgetStep();
    index = kClose;
    step();
}

void SkillBookYD::stopListening() {
    if (!book_) return;
    book_->removeEventListener(Util::EVENT_INIT, bind(&SkillBookYD::bookInit));
    book_->removeEventListener(Util::EVENT_INIT_FIN, bind(&SkillBookYD::bookInitFin));
}

void SkillBookYD::dispose() {
    if (isDispose) return;
    // Needs book_ to remove the listeners, so it comes before book_ is emptied.
    stopListening();
    book_ = nullptr;
    GuideOverlay::dispose();
    holdFight(false);
    // gsbl is emptied before the grant's dispose() runs, so a call that comes back to this guide
    // finds no grant to end a second time.
    if (const auto grant = std::exchange(gsbl, nullptr)) grant->dispose();
}

}  // namespace quorin
