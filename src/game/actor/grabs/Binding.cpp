/*
 * bindLogic holds the actor still inside a display, which is either a clip made for the purpose or
 * the binder itself, and unBind undoes it. The binding ends by a timer or, if the binder's label
 * carries the follow option, when the binder changes label. bindLogicByObj and playEffectDAPE turn
 * box texts into such bindings, stuns or buffer effects, while playEffectDUE places one-off clips
 * at a point. execSkillById runs rows of the skill table, and their buffers go on to execSkillFun.
 * Buffer effects are run by the ExecBufferLogic in ebl.
 */
#include <ranges>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/effect/ZDisplacementMapEffect.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The actor: binding, the effects of boxes, and skills by id.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The bounds of a binding clip's height, in design units.
constexpr double kLeastBindHeight = 150;
constexpr double kMostBindHeight = 500;
// Used when the effect names no time and when its time is not a number.
constexpr double kDefaultBindMs = 5000;
/// The label key and the option in it by which a binding lasts as long as its binder's label.
constexpr Key kFollowOption = "束缚跟随";
constexpr std::string_view kSkillTable = "jinengbiao.jobj";

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("bindLogic", &C::bindLogic)
                          .method("bindLogicByObj", &C::bindLogicByObj)
                          .method("unBind", &C::unBind)
                          .method("playEffectDAPE", &C::playEffectDAPE)
                          .method("playEffectDUE", &C::playEffectDUE)
                          .method("playEffectLogic", &C::playEffectLogic, {{}, {}, 0, 0, 1, 0xFFFFFF})
                          .method("getIsBufferIng", &C::getIsBufferIng)
                          .method("cancelExecBufferLogic", &C::cancelExecBufferLogic)
                          .method("xuanyun", &C::xuanyun, {0})
                          .property("bufferTimeScale", &C::bufferTimeScale, &C::setBufferTimeScale)
                          .method("execSkillById", &C::execSkillById)
                          .method("execSkillFun", &C::execSkillFun)
                          .staticField("minBindHNum", &C::minBindHNum)
                          .staticField("maxBindHNum", &C::maxBindHNum)
                          .field("isBinding", &C::isBinding)
                          .field("bindType", &C::bindType)
                          .field("isBindFly", &C::isBindFly)
                          .field("bindObj", &C::bindObj)
                          .field("bindProperty", &C::bindProperty)
                          .field("bindZG", &C::bindZG)
                          .field("isBinded", &C::isBinded);

/// The option text `lp` of the label that the actor plays, parsed; absent without one.
Value labelOptions(const ZGameSprite& actor) {
    const Value lp = actor.getCurrLabelObj().opt("lp");
    return lp.isPresent() ? Util::formatParams(lp) : Value();
}

/// Plays "销毁" or "结束" and then goes; without either it goes at once.
void endBindingDisplay(const Ref<ZGameSprite>& display) {
    // The order is the preference: a clip with both labels plays the first.
    for (const char* label : {"销毁", "结束"}) {
        if (!display->getIsExistLabel(label)) continue;
        display->isHoleMovie = false;
        display->completeDispose = true;
        display->gotoPlayLabel(label);
        return;
    }
    display->dispose();
}

}  // namespace

// Holds what ends a binding. Either unBindTimeout is running or owner is set, not both, since
// bindLogic returns before starting the timer when it follows a binder.
struct ZGameSprite::Binding : ActorFacet {
    using ActorFacet::ActorFacet;

    Ref<ZGameSprite> makeDisplay(const Value& libObj, std::string_view mcName, const Ref<ZGameSprite>& binder,
                                 const Value& property);
    void binderIsDisplay(const Ref<ZGameSprite>& binder);
    void gotoLabelUnBind(const Event& event);
    void stopHearing();

    ZSetTimeout::Id unBindTimeout = 0;
    /// The binder whose label the binding follows.
    Ref<ZGameSprite> owner;
};

// Leaves the actor unbound when it is immune, has no parent or is bound already. With an empty
// mcName the binder itself becomes the display; otherwise a clip is made from libObj. time is in
// milliseconds and goes unused when the binding follows the binder's label.
void ZGameSprite::bindLogic(const Value& libObj, std::string_view mcName, const Ref<ZGameSprite>& binder,
                            double time, int type, const Value& property) {
    // The bounds are worked out on the first binding, from the powerScale of that moment: at a
    // scale of 2 they are 300 and 1000. They are static and so shared by all actors.
    if (isNaN(minBindHNum)) {
        minBindHNum = kLeastBindHeight * Util::powerScale;
        maxBindHNum = kMostBindHeight * Util::powerScale;
    }
    if (ebl && ebl->checkKeep("束缚免疫").isPresent()) return;
    // bindZG is also set on a binder that serves as a display, so such a binder cannot take a
    // second actor meanwhile.
    if (!parent() || isBinding || (binder && binder->bindZG)) return;
    // A clip that its library lacks binds nobody.
    if (!mcName.empty() && ZAssetManager::getInstance()->getMCObject(libObj, mcName).isAbsent()) return;

    // Grounded before isFly is read below.
    if (type == 1) onTouchFloor();
    bindObj = property;

    Ref<ZGameSprite> display;
    if (mcName.empty()) {
        if (!binder) return;
        display = binder;
        binding_->binderIsDisplay(binder);
    } else {
        display = binding_->makeDisplay(libObj, mcName, binder, property);
    }
    // makeDisplay gives null for a clip that is already disposed of once constructed.
    if (!display || isDispose()) return;

    // An actor not yet being hit is put into a falling or lying label first, so that stop freezes
    // it in that pose. One under attack freezes as it is.
    if (!isUnderAttack()) {
        isHoleMovie = false;
        gotoPlayLabel(getIsExistLabel("击落") ? "击落" : "击倒落地");
        fallFun();
    }
    stop();
    isBindFly = isFly() && type != 1;

    bindProperty = property.opt("属性");
    isBinding = true;
    bindType = type;
    bindZG = display;
    bindDisplay(display);

    // Read after binderIsDisplay, which may have moved the binder to its loop label, so the
    // options are those of the label that it plays now.
    const Value options = binder ? labelOptions(*binder) : Value();
    if (binder && options.has(kFollowOption)) {
        binding_->owner = binder;
        binder->isBinded = true;
        binder->addEventListener(EVENT_GOTOPLAYLABEL, binding_->bind(&Binding::gotoLabelUnBind));
        return;
    }
    // The display shares the timer's id through delayDispose.
    binding_->unBindTimeout = ZSetTimeout::setTimeout(Function(this, &C::unBind), time);
    display->delayDispose = binding_->unBindTimeout;
}

// Links both sides, so that unBind can tell from display->bindZG that the display was a binder and
// release it as well.
void ZGameSprite::Binding::binderIsDisplay(const Ref<ZGameSprite>& binder) {
    binder->bindZG = Ref(&actor);
    if (binder->getIsExistLabel("循环")) {
        binder->isHoleMovie = false;
        binder->gotoPlayLabel("循环");
    }
    binder->isNoEnd = true;
    // A disposal already scheduled for the binder would take the display away in the middle of the
    // binding.
    ZSetTimeout::clearTimeout(std::exchange(binder->delayDispose, 0));
    actor.moveToX(binder->x());
}

// Builds the clip with the binder's group and time scale, fits it to the actor's size, and adds it
// to the actor's parent after its first label is chosen.
Ref<ZGameSprite> ZGameSprite::Binding::makeDisplay(const Value& libObj, std::string_view mcName,
                                                   const Ref<ZGameSprite>& binder, const Value& property) {
    const auto display = make<ZGameSprite>(libObj, mcName, 1, false, false, kNaN, actor.inheritedMembers());
    if (display->isDispose()) return nullptr;
    display->setIsCheckBorder(false);
    display->isCheckWorldBorder = false;
    if (binder) {
        display->prop_user = binder;
        display->setGroup(binder->group());
        display->setTimeScale(binder->timeScale());
    }
    display->setShadowType(-1);
    display->setWorld(actor.world());
    display->setIsNoUnderAttack(true);
    display->setY(actor.y());

    // The clip's width is fitted to the actor's height, times the option s if given. With a height
    // of 120, s of 1.5 and a width of 90 the scale is 180 / 90 = 2.
    double wanted = actor.waitHeight();
    if (property.opt("s").isPresent()) wanted *= property["s"].toNumber();
    if (display->width() > 0) display->setScale(wanted / display->width());
    const double height = display->height();
    // Out of bounds, the scale is corrected in proportion: at a scale of 2 and a height of 100,
    // with a least height of 150, it becomes 2 * 150 / 100 = 3. One height serves both tests,
    // since a value below the lower bound is not above the upper one. A height of 0 is left alone
    // to avoid the division.
    if (height > 0 && height < minBindHNum) display->setScale(display->scale() * minBindHNum / height);
    if (height > maxBindHNum) display->setScale(display->scale() * maxBindHNum / height);

    if (display->getIsExistLabel("初始化")) {
        display->play();
    } else if (display->getIsExistLabel("开始")) {
        display->gotoPlayLabel("开始");
    } else if (display->getIsExistLabel("循环")) {
        display->gotoPlayLabel("循环");
    } else {
        display->gotoPlay(0);
    }
    if (actor.gameDirection() < 0) display->turnLeft(true);
    if (const auto layer = actor.parent()) layer->addChild(display);
    return display;
}

// The binder has chosen another label: the binding ends, and the binder keeps what it chose.
void ZGameSprite::Binding::gotoLabelUnBind(const Event& /*event*/) {
    // The listener goes and isBinded is cleared before unBind, which then skips the branch that
    // would send the binder to another label.
    stopHearing();
    if (owner) owner->isBinded = false;
    actor.unBind();
}

void ZGameSprite::Binding::stopHearing() {
    if (owner) owner->removeEventListener(EVENT_GOTOPLAYLABEL, bind(&Binding::gotoLabelUnBind));
}

// Does nothing on an actor that is not bound, so the timer, the binder's label and disposal may
// all call it.
void ZGameSprite::unBind() {
    if (!isBinding) return;

    // The state is cleared before the display or the binder is touched. Should one of those calls
    // lead back here, the guard above ends it.
    const Ref<ZGameSprite> display = std::exchange(bindZG, nullptr);
    isBinding = false;
    isBindFly = false;
    bindType = 0;
    bindObj = nullptr;
    bindProperty = nullptr;
    ZSetTimeout::clearTimeout(std::exchange(binding_->unBindTimeout, 0));

    if (display) {
        removeBindDisplay(display);
        // True just when the binder was the display; a clip made by makeDisplay has no link back.
        if (display->bindZG.get() == this) display->bindZG = nullptr;
        if (!display->isDispose()) endBindingDisplay(display);
    }
    // Freed while the binder still holds it: the binder goes on to the label that its own names.
    if (const Ref<ZGameSprite> owner = std::exchange(binding_->owner, nullptr); owner && owner->isBinded) {
        // Removed before gotoPlayLabel below, whose event would otherwise come back to
        // gotoLabelUnBind.
        owner->removeEventListener(EVENT_GOTOPLAYLABEL, binding_->bind(&Binding::gotoLabelUnBind));
        owner->isBinded = false;
        const Value options = labelOptions(*owner);
        // The owner can be the very display that was ended above, and may be gone by now.
        if (!owner->isDispose() && options.has(kFollowOption)) {
            const std::string next = options[kFollowOption].str();
            owner->isHoleMovie = false;
            // The option's value names the next label; an empty value means the one in daiji.
            owner->gotoPlayLabel(next.empty() ? owner->daiji : next);
        }
    }
    // Undoes the stop of bindLogic.
    if (!isDispose()) play();
}

// The text is either "lib:clip" or "clip". The first looks the library up by its pinyin name and
// gives up if it is not there; the second uses the binder's library, or the actor's own without a
// binder. An empty text leaves mcName empty, so that the binder becomes the display.
void ZGameSprite::bindLogicByObj(const Value& effect, const Ref<ZGameSprite>& binder) {
    const std::vector<std::string> parts = text::split(effect.opt("束缚逻辑").str(), ":");
    Value lib;
    std::string mcName;
    if (parts.size() >= 2) {
        lib = ZAssetManager::getInstance()->getLibObj(PinYinUtil::toPinyin(parts[0]));
        if (lib.isAbsent()) return;
        mcName = parts[1];
    } else {
        lib = binder ? binder->libObj() : libObj_;
        mcName = parts.empty() ? "" : parts[0];
    }
    const double time = effect.opt("束缚时间").numberOr(kDefaultBindMs);
    const int type = effect.has("强制地面") ? 1 : 0;
    // ebl is used only if it exists; binding alone does not create it.
    if (ebl) {
        for (const Key key : {Key("取消属性"), Key("免疫")}) {
            if (effect.opt(key).isPresent()) ebl->cancelProperty(effect[key].str());
        }
    }
    bindLogic(lib, mcName, binder, isNaN(time) ? kDefaultBindMs : time, type, effect);
}

// The effects that a box carries.

void ZGameSprite::playEffectDAPE(const Value& record, const Ref<ZGameSprite>& binder, const Value& h_o) {
    Value dape = record.opt("dape");
    if (dape.isAbsent() || dape.str().empty()) return;
    if (dape.str().starts_with(Util::kPeizhiPrefix)) {
        const MaybeText resolved = Util::getPeizhi(dape.str());
        if (!resolved) return;
        // Written back, so that the next use of the same record finds the resolved text and skips
        // the lookup.
        record.set("dape", *resolved);
        dape = *resolved;
    }

    const std::vector<std::string> items = text::split(dape.str(), ";");
    int mode = 1;
    Value candidate;
    // Items run from last to first, and a later candidate replaces an earlier one, so the one
    // nearest the front wins. In "a;b;c", if c and a give candidates, a is used. If b answers with
    // a true ret instead, c's candidate is dropped and a is asked in mode 2. A false ret changes
    // nothing.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // An item may dispose of the actor, so this is asked before each one and again after the
        // loop.
        if (isDispose()) return;
        const Value result = showEffectByString(*item, mode, binder, h_o);
        if (!result.isRecord()) continue;
        if (!result.has("ret")) {
            candidate = result;
        } else if (result["ret"].truthy()) {
            candidate = nullptr;
            mode = 2;
        }
    }
    if (!candidate.isRecord() || isDispose()) return;

    // A stun takes precedence over a binding, and both over a plain buffer effect.
    if (candidate.has("眩晕")) return xuanyun(candidate["眩晕"].toNumber());
    if (candidate.has("束缚逻辑")) return bindLogicByObj(candidate, binder);
    playEffectLogic(candidate["eObj"], candidate["mcStr"].str(), candidate["keepNum"].numberOr(0),
                    candidate["keepTime"].numberOr(0), candidate["speed"].numberOr(1),
                    candidate["color"].isPresent() ? candidate["color"].toUint() : ZClip::kNoTint,
                    candidate["property"]);
}

void ZGameSprite::playEffectLogic(const Value& libObj, std::string_view mcName, double keepNum,
                                  double keepTime, double speed, uint32_t color, const Value& property,
                                  const Ref<ZClip>& zm) {
    if (isDispose()) return;
    const Ref<ExecBufferLogic> runner = getExecBufferLogic();
    if (!runner) return;
    // Cancelling comes before the new effect starts; in the other order it could reach the effect
    // just added.
    for (const Key key : {Key("取消属性"), Key("免疫")}) {
        if (property.opt(key).isPresent()) runner->cancelProperty(property[key].str());
    }
    runner->playEffectLogic(libObj, mcName, property, keepNum, keepTime, speed, color, {}, zm);
}

// Each item is a ripple, "clip" or "lib:clip". A bare clip name is looked up in the library of the
// record's zm, or in the actor's own without one. An item that cannot be found is skipped and the
// others still play.
void ZGameSprite::playEffectDUE(const Value& record, Point p) {
    const std::vector<std::string> items = text::split(record.opt("due").str(), ";");
    const auto source = record.opt("zm").as<ZClip>();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->empty()) continue;
        const std::vector<std::string> parts = text::split(*item, ":");
        if (parts[0] == "波纹") {
            ZDisplacementMapEffect::getInstance()->show(p);
            continue;
        }
        Value lib;
        std::string mcName;
        if (parts.size() == 1) {
            lib = source ? source->libObj() : libObj_;
            mcName = parts[0];
        } else {
            // The library name is used as written here, without the pinyin step of bindLogicByObj.
            lib = ZAssetManager::getInstance()->getLibObj(parts[0]);
            mcName = parts[1];
        }
        const auto layer = parent();
        if (lib.isAbsent() || !layer || ZAssetManager::getInstance()->getMCObject(lib, mcName).isAbsent())
            continue;

        const auto spot = make<ZClip>(lib, mcName, ClipOptions{.initObj = inheritedMembers()});
        // Nothing here keeps hold of the clip, so it has to go by itself when it has played.
        spot->completeDispose = true;
        if (record.opt("duaa").isPresent()) spot->setAlpha(record["duaa"].toNumber());
        if (record.opt("duas").isPresent()) spot->setScale(record["duas"].toNumber());
        spot->setPosition(p);
        layer->addChild(spot);
        spot->gotoPlay(0);
    }
}

bool ZGameSprite::getIsBufferIng(std::string_view mcName) const {
    if (!ebl || ebl->delayIdCatch().empty()) return false;
    // An empty name asks whether anything at all is pending.
    return mcName.empty() || ebl->hasPendingClip(mcName);
}

// A story row "取消异常状态" (cancel the abnormal states) comes here.
void ZGameSprite::cancelExecBufferLogic() {
    if (ebl) ebl->cancelAllDelayCatch();
}

void ZGameSprite::setBufferTimeScale(double scale) {
    if (scale == bufferTimeScale_) return;
    bufferTimeScale_ = scale;
    // Under attack a scale other than 1 is just recorded: 0.5 changes bufferTimeScale_ but not the
    // actor's speed. A return to 1 is applied in either case.
    if (!isUnderAttack() || scale == 1) setTimeScale(scale);
}

// Skills by id.

Value ZGameSprite::execSkillById(std::string_view ids, bool isSkillFun) {
    if (ids.empty()) return {};
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kSkillTable));
    const Value used = Value::list();
    const std::vector<std::string> list = text::split(ids, "|");
    for (auto id = list.rbegin(); id != list.rend(); ++id) {
        const Value rows = table.opt("技能").opt(*id);
        // An id without skill rows is tried as a skill function.
        if (isSkillFun || !rows.isList()) {
            execSkillFun(table.opt("技能功能").opt(*id), *id);
            continue;
        }
        // Works on a snapshot, as running a row may change the list.
        for (const Value& row : rows.as<List>()->snapshot() | std::views::reverse) {
            used.push(row);
            if (row.opt("eid").truthy()) {
                if (const auto runner = getExecBufferLogic()) runner->playEffect(row["eid"], row);
            }
            // The true flag sends these ids straight to execSkillFun, so the recursion goes one
            // level deep and a buffer id cannot loop back to a skill.
            if (const std::string buffers = row.opt("buffer").str(); !buffers.empty())
                execSkillById(buffers, true);
            // A row may have disposed of the actor; the rows used so far are still reported.
            if (isDispose()) return used;
        }
    }
    return used.size() > 0 ? used : Value();
}

void ZGameSprite::execSkillFun(const Value& rows, std::string_view id) {
    if (!rows.isList()) return;
    for (const Value& row : rows.as<List>()->snapshot() | std::views::reverse) {
        // Type "3" takes effect at once. Other rows are stored under one key for the id, so the
        // rows of "12" all go to "12_prop".
        if (row.opt("countType") == "3") {
            execBuffer(row);
        } else {
            addBufferCatch(std::string(id) + "_prop", row);
        }
    }
}

void ZGameSprite::disposeBinding() {
    // unBind comes first because it still needs the owner, which it frees and may send to its next
    // label.
    unBind();
    // Asked first because an actor that was never bound may have no Binding to clear.
    if (binding_.isMade()) {
        binding_->stopHearing();
        binding_->owner = nullptr;
    }
}

}  // namespace quorin
