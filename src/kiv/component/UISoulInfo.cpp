/*
 * Binds a panel to one fighter and mirrors its health and super armour until the fighter is
 * disposed. construct measures the layout, binds the health bar and draws once; after that the
 * fighter's events drive the redraws through drawHealth and drawBati. The panel starts transparent
 * and appears when moveToX is called. When the fighter goes, the panel leaves its owner's row,
 * fades and disposes itself.
 */
#include "kiv/component/UISoulInfo.h"

#include <algorithm>
#include <cmath>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/component/HpLayers.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kMoveSeconds = 1;
constexpr double kRowY = 10;
constexpr double kLeaveY = -10;

}  // namespace

void UISoulInfo::construct(const Ref<BasicPerson>& fighter, const Ref<UIRoleInfo>& owner) {
    ZClip::construct(Value("UIRoleInfo"), "ui2", ClipOptions{.set_libScale = owner ? 1 : kNaN});
    bp = fighter;
    info = owner;
    listen(true);

    const auto cont = getChildByName("cont");
    const auto def = cont ? findChild(cont, "def") : nullptr;
    // The natural sizes are read before any bar is resized, because setWidth works from them. The
    // base class's width() is asked since the override here would return natural_.width, which is
    // still 0.
    natural_.width = ZClip::width();
    if (cont) {
        natural_.cont = cont->width();
        natural_.contScaleX = cont->scaleX();
    }
    if (const auto bg = getChildByName("bg")) {
        natural_.bg = bg->width();
        natural_.bgScaleX = bg->scaleX();
    }
    if (const auto l = getChildByName("l")) natural_.lX = l->x();
    if (const auto num = getChildByName("num_txt")) natural_.numX = num->x();
    if (def) {
        defW = def->width();
        if (!(bp->maxBatiNum > 0)) def->setWidth(0);
    }

    hpBar_ = make<HpLayers>();
    // bind takes the bar's present width as full. If the layout has no "hp", the bar stays unbound
    // and HpLayers::change returns at once.
    if (const auto hp = cont ? findChild(cont, "hp") : nullptr)
        hpBar_->bind(hp, getChildByName("num_txt").as<ZTextField>(), HpLayers::Fill::Width, false);
    setAlpha(0);
    drawHealth();
    drawBati();
    showHead();
    if (!UIRoleInfo::isFightStage()) {
        setTouchable(true);
        addEventListener(TouchEvent::TOUCH, bind(&UISoulInfo::touchHandle));
    }
}

// One table serves both adding and removing, so the two cannot drift apart. It needs `bp`, which
// is why dispose calls it before clearing that field.
void UISoulInfo::listen(bool on) {
    if (!bp) return;
    const std::pair<Key, void (UISoulInfo::*)(const Event&)> handlers[] = {
        {ZClip::EVENT_MC_DISPOSE, &UISoulInfo::fighterDisposeHandle},
        {ZGameSprite::EVENT_MODIFY_HP, &UISoulInfo::hpHandle},
        {ZGameSprite::EVENT_MODIFY_BATI, &UISoulInfo::batiHandle},
    };
    for (const auto& [type, handler] : handlers) {
        if (on) {
            bp->addEventListener2(type, bind(handler));
        } else {
            bp->removeEventListener2(type, bind(handler));
        }
    }
}

void UISoulInfo::showHead() {
    const auto head = getChildByName("head");
    const auto parent = head ? head->parent() : nullptr;
    if (!parent) return;
    const Rect box = head->bounds();
    const auto picture = make<DisplayLoading>();
    picture->setSize(box.width, box.height);
    // The placeholder's middle less half the box, as the picture boxes of the game are placed.
    picture->setPosition(box.center().x - box.width / 2, box.center().y - box.height / 2);
    // The picture takes the placeholder's place in the drawing order, so the index is read before
    // the placeholder is removed.
    parent->addChildAt(picture, parent->getChildIndex(head));
    head->removeFromParent(true);
    // A partner that wears another's frames as its skin is drawn from the skin, and has its own head.
    const Value library = bp->defSkinObj.isPresent() ? bp->defSkinObj : bp->libObj();
    // Without a picture the layout's own silhouette behind the box shows.
    if (library.isPresent()) {
        picture->showLib("头像_" + library["fileName"].str(), "res/head", {}, {}, false,
                         Function([picture] { picture->setVisible(false); }));
    }
}

void UISoulInfo::flush() {
    if (isDisposed() || !bp) return;
    hpBar_->change(bp->hp, bp->maxHP);
    drawBati();
}

void UISoulInfo::hpHandle(const Event&) {
    drawHealth();
}

void UISoulInfo::drawHealth() {
    if (isDisposed() || !bp) return;
    hpBar_->change(bp->hp, bp->maxHP);
    if (UIRoleInfo::isFightStage()) return;
    // Partners keep their health between the scenes of a walk.
    const auto role = RoleInfo::getInstance();
    const Value soul = role->getSoul(bp->soulId);
    if (soul.isAbsent()) return;
    // This also runs from construct, so the record takes the fighter's health as soon as the panel
    // is made. flush redraws without writing it.
    soul.set("hp", bp->hp);
    role->saveSoul();
}

void UISoulInfo::batiHandle(const Event&) {
    drawBati();
}

void UISoulInfo::drawBati() {
    const auto def = findChild(this, "cont/def");
    if (!def || !bp) return;
    const double ratio = bp->maxBatiNum > 0 ? bp->batiNum / bp->maxBatiNum : 0;
    // With defW 80, 30 of 40 gives a width of 60. A value above the maximum shows a full bar. NaN
    // is tested separately because std::clamp would let it through.
    def->setWidth(defW * (std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, 1.0)));
}

void UISoulInfo::fighterDisposeHandle(const Event&) {
    if (isDisposed() || isHiddenDispose) return;
    // From here moveToX does nothing; otherwise a row being lined up again would cancel the fade
    // below and with it the disposal at its end.
    isHiddenDispose = true;
    if (bp) bp->removeEventListener2(ZClip::EVENT_MC_DISPOSE, bind(&UISoulInfo::fighterDisposeHandle));
    if (info) info->removeSoulUI(bp);
    Tween::cancel(t);
    t = Tween::to(Value(this), kMoveSeconds, {{"alpha", 0}, {"y", kLeaveY}},
                  {.transition = "easeOut", .onComplete = bind(&UISoulInfo::dispose)});
}

void UISoulInfo::touchHandle(const TouchEvent& event) {
    if (!event.getTouch(this, TouchPhase::began) || !bp) return;
    Util::callPlugin("showBag", nullptr, bp->soulId);
}

void UISoulInfo::moveToX(double num) {
    if (isDisposed() || isHiddenDispose) return;
    Tween::cancel(t);
    t = Tween::to(Value(this), kMoveSeconds, {{"alpha", 1}, {"x", num}, {"y", kRowY}},
                  {.transition = "easeOut"});
}

double UISoulInfo::width() const {
    return std::isnan(setW_) ? natural_.width : setW_;
}

void UISoulInfo::setWidth(double width) {
    setW_ = width;
    if (isDisposed() || natural_.cont <= 0) return;
    // Everything is worked out from the natural layout, so repeated calls do not add up. With a
    // natural width of 200 and a "cont" of 100, asking for 150 gives delta -50 and stretch 0.5:
    // "cont" and "bg" shrink to half their natural scale, while "l" and the counter move 50 to the
    // left.
    const double delta = width - natural_.width;
    const double stretch = (natural_.cont + delta) / natural_.cont;
    if (const auto cont = getChildByName("cont")) cont->setScaleX(natural_.contScaleX * stretch);
    if (const auto bg = getChildByName("bg")) bg->setScaleX(natural_.bgScaleX * stretch);
    if (const auto l = getChildByName("l")) l->setX(natural_.lX + delta);
    if (const auto num = getChildByName("num_txt")) num->setX(natural_.numX + delta);
}

void UISoulInfo::dispose() {
    if (isDisposed()) return;
    listen(false);
    if (hpBar_) hpBar_->dispose();
    Tween::cancel(t);
    info = nullptr;
    bp = nullptr;
    ZClip::dispose();
}

}  // namespace quorin
