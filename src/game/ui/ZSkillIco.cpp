/*
 * Puts a skill's icon on the root, runs its cool-down sweep and starts the skill on a touch. The
 * construct method enters the icon in the shared skillUICatch list, then either starts the sweep,
 * which leads to sweepEnd, or plays the ready effect at once. A touch empties the whole list
 * through clearSkillUICatch before the fighter gets the skill. The icons sit on the root, so they
 * stay until they are disposed.
 */
#include "game/ui/ZSkillIco.h"

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/Children.h"
#include "game/ui/SkillIcoLogic.h"
#include "movie/display/ZQuadSection.h"
#include "platform/display/Sprite.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

constexpr std::string_view kIconChild = "ico_btn_弹动_mc";
constexpr std::string_view kEffectLib = "effect";
constexpr std::string_view kReadyClip = "技能出现";

}  // namespace

void ZSkillIco::clearSkillUICatch() {
    // The list is emptied first because each dispose erases its icon from it, which would break a
    // loop over the list itself. The local copy also keeps the icons alive meanwhile.
    const auto icons = std::exchange(skillUICatch, {});
    for (const auto& icon : icons) icon->dispose();
}

void ZSkillIco::construct(const Value& record, const Ref<ZGameSprite>& fighter) {
    const Value ico = record.opt("ico");
    ZUI::construct(ico.opt("libObj"), ico.opt("mcName").str());
    bp_ = fighter;
    // Entered before the child is looked up, so an icon that fails below is still disposed by
    // clearSkillUICatch, though it never reaches the root.
    skillUICatch.emplace_back(this);
    setTouchable(true);
    obj = record;
    name = "";
    const std::string id = record.opt("id").str();
    if (ZGameSprite::isDebugArea) Log::debug("显示技能图标:" + id, Log::TIP);

    zm_ = findChild(this, kIconChild);
    if (!zm_) {
        Log::debug(fmt::format("显示技能图标:{}中没有找到“{}”", id, kIconChild), Log::ERROR);
        setTouchable(false);
        return;
    }
    // A touch anywhere on the icon starts the skill. Its push button keeps its presses from the listeners
    // above it, so the button's parts hear those.
    addEventListener(TouchEvent::TOUCH, bind(&ZSkillIco::touchHandle));
    if (const auto parts = zm_.as<Sprite>(); parts && parts->numChildren() > 0) {
        for (int i = 0; i < parts->numChildren(); ++i)
            parts->getChildAt(i)->addEventListener(TouchEvent::TOUCH, bind(&ZSkillIco::touchHandle));
    } else {
        zm_->addEventListener(TouchEvent::TOUCH, bind(&ZSkillIco::touchHandle));
    }

    const double length = record.opt("cd").toNumber();
    const Value start = record.opt("startTime");
    // NaN without a start time. The comparison below is then false, and the skill counts as ready.
    const double elapsed = start.isNumber() ? ZSetTimeout::localNow() - start.toNumber() : kNaN;
    const auto holder = zm_.as<Sprite>();
    if (length > 0 && elapsed < length) {
        if (holder && holder->numChildren() > 0) sweep_ = makeSweep(holder->getChildAt(0));
        // Index 1 puts the sweep right above the first child and below the rest.
        if (sweep_) holder->addChildAt(sweep_, 1);
        setTouchable(false);
        const Ref<ZSkillIco> self(this);
        // The share of the cool-down still to run. With a length of 8000 and 2000 elapsed it
        // starts at 0.75 and reaches 0 in 6 s.
        const double from = 1 - elapsed / length;
        if (sweep_) sweep_->setRatio(from);
        // The callback's reference keeps the icon alive while the tween runs; dispose cancels the
        // tween. Without a sweep the tween still runs, since its end is what makes the icon
        // touchable.
        sweepTween_ = Tween::number(from, 0, (length - elapsed) / 1000,
                                    [self](double ratio) {
                                        if (self->sweep_) self->sweep_->setRatio(ratio);
                                    },
                                    {.onComplete = bind(&ZSkillIco::sweepEnd)});
    } else {
        playReadyEffect();
    }
    Util::root()->addChild(this);
}

void ZSkillIco::sweepEnd() {
    // Cleared first, so isCooling is false from here on, even for an icon that is already
    // disposed.
    sweepTween_ = nullptr;
    if (isDisposed()) return;
    if (sweep_) Util::disposeDisplay(std::exchange(sweep_, nullptr));
    setTouchable(true);
    playReadyEffect();
}

// Decoration only: without the library or the clip the icon simply goes without it.
void ZSkillIco::playReadyEffect() {
    const Value lib = ZAssetManager::getInstance()->getLibObj(kEffectLib);
    if (lib.isAbsent() || Util::getMcObject(lib, kReadyClip).isAbsent()) return;
    const auto effect = make<ZClip>(lib, kReadyClip);
    effect->setBlendMode(BlendMode::ADD);
    effect->completeDispose = true;
    // Fits the effect over the button. A button box 100 wide at 10 and an effect 50 wide from -25
    // give scale 2 and x = 10 + 50 = 60, so the effect's left edge lands on 10.
    const Rect box = zm_->getBounds(this);
    const Rect own = effect->getBounds(effect);
    if (own.width > 0 && own.height > 0) {
        effect->setScaleX(box.width / own.width);
        effect->setScaleY(box.height / own.height);
    }
    effect->setX(box.x - own.x * effect->scaleX());
    effect->setY(box.y - own.y * effect->scaleY());
    effect->setTouchable(false);
    addChild(effect);
    effect->play();
}

void ZSkillIco::touchHandle(const TouchEvent& event) {
    // One touch may arrive both through a part and through the icon; the first call disposes the
    // icon, so the second stops here.
    if (isDisposed() || !event.getTouch(Ref<DisplayObject>(this), TouchPhase::began)) return;
    // Record and fighter are taken out before the clearing, which disposes this icon and resets
    // bp_. The skill starts last, so icons that it may put up are not cleared with the old ones.
    const Value record = obj;
    const auto fighter = bp_.as<BasicPerson>();
    clearSkillUICatch();
    if (fighter && !fighter->isDisposed()) fighter->exeSo(record);
}

void ZSkillIco::dispose() {
    removeFromParent();
    Tween::cancel(sweepTween_);
    // Drops the list's own reference; after clearSkillUICatch there is nothing left to erase.
    std::erase(skillUICatch, Ref<ZSkillIco>(this));
    bp_ = nullptr;
    ZUI::dispose();
}

}  // namespace quorin
