/*
 * Controls which labels an actor has and makes it jump between them, on its own account or when a
 * hit, a click or a pull asks for it. Lookups go through getIsExistLabel, which sees past the
 * current prefix and the reverse suffix and refuses disabled labels. A jump clears isHoleMovie
 * first, mostly through forcePlayLabel. For clicks, clickAObj holds the last key pressed and the
 * label offered for a key, so the press and the opening of the window may come in either order.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"

// The label sets of an actor, and the commands by which others steer its labels.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr std::string_view kDefaultClickKey = "keyA";
// The areaType that bodyBoxes in Target.cpp leaves out of the body.
constexpr int kActionArea = 4;
constexpr double kPullSeconds = 0.5;

// True for a label that loops for ever or stays on its last frame, unless f_label or fi_label
// names one to follow it.
bool neverEnds(const Value& label) {
    const bool staysOn = label.opt("loop") == 0 || label.opt("noLoop");
    return staysOn && label["f_label"].isAbsent() && label["fi_label"].isAbsent();
}

Key clickKeyOf(const ZGameSprite& actor) {
    return actor.parentClick.empty() ? kDefaultClickKey : std::string_view(actor.parentClick);
}

// The pull ("吸") of a target towards the owner of the projectile that hit it.

Value pullBoxOf(ZGameSprite& actor) {
    // The last box of the action type wins. A lone box is taken whatever its type, and without a
    // match the result is empty.
    const Value boxes = actor.getCurrArea();
    Value found;
    for (const Value& box : boxes.items())
        if (box["areaType"] == kActionArea || boxes.size() == 1) found = box;
    return found;
}

// Halves are whole numbers: a width of 51 adds 25.
Point centreIn(const Ref<Sprite>& space, const ZGameSprite& actor, const Value& box) {
    return actor.localTo(space, {box["x"].toNumber() + (box["w"].toInt() >> 1),
                                 box["y"].toNumber() + (box["h"].toInt() >> 1)});
}

// Swaps only if both are in the same layer and back is drawn above front, so a correct order is
// left as it is.
void drawBehind(const Ref<ZGameSprite>& back, const Ref<ZGameSprite>& front) {
    const auto layer = back->parent();
    if (layer && front->isChildOf(*layer) && layer->getChildIndex(back) > layer->getChildIndex(front))
        layer->swapChildren(back, front);
}

// Either may be gone by now; the other must still come free.
void endPull(const Ref<ZGameSprite>& owner, const Ref<ZGameSprite>& target, const std::string& label) {
    if (!target->isDispose() && target->getIsExistLabel("被吸中结束")) {
        // The height is read before the label change and set again after it, so the target stays
        // where the pull brought it.
        const double height = target->jumpY();
        target->forcePlayLabel("被吸中结束");
        target->setJumpY(height);
    }
    if (!owner->isDispose()) owner->forcePlayLabel(label + "结束");
}

// Plays the pulled label first, because the target's box is read from the frame it then shows, and
// likewise the owner's label before the owner's box.
void pull(const Ref<ZGameSprite>& owner, const Ref<ZGameSprite>& target, const std::string& label) {
    const Ref<Sprite> space = owner->parent();
    target->forcePlayLabel("被吸中");
    Point offset;
    // The offset leads from the target's box centre to its position. With the position at x 300
    // and the centre at 310 it is -10, so an owner's centre at 100 gives the goal 90, and the two
    // centres meet.
    if (const Value box = pullBoxOf(*target); box.isPresent())
        offset = target->position() - centreIn(space, *target, box);
    target->isLoop = true;
    // Its own movement would work against the tween.
    if (target->zml) target->zml->stopMove();

    owner->forcePlayLabel(label);
    const Value box = pullBoxOf(*owner);
    const Point goal = box.isPresent() ? centreIn(space, *owner, box) + offset : Point{kNaN, kNaN};
    // The option 后 on the owner's box puts the owner behind the target; otherwise the target goes
    // behind.
    C::checkOI("后", box) ? drawBehind(owner, target) : drawBehind(target, owner);

    // The ground position y stays, and the vertical way goes into jumpY: with y 400 and a goal of
    // 350, jumpY ends at -50.
    Tween::to(target, kPullSeconds, {{"x", goal.x}, {"jumpY", goal.y - target->y()}},
              {.transition = "easeIn",
               .onUpdate = Function(target, &C::updateMoveX),
               .onComplete = endPull,
               .onCompleteArgs = {owner, target, label}});
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("forcePlayLabel", &C::forcePlayLabel)
                          .method("turnFrontLabel", &C::turnFrontLabel)
                          .method("autoReplaceFrontLabel", &C::autoReplaceFrontLabel)
                          .method("addDisableLabel", &C::addDisableLabel)
                          .method("removeDisableLabel", &C::removeDisableLabel)
                          .method("shoujian", &C::shoujian)
                          .method("finAct", &C::finAct)
                          .method("checkFinActArr", &C::checkFinActArr)
                          .method("cancelAll", &C::cancelAll)
                          .method("onFall", &C::onFall)
                          .method("hitGotoPlayLabel", &C::hitGotoPlayLabel)
                          .property("clickGotoLabel", &C::clickGotoLabel, &C::setClickGotoLabel)
                          .method("clickA", &C::clickA, {"keyA"})
                          .method("clickGoto", &C::clickGoto)
                          .property("lastAttackLabel", &C::lastAttackLabel)
                          .property("lastAttackFar", &C::lastAttackFar)
                          .field("dLabelCatch", &C::dLabelCatch)
                          .field("actArr", &C::actArr)
                          .field("actplayStart", &C::actplayStart)
                          .field("parentClick", &C::parentClick)
                          .field("clickAObj", &C::clickAObj);

}  // namespace

Value ZGameSprite::forcePlayLabel(std::string label) {
    isHoleMovie = false;
    return gotoPlayLabel(std::move(label));
}

// Label sets.

void ZGameSprite::turnFrontLabel(std::string prefix) {
    // Brings back what an earlier prefix removed or replaced, so that sets do not pile up.
    recoverLabel();
    // Must be set before the second loop, since withoutFrontLabel reads it.
    currTurnFrontLabel = prefix;

    const Value loaded = mcLabelObj;
    // Labels outside the set are removed, then the remaining ones are made to answer to their
    // plain names.
    for (const auto& [label, record] : loaded.entries())
        if (record.isRecord() && !label.view().starts_with(prefix)) removeLabel(label);
    for (const auto& [label, record] : loaded.entries()) {
        const std::string_view plain = withoutFrontLabel(label);
        // A label equal to the prefix has no plain name and is left out.
        if (!plain.empty() && plain != label.view()) replaceLabel(label, plain);
    }

    setIsNoUnderAttack(true);
    isSkillWD = true;
}

void ZGameSprite::autoReplaceFrontLabel(std::string prefix) {
    const Value loaded = mcObj_.opt("frameLabels");
    for (const auto& [label, record] : loaded.entries()) {
        if (!label.view().starts_with(prefix)) continue;

        // Cuts exactly the prefix, with no separator after it, and replaces a plain label only
        // where one exists. Other labels stay, unlike in turnFrontLabel.
        const std::string_view plain = label.view().substr(prefix.size());
        if (loaded[plain].isPresent()) replaceLabel(label, plain);
    }
    // Moved last, because the loop still reads the prefix.
    autoReplace = std::move(prefix);
}

// Also drops the one character after the prefix: with prefix 剑, "剑_走" gives "走". The result points
// into the label passed in and must not outlive it.
std::string_view ZGameSprite::withoutFrontLabel(std::string_view label) const {
    if (currTurnFrontLabel.empty() || !label.starts_with(currTurnFrontLabel)) return label;

    size_t rest = currTurnFrontLabel.size();
    // Steps over a whole code point, so a separator of several bytes is not cut in two.
    if (rest < label.size()) text::nextCodePoint(label, rest);
    return label.substr(rest);
}

// "走:反向" gives "走". An empty name before the colon, or any other text after the first colon, gives
// nothing.
std::optional<std::string_view> ZGameSprite::reversedLabel(std::string_view label) {
    const size_t colon = label.find(':');
    if (colon == 0 || colon == std::string_view::npos || label.substr(colon + 1) != "反向")
        return std::nullopt;
    return label.substr(0, colon);
}

void ZGameSprite::addDisableLabel(std::string_view label) {
    if (std::ranges::count(dLabelCatch, label) == 0) dLabelCatch.emplace_back(label);
}

void ZGameSprite::removeDisableLabel(std::string_view label) {
    // The copy keeps the text intact even if the view points into the list being erased from.
    std::erase(dLabelCatch, std::string(label));
}

// The disabled list is asked with the plain name, so disabling "走" also disables its prefixed and
// its reversed form.
bool ZGameSprite::getIsExistLabel(Key label) const {
    std::string_view plain = withoutFrontLabel(label.view());
    plain = reversedLabel(plain).value_or(plain);
    return std::ranges::count(dLabelCatch, plain) == 0 && ZGameClip::getIsExistLabel(plain);
}

// Commands.

void ZGameSprite::shoujian() {
    isHoleMovie = false;
    if (getIsExistLabel("收剑")) {
        gotoPlayLabel("收剑");
    } else {
        gotoPlayLabel(getIsExistLabel("战备") ? "战备" : "战斗", false, true);
    }
}

void ZGameSprite::finAct() {
    if (!actplayStart) return;

    // Cleared before the event, so a listener that calls finAct again returns at once, and one
    // that starts a new act does not have its flags overwritten.
    actplayStart = defaultRigidBody = false;
    dispatchEventWith(EVENT_PLAY_ACT_FIN);
}

void ZGameSprite::checkFinActArr() {
    for (size_t step = 0; step < actArr.size(); ++step) {
        const std::string label = text::before(actArr[step], ":");
        // A queued act after such a label would never get its turn.
        if (!neverEnds(getLabelObj(label))) continue;

        // The endless label goes as well: if the second of four entries never ends, one entry is
        // left. The shorter list also ends the loop.
        actArr.resize(step);
        Log::debug("从标签:“" + label +
                       "”开始移除后面的动作，因为这个标签不会自动停止，不是设置了不循环，就是设置了无限循环",
                   Log::TIP);
    }
}

void ZGameSprite::cancelAll() {
    // Emptied before finAct sends its event below, so actions that a listener queues then are not
    // lost.
    actArr.clear();
    isBinded = false;
    cancelPastFun();
    cancelMoveParticle();
    ghostStop();
    resetCameraOffset();
    if (bufferTimeScale() != 1) setTimeScale(1);
    hitGSArr.clear();
    // eLabel survives if the current label itself names it as its e_label.
    if (getLabelObj(currPlayLabel()).opt("e_label") != eLabel) eLabel.clear();
    clearAttackHitNum();
    clearBufferAction();
    finAct();
    delaySo = nullptr;
    if (isCheckSkillIco()) checkShowSkillIco();
    clearDaoguang();
}

void ZGameSprite::resetCameraOffset() {
    // With the offset already at zero the camera is not flushed for nothing.
    if (noAutoCameraP || (cameraPX == 0 && cameraPY == 0)) return;

    cameraPX = cameraPY = 0;
    if (const auto scene = placedWorld(); scene && isCameraFollow) scene->flushCamera();
}

void ZGameSprite::onFall() {
    if (const Value label = currLabelObj.opt("fi_label")) forcePlayLabel(label.str());
}

void ZGameSprite::hitGotoPlayLabel(const Ref<ZGameSprite>& target, std::string label) {
    // Does nothing for a missing label or one that is playing, so a running pull is not started
    // again by further hits.
    if (!getIsExistLabel(label) || currPlayLabel() == label) return;

    // Only labels that contain 吸 act here, and only on a target that has the label for being
    // pulled.
    if (text::contains(label, "吸") && target && target->getIsExistLabel("被吸中")) pull(this, target, label);
}

// Combo windows.

std::string ZGameSprite::clickGotoLabel() const {
    return clickAObj.opt(clickKeyOf(*this)).opt("gotoLabel").str();
}

void ZGameSprite::setClickGotoLabel(std::string label) {
    // During a skill windows are neither opened nor closed.
    if (isCurrSkilling()) return;

    const Key key = clickKeyOf(*this);
    // An empty label closes the window for this key; the stored press stays.
    if (label.empty()) {
        if (clickAObj.isPresent()) clickAObj.remove(key);
        return;
    }

    if (clickAObj.isAbsent()) clickAObj = Value::record();
    clickAObj.set(key, Value::record({{"gotoLabel", label}}));
    // The press came before the window opened.
    if (clickAObj["clickKey"] == key.view()) forcePlayLabel(std::move(label));
}

bool ZGameSprite::clickA(std::string_view key) {
    if (clickAObj.isAbsent()) clickAObj = Value::record();
    // Stored even if no window is open, so that setClickGotoLabel can still answer an early press.
    clickAObj.set("clickKey", key);

    const Value label = clickAObj[key].opt("gotoLabel");
    if (!label || isCurrSkilling()) return false;

    forcePlayLabel(label.str());
    return true;
}

// Tests the stored press against a label given by the caller, without needing an open window.
// Unlike clickA it does not ask whether a skill is running.
bool ZGameSprite::clickGoto(std::string_view key, std::string label) {
    if (clickAObj.opt("clickKey") != key || !getIsExistLabel(label)) return false;

    forcePlayLabel(std::move(label));
    return true;
}

// The actor that it hit last.

MaybeText ZGameSprite::lastAttackLabel() const {
    if (!lastAttackGS || lastAttackGS->currPlayLabel().empty()) return std::nullopt;
    return lastAttackGS->currPlayLabel();
}

// The distance is cut to a whole number, and is 0 if there is no actor hit last.
int ZGameSprite::lastAttackFar() const {
    return lastAttackGS ? toInt(getJuli(lastAttackGS)) : 0;
}

void ZGameSprite::disposeCommands() {
    actArr.clear();
    clickAObj = shapObj = nullptr;
}

}  // namespace quorin
