/*
 * Shows the bosses of a fight as a row of bars near the bottom of the stage. show records a
 * fighter in entries_ and asks for the library; loadRet then places the stack above the world, and
 * layout makes the missing bars and slides each one to the place rowFor worked out. When a boss is
 * gone or joins the player's group, removeBoss drops its entry and lays out the rest anew. Each
 * bar follows its own fighter's events for health and the second gauge, and isGone_ and isDispose_
 * stop callbacks that arrive after the end.
 */
#include "game/ui/ZBossUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "bossUI";
constexpr uint32_t kHpTint = 0xD53444;
constexpr std::string_view kNoName = "????";
constexpr double kNameRetryMs = 100;
constexpr double kHpSeconds = 0.3;
constexpr double kSlideSeconds = 1;
/// The stack waits this far (times `powerScale`) below its place while hidden.
constexpr double kLowered = 150;
constexpr double kBottomMargin = 30;
constexpr double kFirstXShift = 150;
/// The room left between the row's end and the fight's buttons beside it.
constexpr double kButtonGap = 20;
/// A bar takes this share of the stage, split among the bosses; without a hero, the larger one.
constexpr double kShareWithHero = 0.5;
constexpr double kShareAlone = 0.9;

/// The colour of each rank sign.
constexpr std::pair<std::string_view, uint32_t> kRankColors[] = {
    {"虎", 0x2DDCDA}, {"鬼", 0xEE2EDE}, {"龙", 0xEEA92E}, {"神", 0xFF0000}};

const auto kClass = defineClass<ZBossUI, Sprite>("com.velkor.quorin.ui.component.ZBossUI")
                        .method("show", &ZBossUI::show, {Value()})
                        .method("hidden", &ZBossUI::hidden)
                        .method("flushbossui", &ZBossUI::flushbossui, {Value(), Value()});

// Cuts by code point, not by byte: a sign such as 龙 takes three bytes in UTF-8, and "龙王" gives
// "龙".
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    size_t end = 0;
    text::nextCodePoint(text, end);
    return text.substr(0, end);
}

}  // namespace

// One bar.

void BossUIDisplay::construct() {
    ZClip::construct(Value(std::string(kLibrary)), "bossUI", ClipOptions{.set_libScale = kNaN});
    // The measures are taken before anything is scaled. setWidth works from them and not from
    // current sizes, so repeated changes do not add up errors.
    natural_.bar = ZClip::width();
    bg_ = needChild(this, "bg");
    cont_ = needChild<Sprite>(this, "cont");
    hp_ = needChild(cont_, "hp");
    def_ = needChild(cont_, "def");
    l_ = needChild(this, "l");
    natural_.bg = bg_->width();
    natural_.cont = cont_->width();
    natural_.hp = hp_->width();
    natural_.def = def_->width();
    // The space between gauge and end piece, and how far that piece reaches right of its own x.
    // With cont at 10 and 200 wide and l at 215, the gap is 5.
    natural_.gapToL = l_->x() - (cont_->x() + cont_->width());
    natural_.lReach = l_->getBounds(Ref<DisplayObject>(this)).right() - l_->x();
    hp_->setColor(kHpTint);
    width_ = natural_.bar;
}

void BossUIDisplay::setWidth(double width) {
    // Stored even for a bar that is gone, since a slide may still be setting it.
    width_ = width;
    if (isGone_) return;
    try {
        const double r = width / natural_.bar;
        bg_->setWidth(natural_.bg * r);
        // Scales the container, so hp and def inside it keep their natural units. At half width,
        // with the gauge at 10, 200 wide and a gap of 5, the end piece goes to 100 + 10 + 5 = 115.
        cont_->setScaleX(r);
        l_->setX(natural_.cont * r + cont_->x() + natural_.gapToL);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("BossUIDisplay1:{}", error.what()), Log::ERROR);
    }
}

double BossUIDisplay::soundWidth() const {
    // The end piece keeps its size and its place beside the scaled gauge, while the background stretches.
    const double stretch = natural_.bg - natural_.cont;
    if (stretch <= 0) return natural_.bar;
    // The share at which the shrinking background just reaches the end piece's right edge. With a
    // background of 300 at 0, a gauge of 200 at 10, a gap of 5 and a reach of 25, it is 40 / 100 =
    // 0.4: the background is then 120 wide, and the end piece ends at 10 + 80 + 5 + 25 = 120.
    const double share = (cont_->x() + natural_.gapToL + natural_.lReach - bg_->x()) / stretch;
    return std::min(natural_.bar, share * natural_.bar);
}

void BossUIDisplay::setBp(const Ref<ZGameSprite>& fighter) {
    if (isGone_ || !fighter) return;
    // A fighter that is not on the stage yet is bound when it gets there.
    if (!fighter->stage()) {
        waiting_ = fighter;
        fighter->addEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&BossUIDisplay::addedHandle));
        return;
    }
    bindFighter(fighter);
}

void BossUIDisplay::addedHandle(const Event&) {
    // Emptied at once, so that one arrival binds once and dispose has no listener left to remove.
    const auto fighter = std::exchange(waiting_, nullptr);
    if (!fighter) return;
    fighter->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&BossUIDisplay::addedHandle));
    if (!isGone_) bindFighter(fighter);
}

void BossUIDisplay::bindFighter(const Ref<ZGameSprite>& fighter) {
    bp_ = fighter;
    nameCheck();
    fighter->addEventListener(ZGameSprite::EVENT_MODIFY_HP, bind(&BossUIDisplay::hpHandle));
    fighter->addEventListener(ZGameSprite::EVENT_MODIFY_BATI, bind(&BossUIDisplay::batiHandle));

    const std::string sign = firstCharacter(fighter->fightData().opt("sslv").str());
    if (const auto level = findChild<ZTextField>(this, "level_txt")) {
        level->setVisible(!sign.empty());
        level->setText(sign);
        for (const auto& [name, color] : kRankColors)
            if (name == sign) level->setColor(color);
    }
    if (const auto signs = findChild<Sprite>(this, "bossLevel")) {
        for (int i = 0; i < signs->numChildren(); ++i) {
            // The children are named after the signs, and the matching one shows.
            const auto each = signs->getChildAt(i);
            each->setVisible(!sign.empty() && each->name == sign);
        }
    }
    updateHp();
    if (fighter->btl) {
        updateBati();
    } else {
        def_->setWidth(0);
    }
}

void BossUIDisplay::nameCheck() {
    nameTimer_ = 0;
    if (isGone_ || !bp_) return;
    std::string name = bp_->name;
    // The fighter's own name comes first, then the one in its fight data. While both are empty the
    // bar shows kNoName and asks again after kNameRetryMs.
    if (name.empty()) name = bp_->fightData().opt("name").str();
    const bool isNamed = !name.empty();
    setChildText(this, "name_txt", isNamed ? name : std::string(kNoName));
    if (!isNamed) nameTimer_ = ZSetTimeout::setTimeout(bind(&BossUIDisplay::nameCheck), kNameRetryMs);
}

void BossUIDisplay::hpHandle(const Event&) {
    updateHp();
}

void BossUIDisplay::batiHandle(const Event&) {
    updateBati();
}

void BossUIDisplay::updateHp() {
    if (isGone_ || !bp_) return;
    const double ratio = bp_->maxHP > 0 ? std::clamp(bp_->hp / bp_->maxHP, 0.0, 1.0) : 0;
    const double target = natural_.hp * ratio;
    // Jumps to where the last tween was heading before the next one starts, so quick hits do not
    // pile up a lag. With a fill of 200, a drop to 80% aims at 160; a second hit to 50% sets 160
    // at once and runs on to 100.
    if (!std::isnan(lastTarget_)) hp_->setWidth(lastTarget_);
    lastTarget_ = target;
    // The old tween leaves the no-pause list while hpTween_ still refers to it.
    if (hpTween_) Util::removeNoPause(hpTween_);
    Tween::cancel(hpTween_);
    // The tween holds the fill alone and does not need the bar.
    const Ref<DisplayObject> fill = hp_;
    hpTween_ = Tween::number(fill->width(), target, kHpSeconds, [fill](double w) { fill->setWidth(w); },
                             {.transition = "easeOut"});
    // The fill moves on while the game is paused.
    Util::addNoPause(hpTween_);
}

void BossUIDisplay::updateBati() {
    if (isGone_ || !bp_) return;
    const double ratio = bp_->maxBatiNum > 0 ? std::clamp(bp_->batiNum / bp_->maxBatiNum, 0.0, 1.0) : 0;
    // NaN passes through the clamp, so it is turned into an empty gauge here.
    def_->setWidth(natural_.def * (std::isnan(ratio) ? 0 : ratio));
}

void BossUIDisplay::flush(double delay) {
    if (isGone_) return;
    // A delayed flush replaces the one that is pending, and the timer comes back with 0 to do the
    // work.
    if (delay != 0) {
        ZSetTimeout::clearTimeout(flushTimer_);
        flushTimer_ = ZSetTimeout::setTimeout(bind(&BossUIDisplay::flush), delay, 0);
        return;
    }
    flushTimer_ = 0;
    if (!bp_) return;
    updateHp();
    updateBati();
}

void BossUIDisplay::dispose() {
    if (isGone_) return;
    // Set first, so that a callback from the steps below finds the bar closed.
    isGone_ = true;
    if (bp_) {
        bp_->removeEventListener(ZGameSprite::EVENT_MODIFY_HP, bind(&BossUIDisplay::hpHandle));
        bp_->removeEventListener(ZGameSprite::EVENT_MODIFY_BATI, bind(&BossUIDisplay::batiHandle));
        bp_ = nullptr;
    }
    if (waiting_)
        std::exchange(waiting_, nullptr)
            ->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&BossUIDisplay::addedHandle));
    if (hpTween_) Util::removeNoPause(hpTween_);
    Tween::cancel(hpTween_);
    if (ZSetTimeout::instance) {
        ZSetTimeout::clearTimeout(std::exchange(flushTimer_, 0));
        ZSetTimeout::clearTimeout(std::exchange(nameTimer_, 0));
    }
    ZClip::dispose();
}

// The stack.

Ref<ZBossUI> ZBossUI::getInstance() {
    return Util::managedInstance(instance);
}

void ZBossUI::construct() {
    // Starts in the hidden state, see-through and lowered; loadRet slides it up from there.
    setAlpha(0);
    setY(kLowered * Util::powerScale);
    setTouchable(false);
    Util::addUITypeModifyListener(bind(&ZBossUI::uiTypeHandle));
    DebugUDP::addCommend("flushbossui", bind(&ZBossUI::flushbossui), "增加怪物");
}

std::vector<Ref<BossUIDisplay>> ZBossUI::bars() const {
    std::vector<Ref<BossUIDisplay>> found;
    for (const auto& entry : entries_)
        if (entry.bar) found.push_back(entry.bar);
    return found;
}

void ZBossUI::listenTo(const Ref<ZGameSprite>& fighter, bool on) {
    if (on) {
        fighter->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZBossUI::bossGoneHandle));
        fighter->addEventListener(ZGameSprite::EVENT_MODIFY_GROUP, bind(&ZBossUI::groupHandle));
    } else {
        fighter->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZBossUI::bossGoneHandle));
        fighter->removeEventListener(ZGameSprite::EVENT_MODIFY_GROUP, bind(&ZBossUI::groupHandle));
    }
}

void ZBossUI::show(const Value& bp) {
    if (isDispose_) return;
    if (const auto fighter = bp.as<ZGameSprite>()) {
        listenTo(fighter, true);
        const bool isKnown =
            std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.bp == fighter; });
        if (!isKnown) entries_.push_back({fighter, nullptr, nullptr});
    }
    // Without a UI type the boss is just recorded, and uiTypeHandle shows the stack once there is
    // one.
    if (!Util::currUIType()) return;
    isShow_ = true;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(std::string(kLibrary) + ".zmc", "ui", bind(&ZBossUI::loadRet));
    assets->loadStart();
}

void ZBossUI::loadRet(const Value& libObj) {
    if (Util::addHoldLib) guardQuietly([&] { Util::addHoldLib(libObj); });
    // hidden may have been called while the library loaded; the stack then stays down.
    if (libObj.isAbsent() || isDispose_ || !isShow_) return;
    layout();
    const auto root = Util::root();
    const auto world = ZWorld::instance;
    if (world && world->parent() == root) {
        // Taken out before the world's index is read, because removing a sibling below the world
        // would shift that index.
        if (parent() == root) removeFromParent();
        root->addChildAt(this, root->getChildIndex(world) + 1);
    } else {
        root->addChild(this);
    }
    Tween::cancel(tween_);
    tween_ =
        Tween::to(Value(this), kSlideSeconds, {{"alpha", 1.0}, {"y", 0.0}}, {.transition = "easeOutBack"});
}

void ZBossUI::layout() {
    dropGoneBosses();
    if (entries_.empty()) return;
    Row row = rowFor(entries_.size());
    // Goes from the newest boss to the oldest while x grows, so the newest stands leftmost.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (!entry->bar) {
            entry->bar = make<BossUIDisplay>();
            // The first bar supplies the measures that rowFor lacked, so the row is worked out
            // again before it is used.
            if (std::isnan(maxWidth_)) {
                maxWidth_ = entry->bar->naturalWidth() / 2;
                barHeight_ = entry->bar->height();
                soundWidth_ = entry->bar->soundWidth();
                row = rowFor(entries_.size());
            }
            entry->bar->setBp(entry->bp);
            // A new bar starts in its own column, transparent and at the lower edge of the stage,
            // so it rises straight up. A bar that exists slides from wherever it stands.
            entry->bar->setWidth(row.w);
            entry->bar->setX(row.x);
            entry->bar->setAlpha(0);
            entry->bar->setY(Util::stageH);
            addChild(entry->bar);
        } else {
            Tween::cancel(entry->tween);
        }
        slideIn(*entry, row);
        row.x += row.w + row.stepGap;
    }
}

void ZBossUI::dropGoneBosses() {
    // Runs backwards so that erasing does not skip an entry, and tests before it decrements, so
    // the unsigned index ends at 0.
    for (size_t i = entries_.size(); i-- > 0;) {
        if (!entries_[i].bp->isDisposed()) continue;
        listenTo(entries_[i].bp, false);
        if (entries_[i].bar) entries_[i].bar->dispose();
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

ZBossUI::Row ZBossUI::rowFor(size_t count) const {
    const double n = static_cast<double>(count);
    const auto hero = RoleInfo::getInstance()->user();
    const double share = hero && !hero->isDisposed() ? kShareWithHero : kShareAlone;
    Row row{.w = share * Util::stageW / n};
    // Until the first bar tells its size, the bars are only sized.
    if (std::isnan(maxWidth_)) return row;
    // On a stage of 1280 with a hero and two bosses, each bar may take 0.5 * 1280 / 2 = 320; a
    // maxWidth_ of 300 cuts that to 300.
    row.w = std::min(row.w, maxWidth_);
    spread(row, n);
    // The row, shifted left of the middle, would run under the fight's buttons that stand beside it at the
    // bottom right; its bars narrow until it ends short of them, spaced as before.
    const double bottom = Util::stageH - kBottomMargin * Util::powerScale;
    const auto hud = ZFightUI::instance;
    // Without a HUD the whole stage width counts as clear, less the gap.
    const double clear = (hud ? hud->buttonsLeftAcross(bottom - barHeight_, bottom) : Util::stageW) -
                         kButtonGap * Util::powerScale;
    const double end = row.x + n * row.w + (n - 1) * row.stepGap;
    // The row ends at half the stage less the shift, and half its bars' widths further.
    const double narrowed = 2 * (clear - Util::stageW / 2 + kFirstXShift * Util::powerScale) / n;
    // No narrower than a bar holds its own parts.
    if (end > clear && row.w > soundWidth_) {
        row.w = std::max(narrowed, soundWidth_);
        spread(row, n);
    }
    return row;
}

void ZBossUI::spread(Row& row, double n) {
    // The free width is split into n + 1 gaps, but bars stand half a gap apart. For two bars of
    // 300 on 1280 the gap is about 226.7, stepGap is 113, and x is 76.7 after a shift of 150.
    const double gap = (Util::stageW - row.w * n) / (n + 1);
    row.stepGap = toInt(gap) >> 1;
    row.x = gap - kFirstXShift * Util::powerScale;
}

void ZBossUI::slideIn(Entry& entry, const Row& row) {
    const auto bar = entry.bar;
    // onComplete reads health and the second gauge afresh once the bar has its final width.
    entry.tween = Tween::to(Value(bar), kSlideSeconds,
                            {{"width", row.w},
                             {"alpha", 1.0},
                             {"x", row.x},
                             {"y", Util::stageH - bar->height() - kBottomMargin * Util::powerScale}},
                            {.transition = "easeOut", .onComplete = [bar] { bar->flush(); }});
}

void ZBossUI::uiTypeHandle() {
    if (isDispose_) return;
    if (!Util::currUIType()) {
        hidden();
    } else if (!isShow_) {
        show();
    }
}

void ZBossUI::hidden() {
    // entries_ stay, so a later show brings the same bosses back.
    isShow_ = false;
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(this), kSlideSeconds, {{"alpha", 0.0}, {"y", kLowered * Util::powerScale}},
                       {.transition = "easeOut"});
}

void ZBossUI::bossGoneHandle(const Event& event) {
    removeBoss(event.target.as<ZGameSprite>());
}

void ZBossUI::groupHandle(const Event& event) {
    const auto fighter = event.target.as<ZGameSprite>();
    // A boss that changes to the player's side is no longer shown as one.
    if (fighter && fighter->group() == ZGameSprite::kPlayerGroup) removeBoss(fighter);
}

void ZBossUI::removeBoss(const Ref<ZGameSprite>& fighter) {
    if (isDispose_ || !fighter) return;
    const auto found =
        std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.bp == fighter; });
    if (found == entries_.end()) return;
    listenTo(fighter, false);
    // Copied, because erase makes the iterator invalid and the bar is still needed for its way
    // out.
    Entry entry = *found;
    entries_.erase(found);
    if (entry.bar) {
        Tween::cancel(entry.tween);
        const auto bar = entry.bar;
        // The bar sinks and fades by itself and is disposed at the end, while layout closes the
        // gap it left.
        Tween::to(Value(bar), kSlideSeconds, {{"alpha", 0.0}, {"y", Util::stageH}},
                  {.onComplete = [bar] { Util::disposeDisplay(bar); }});
    }
    layout();
}

void ZBossUI::flushbossui(const Value&, const Value&) {
    for (const auto& entry : entries_)
        if (entry.bar) entry.bar->flush(0);
}

void ZBossUI::dispose() {
    if (isDispose_) return;
    isDispose_ = true;
    Util::removeInstanceManage(this);
    Util::removeUITypeModifyListener(bind(&ZBossUI::uiTypeHandle));
    Tween::cancel(tween_);
    // A newer stack may have taken the place, and it must stay.
    if (instance == this) instance = nullptr;
    DebugUDP::removeCommend("flushbossui");
    removeFromParent();
    for (auto& entry : entries_) {
        if (entry.bar) Util::disposeDisplay(entry.bar);
        Tween::cancel(entry.tween);
        // Stops the fighters, which may outlive the stack, from calling into it.
        listenTo(entry.bp, false);
    }
    entries_.clear();
    Sprite::dispose();
}

}  // namespace quorin
