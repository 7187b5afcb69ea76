/*
 * Runs timed effects on one actor: rows that change a value once or repeatedly, stuns, and clips
 * that carry properties such as damage, silence or armour. Repeating rows, delayed showings and
 * kept clips wait in one list, delayIdCatch_, where the identity of an entry's record finds it
 * again when its timer fires. Ending an effect takes its entry out first and then works out tint,
 * speed, walk and silence from the entries that remain, so the order matters. Calls into the actor
 * may dispose this object, hence the checks that follow them.
 */
#include "game/combat/ExecBufferLogic.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"

namespace quorin {
namespace {

using C = ExecBufferLogic;
using PendingKind = ExecBufferLogic::Pending::Kind;

constexpr double kDefaultStunMs = 1000;
/// A hit of a lasting effect deals this share of a blow.
constexpr double kTickDamageScale = 0.1;
constexpr double kFadeSeconds = 0.5;
constexpr std::string_view kSkillTable = "jinengbiao.jobj";

const auto kClass = defineClass<C>("game.combat.ExecBufferLogic")
                        .staticFunction("checkVal", Function(&C::checkVal))
                        .method("start", &C::start)
                        .method("xuanyun", &C::xuanyun)
                        .method("playEffectLogic", &C::playEffectLogic, {{}, {}, {}, 0, 0, 1, 0xFFFFFF})
                        .method("playEffect", &C::playEffect)
                        .method("checkKeep", &C::checkKeep)
                        .method("immune", &C::immune)
                        .method("cancelProperty", &C::cancelProperty)
                        .method("cancelAllDelayCatch", &C::cancelAllDelayCatch)
                        .field("bufferObj", &C::bufferObj);

/// A record that may still stand as a parameter text; the parsed form is stored back.
Value parsedIn(const Value& owner, Key key) {
    const Value value = owner.opt(key);
    if (!value.isText()) return value;
    const Value parsed = Util::formatParams(value);
    // Changes the owner itself: the text is parsed once, and later readers find the parsed form in
    // its place.
    owner.set(key, parsed);
    return parsed;
}

// The no-tint value counts as no colour, so that in restoreState such an entry does not hide the
// tint of an older one.
bool hasColor(const Value& o) {
    return o.has("color") && o["color"].toUint() != ZClip::kNoTint;
}

// Likewise a speed of 1 makes no claim and leaves an older entry's speed in force.
bool hasSpeed(const Value& o) {
    return o.has("speed") && o["speed"].toNumber() != 1;
}

/// The "免疫" of a record holds the element, as one of several joined by "|".
bool listsElement(const Value& record, std::string_view element) {
    const Value list = record.opt("免疫");
    return list.isPresent() && !element.empty() && list.str().find(element) != std::string::npos;
}

}  // namespace

void ExecBufferLogic::construct(const Ref<ZGameSprite>& actor) {
    actor_ = actor;
    // Null for an actor that is not a BasicPerson; stuns then do nothing.
    fighter_ = dynamic_cast<BasicPerson*>(actor.get());
}

// Amounts.

Value ExecBufferLogic::checkVal(const Value& row) {
    // The first result stays on the row, so a later change of "val" has no effect while "valObj"
    // stands.
    if (const Value kept = row.opt("valObj"); kept.isPresent()) return kept;

    const std::string val = row.opt("val").str();
    Value parsed;
    // "*1.5" gives num 1.5 with fuhao "*", and "/4" gives num 4 with fuhao "/".
    if (!val.empty() && (val[0] == '*' || val[0] == '/')) {
        parsed = Value::record({{"num", Value(val.substr(1)).toNumber()}, {"fuhao", val.substr(0, 1)}});
    } else {
        const size_t percent = val.find('%');
        // "20%" gives num 20 with bl true, and "-50" gives -50 with bl false. A "%" at the very
        // front does not make a percentage, and text that is no number counts as 0.
        const bool isPercent = percent != std::string::npos && percent > 0;
        double num = Value(isPercent ? val.substr(0, percent) : val).toNumber();
        if (isNaN(num)) num = 0;
        parsed = Value::record({{"num", num}, {"bl", isPercent}});
    }
    if (row.isRecord()) row.set("valObj", parsed);
    return parsed;
}

// Buffer rows.

void ExecBufferLogic::start(const Value& row) {
    if (isDisposed() || !row.isRecord()) return;

    // A row that must not stack takes the place of the latest waiting repeat with its id. Rows
    // that merely run out after numTime are not in this list and are not looked for.
    if (row["overlying"] == "false") {
        for (int i = static_cast<int>(delayIdCatch_.size()) - 1; i >= 0; --i) {
            const Pending& entry = delayIdCatch_[i];
            if (entry.kind != PendingKind::Row || !entry.o["id"].equals(row["id"])) continue;
            ZSetTimeout::clearTimeout(entry.id);
            removeAt(i);
            break;
        }
    }
    applyRow(row);
    // Applying the row may have disposed this object, and then no timer may follow.
    if (isDisposed()) return;
    scheduleRow(row);
}

void ExecBufferLogic::applyRow(const Value& row) {
    const Ref<ZGameSprite> actor = actor_;
    const std::string var = row["var"].str();
    if (var == "眩晕") {
        const double time = row["numTime"].toNumber();
        // A stun whose row gives no usable time lasts 1000 ms.
        xuanyun(isNaN(time) ? kDefaultStunMs : time);
    } else if (var == "霸体") {
        actor->addBufferObj(row);
    } else if (var == "hp") {
        const Value amount = checkVal(row);
        const double n = amount["num"].toNumber();
        double change = n;
        // With maxHP 2000, "-5%" takes 100, "*0.1" gives 200 and "/4" gives 500; a plain number is
        // used as it stands.
        if (amount["bl"]) change = n / 100 * actor->maxHP;
        if (amount["fuhao"] == "*") change = actor->maxHP * n;
        if (amount["fuhao"] == "/") change = actor->maxHP / n;
        actor->modifyHP(change);
    } else {
        // Called for what it leaves on the row: the parsed amount is under "valObj" before the
        // actor gets the row.
        checkVal(row);
        actor->addBufferObj(row);
    }
    if (isDisposed()) return;

    // An effect id goes before a model; a row with both shows just the effect.
    if (row["eid"].truthy()) return playEffect(row["eid"], row);
    if (const std::string model = row["model"].str(); !model.empty()) {
        const size_t colon = model.find(':');
        const Value options = Value::record({{"o", row}});
        // "fire:boom" shows "fire.zmc" with the clip name "boom"; without a colon the whole text
        // names the resource.
        if (colon != std::string::npos) options.set("mcName", model.substr(colon + 1));
        actor->showEffect(model.substr(0, colon) + ".zmc", "effect", options);
    }
}

// "num" counts the times a row is applied, and each pass writes the rest back to the row. With num
// 3 and numTime 1000 it is applied at 0, 1000 and 2000 ms, and num ends at 0. A row without num is
// applied once and handed to endRow after numTime.
void ExecBufferLogic::scheduleRow(const Value& row) {
    if (row.has("num") && row["num"].isPresent()) {
        const double left = row["num"].toNumber() - 1;
        row.set("num", left);
        const double interval = row["numTime"].toNumber();
        if (left > 0 && row["numTime"].isPresent() && !isNaN(interval)) {
            const auto id = ZSetTimeout::setTimeout(bind(&C::repeatRow), interval, row);
            delayIdCatch_.push_back({PendingKind::Row, id, row});
        }
    } else if (row["numTime"].isPresent()) {
        // A row started again while it runs gets its full time anew; the old timer would end it
        // early.
        ZSetTimeout::clearTimeout(row["timeoutID"].toNumber());
        row.set("startTime", ZSetTimeout::getNow());
        // This timer is kept on the row and not in delayIdCatch_, so cancelAllDelayCatch and
        // dispose leave it running. endRow therefore checks for disposal itself.
        row.set("timeoutID", ZSetTimeout::setTimeout(bind(&C::endRow), row["numTime"].toNumber(), row));
    }
}

void ExecBufferLogic::repeatRow(const Value& row) {
    if (isDisposed()) return;
    // The entry whose timer has fired goes before the row starts again, because scheduleRow adds a
    // new one.
    if (const int index = indexOf(row); index >= 0) removeAt(index);
    start(row);
}

void ExecBufferLogic::endRow(const Value& row) {
    if (isDisposed() || !actor_) return;
    row.remove("timeoutID");
    actor_->bufferDispose(row);
}

// Stuns.

void ExecBufferLogic::xuanyun(double time) {
    if (isDisposed() || !fighter_) return;
    const Value other = parsedIn(actor_->mcObj().opt("property"), "other");
    if (const Value resistance = other.opt("眩晕抗性"); resistance.isPresent()) {
        if (Util::randomProbability(resistance.toInt())) return;
    }

    const double now = ZSetTimeout::getNow();
    if (const Value running = bufferObj["眩晕"]; running.isPresent()) {
        // A stun of 2000 ms begun 500 ms ago has 1500 left: a new one of 1000 is ignored, one of
        // 1800 takes over.
        const double remaining = running["time"].toNumber() - (now - running["execTime"].toNumber());
        if (remaining > time) return;
    }

    bufferObj.set("眩晕", Value::record({{"time", time}, {"execTime", now}}));
    // Left running, the old timer would end the new stun too soon.
    ZSetTimeout::clearTimeout(std::exchange(stunId_, 0));
    stunId_ = ZSetTimeout::setTimeout(bind(&C::stunEnd), time);
    actor_->xuanyun(0);
}

void ExecBufferLogic::stunEnd() {
    stunId_ = 0;
    if (isDisposed() || !fighter_) return;
    bufferObj.remove("眩晕");
    fighter_->xuanyunFin();
}

// Timed effect clips.

bool ExecBufferLogic::resistsElement(const Value& property) const {
    const Value element = property.opt("属性");
    // An effect without an element cannot be resisted. With one, the chance is rolled first, and
    // if that fails the lists in immune can still turn it away.
    if (!property.has("属性")) return false;
    const Value eother = parsedIn(actor_->fightData(), "eother");
    if (const Value chance = eother.opt("免疫概率"); chance.isPresent()) {
        if (Util::randomProbability(chance.toInt())) return true;
    }
    return immune(element.str());
}

// A fresh call has no pending; delayShowFire passes the record of the waiting entry instead.
// keepNum counts showings that are keepTime apart: with 3, they come at 0, 1 and 2 times keepTime,
// and the effect ends at 3 times. With keepNum 0 there is one showing, held for keepTime or for
// the life of a given clip; with neither, nothing is held.
void ExecBufferLogic::playEffectLogic(const Value& libObj, std::string_view mcName, const Value& property,
                                      double keepNum, double keepTime, double speed, uint32_t color,
                                      const Value& pending, const Ref<ZClip>& zm) {
    if (isDisposed() || !actor_ || actor_->isDispose()) return;
    const Ref<ZGameSprite> actor = actor_;
    if (resistsElement(property)) return;
    // Here the first showing waits as well. The test of pending keeps it from being put off again
    // when its timer fires.
    if (property.has("延迟") && pending.isAbsent() && keepTime != 0 && keepNum != 0)
        return delayShow(libObj, mcName, property, keepNum, keepTime, color, speed, zm);

    Ref<ZClip> clip = zm;
    // While isZuandiIng is set, no clip is made and no property applied, but tint, speed and the
    // count of showings go on.
    if (!actor->isZuandiIng) {
        if (!clip) {
            if (ZAssetManager::getInstance()->getMCObject(libObj, mcName).isAbsent())
                return Log::debug("没有找到动画:" + std::string(mcName), Log::ERROR);
            if (!guardQuietly([&] { clip = clipFor(libObj, mcName, property); }) || !clip) return;
        }
        applyProperties(property, clip);
        if (isDisposed() || actor->isDispose()) return;
    }
    if (color != ZClip::kNoTint) actor->setColor(color);
    if (speed != 1) actor->setBufferTimeScale(speed);

    if (keepNum != 0 && !zm) {
        const double left = keepNum - 1;
        if (pending.isAbsent()) return delayShow(libObj, mcName, property, left, keepTime, color, speed, zm);
        const int index = indexOf(pending);
        // The properties just applied may have ended this very entry; then no new timer is set.
        if (index < 0) return;
        pending.set("keepNum", left);
        ZSetTimeout::clearTimeout(delayIdCatch_[index].id);
        delayIdCatch_[index].id = ZSetTimeout::setTimeout(bind(&C::delayShowFire), keepTime, pending);
    } else if (keepTime != 0 || zm) {
        keepEffect(property, actor->isZuandiIng ? nullptr : clip, color, speed, keepTime,
                   static_cast<bool>(zm));
    }
}

Ref<ZClip> ExecBufferLogic::clipFor(const Value& libObj, std::string_view mcName, const Value& property) {
    const Value lib = libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
    for (auto entry = delayIdCatch_.rbegin(); entry != delayIdCatch_.rend(); ++entry) {
        // A live clip of the same name and library is used again, the newest entry first. Entries
        // can therefore share a clip, which is why endClip looks for other holders.
        const auto held = entry->o.opt("zm").as<ZClip>();
        if (held && !held->isDispose() && held->mcName() == mcName && held->libObj().same(lib)) return held;
    }
    return actor_->showEffectLib(libObj, mcName, 1, kNaN, property);
}

void ExecBufferLogic::applyProperties(const Value& property, const Ref<ZClip>& zm) {
    if (!property.isRecord()) return;
    const Ref<ZGameSprite> actor = actor_;
    for (const auto& [key, value] : property.entries()) {
        if (key == "攻击判定") {
            const auto attacker = property["gs"].as<ZGameSprite>();
            // Without an attacker the blow is left out, and the other properties still apply.
            if (!attacker) continue;
            const Value box = property["ho"];
            double scale = kTickDamageScale;
            if (box.opt("hitNumScale").isPresent()) {
                // A tick deals 0.1 of a blow, and a hitNumScale of 2 makes that 0.2. "max" lifts
                // it to a full blow only where hitNumScale is not given.
                scale *= box["hitNumScale"].toNumber();
            } else if (box.opt("max").isPresent()) {
                scale = 1;
            }
            actor->underAttackModifyHPLogic(
                attacker, Value::record({{"gs", attacker}, {"h_o", box}, {"isBuffer", true}}), scale, 1);
        } else if (key == "挨打动作") {
            const std::string label = value.isPresent() && !value.str().empty() ? value.str() : "挨打";
            // The hurt move is skipped for an actor that is in a jump line, already being hit,
            // getting up, or without such a label.
            if (actor->isJumpLineing || actor->isUnderAttack() || !actor->getIsExistLabel(label) ||
                actor->currPlayLabel() == "起身")
                continue;
            // Holds just for this change of label and is cleared straight after it.
            actor->isNoEvade = true;
            actor->isHoleMovie = false;
            actor->gotoPlayLabel(label);
            actor->isNoEvade = false;
        } else if (key.view() == "恢复hp") {
            const std::string amount = value.str();
            const bool isPercent = !amount.empty() && amount.back() == '%';
            const double n = Value(isPercent ? amount.substr(0, amount.size() - 1) : amount).toNumber();
            actor->modifyHP(isPercent ? n / 100 * actor->maxHP : n);
        } else if (key == "行走速率") {
            actor->setWalkScale(value.toNumber());
        } else if (key == "沉默") {
            actor->setIsSilent(true);
        } else if (key == "混乱") {
            actor->setCrazy(true);
        } else if (key == "霸体" && !isNaN(value.toNumber())) {
            // Taken off the record, so that the next showing with the same record does not set the
            // armour again.
            property.remove("霸体");
            armourClip(value.toNumber(), zm);
        }
        // Any of these properties may lead to a disposal, so the check stands inside the loop.
        if (isDisposed() || actor->isDispose()) return;
    }
}

void ExecBufferLogic::armourClip(double strength, const Ref<ZClip>& zm) {
    const Ref<ZGameSprite> actor = actor_;
    // NaN means that no armour effect is running. Only the first one stores the actor's own
    // amount; a second would otherwise take the raised armour for the original.
    if (isNaN(srcBati_)) srcBati_ = truthy(actor->srcBtNum) ? actor->srcBtNum : 0;
    // With 300 of his own, a strength of 500 replaces the amount, while 200 would lower it and so
    // only calls recoveryBt.
    if (srcBati_ == 0 || strength > srcBati_) {
        actor->setBatiNum(strength);
    } else {
        actor->recoveryBt();
    }
    // The changed armour lasts until the last clip leaves this list; see dropArmourClip.
    if (zm && std::ranges::count(batiClips_, zm) == 0) batiClips_.push_back(zm);
    if (!isListeningToBreak_) {
        isListeningToBreak_ = true;
        actor->addEventListener(ZGameSprite::EVENT_BATI_DISABLE, bind(&C::armourBreakHandle));
    }
}

void ExecBufferLogic::keepEffect(const Value& property, const Ref<ZClip>& zm, uint32_t color, double speed,
                                 double keepTime, bool isGivenClip) {
    const std::string element = elementOf(Value::record({{"property", property}})).str();
    if (!element.empty()) {
        // Earlier effects of the element end before the new entry is added, or endElement would
        // take that one out as well.
        endElement(element);
        actor_->addKeepProperty(element);
    }
    const Value o = Value::record({{"zm", zm}, {"property", property}, {"color", color}, {"speed", speed}});
    Pending entry{PendingKind::Kept, 0, o};
    if (zm && isGivenClip) {
        // A given clip ends the effect by its own disposal, so its entry has no timer. Otherwise
        // the clip is held open and the timer ends it.
        zm->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::keptClipDisposed));
    } else {
        if (zm) zm->completeDispose = false;
        entry.id = ZSetTimeout::setTimeout(bind(&C::keptTimeout), keepTime, o);
    }
    delayIdCatch_.push_back(std::move(entry));
}

void ExecBufferLogic::delayShow(const Value& libObj, std::string_view mcName, const Value& property,
                                double keepNum, double keepTime, uint32_t color, double speed,
                                const Ref<ZClip>& zm) {
    // A waiting showing of the same clip from the same library gives way to the new one. Walking
    // from the back keeps the remaining indexes right as entries go.
    for (int i = static_cast<int>(delayIdCatch_.size()) - 1; i >= 0; --i) {
        const Pending& entry = delayIdCatch_[i];
        if (entry.kind != PendingKind::Delayed || entry.o["mcName"] != mcName ||
            !entry.o["libObj"].equals(libObj))
            continue;
        ZSetTimeout::clearTimeout(entry.id);
        removeAt(i);
    }
    if (const std::string element = property.opt("属性").str(); property.has("属性") && !element.empty()) {
        endElement(element);
        actor_->addKeepProperty(element);
    }
    const Value o = Value::record({{"libObj", libObj},
                                   {"mcName", mcName},
                                   {"keepNum", keepNum},
                                   {"keepTime", keepTime},
                                   {"property", property},
                                   {"color", color},
                                   {"speed", speed},
                                   {"zm", zm}});
    delayIdCatch_.push_back(
        {PendingKind::Delayed, ZSetTimeout::setTimeout(bind(&C::delayShowFire), keepTime, o), o});
}

void ExecBufferLogic::delayShowFire(const Value& o) {
    const int index = indexOf(o);
    // No entry for this record means that the effect was cancelled in the meantime.
    if (isDisposed() || index < 0) return;
    // The last showing was one keepTime ago. The entry has to be gone before the two calls below,
    // since both read the list.
    if (!(o["keepNum"].toNumber() > 0)) {
        removeAt(index);
        forgetElement(elementOf(o).str());
        restoreState();
        return;
    }
    playEffectLogic(o["libObj"], o["mcName"].str(), o["property"], o["keepNum"].toNumber(),
                    o["keepTime"].toNumber(), 1, ZClip::kNoTint, o, o["zm"].as<ZClip>());
}

void ExecBufferLogic::playEffect(const Value& eid, const Value& row) {
    guardQuietly([&] {
        const Value table = ZAssetManager::getInstance()->getLibObj(kSkillTable);
        const Value effect = table.opt("特效表").opt(eid.toKey())[0];
        if (effect.opt("model").isAbsent() || effect["model"].str().empty()) return;
        // A copy, so that the row is not written into the skill table itself.
        const Value options = effect.shallowCopy();
        options.set("o", row);
        actor_->showEffect(effect["model"].str() + ".zmc", "effect", options);
    });
}

// Ending effects.

void ExecBufferLogic::keptTimeout(const Value& o) {
    if (!isDisposed()) endKept(o);
}

void ExecBufferLogic::keptClipDisposed(const Event& event) {
    if (isDisposed()) return;
    const Value target = event.target;
    // Walks over a copy, because endKept takes entries out of the list.
    for (const Pending& entry : std::vector(delayIdCatch_)) {
        if (entry.kind == PendingKind::Kept && entry.o["zm"].same(target)) endKept(entry.o);
    }
}

void ExecBufferLogic::armourBreakHandle() {
    if (isDisposed()) return;
    // Cleared before the effects end, so that dropArmourClip does not take the listener off a
    // second time.
    isListeningToBreak_ = false;
    actor_->removeEventListener(ZGameSprite::EVENT_BATI_DISABLE, bind(&C::armourBreakHandle));
    for (const Pending& entry : std::vector(delayIdCatch_)) {
        const auto zm = entry.o.opt("zm").as<ZClip>();
        if (entry.kind == PendingKind::Kept && zm && std::ranges::count(batiClips_, zm) > 0) endKept(entry.o);
    }
}

// The listener goes first, because endClip can dispose the clip and that would call back into
// here. The entry goes before restoreState, forgetElement and endClip, which all look at what is
// left in the list. If it is already gone, only the clip is seen to.
void ExecBufferLogic::endKept(const Value& o) {
    const auto zm = o["zm"].as<ZClip>();
    if (zm) {
        zm->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::keptClipDisposed));
        dropArmourClip(zm);
    }
    if (const int index = indexOf(o); index >= 0) {
        ZSetTimeout::clearTimeout(delayIdCatch_[index].id);
        removeAt(index);
        restoreState();
        forgetElement(elementOf(o).str());
    }
    if (zm) endClip(zm);
}

void ExecBufferLogic::dropArmourClip(const Ref<ZClip>& zm) {
    // Goes on only when the last armour clip leaves; other clips and earlier ones change nothing.
    if (std::erase(batiClips_, zm) == 0 || !batiClips_.empty()) return;
    if (isListeningToBreak_) {
        isListeningToBreak_ = false;
        actor_->removeEventListener(ZGameSprite::EVENT_BATI_DISABLE, bind(&C::armourBreakHandle));
    }
    // Gives the actor his stored amount back, and the NaN lets the next armour effect store it
    // afresh.
    actor_->setBatiNum(std::exchange(srcBati_, kNaN), false);
}

void ExecBufferLogic::endClip(const Ref<ZClip>& zm) {
    if (!zm || zm->isDispose()) return;
    for (const Pending& entry : delayIdCatch_) {
        // Another entry still uses this clip, so it stays open.
        if (entry.o.opt("zm").same(zm)) return;
    }
    // "销毁" is tried before "结束". A clip with neither label fades out over half a second and is
    // then disposed.
    for (const Key label : {Key("销毁"), Key("结束")}) {
        if (!zm->getIsExistLabel(label)) continue;
        zm->completeDispose = true;
        zm->gotoPlayLabel(std::string(label.view()));
        return;
    }
    Tween::to(zm, kFadeSeconds, {{"alpha", 0}}, {.onComplete = Function([zm] { zm->dispose(); })});
}

// For entries already taken out of the list: one still in it would count as a holder and keep its
// own clip open.
void ExecBufferLogic::endClipOf(const Value& o) {
    const auto zm = o.opt("zm").as<ZClip>();
    if (!zm) return;
    zm->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::keptClipDisposed));
    dropArmourClip(zm);
    endClip(zm);
}

// Leaves the actor's keep property and state alone. keepEffect and delayShow add the same element
// again at once, and cancelProperty clears up itself.
void ExecBufferLogic::endElement(std::string_view element) {
    for (const Pending& entry : std::vector(delayIdCatch_)) {
        if (elementOf(entry.o) != element) continue;
        // Ending an earlier clip may have removed this entry since the copy was made.
        const int index = indexOf(entry.o);
        if (index < 0) continue;
        ZSetTimeout::clearTimeout(entry.id);
        removeAt(index);
        endClipOf(entry.o);
    }
}

void ExecBufferLogic::cancelProperty(std::string_view elements) {
    if (isDisposed()) return;
    // "火|冰" ends the two elements one after the other.
    for (const std::string& element : text::split(elements, "|")) {
        const size_t before = delayIdCatch_.size();
        endElement(element);
        // An unchanged size means that no entry had this element, so there is nothing to undo.
        if (delayIdCatch_.size() == before) continue;
        forgetElement(element);
        restoreState();
    }
}

void ExecBufferLogic::cancelAllDelayCatch() {
    if (isDisposed()) return;
    // The list is emptied and the timers stopped before any clip ends, so endClip and
    // forgetElement find no holder left. Repeating rows stop as well; a running stun has its own
    // timer and goes on.
    const std::vector<Pending> entries = std::exchange(delayIdCatch_, {});
    for (const Pending& entry : entries) ZSetTimeout::clearTimeout(entry.id);
    for (const Pending& entry : entries) {
        endClipOf(entry.o);
        forgetElement(elementOf(entry.o).str());
    }
    restoreState();
}

void ExecBufferLogic::forgetElement(std::string_view element) {
    if (element.empty() || !actor_) return;
    for (const Pending& entry : delayIdCatch_) {
        // Another entry still has the element, so the actor keeps it.
        if (elementOf(entry.o) == element) return;
    }
    actor_->removeKeepProperty(element);
}

// Works out the actor's state from the entries that are left, so an ended effect has to be out of
// the list before this runs.
void ExecBufferLogic::restoreState() {
    const Ref<ZGameSprite> actor = actor_;
    if (!actor || actor->isDispose()) return;
    const auto propertyOf = [](const Pending& entry) { return entry.o.opt("property"); };

    if (actor->walkScale() != 1 || actor->isSilent() || actor->crazy()) {
        double walk = 1;
        for (const Pending& entry : delayIdCatch_) {
            if (!propertyOf(entry).has("行走速率")) continue;
            // The earliest entry with a walking speed decides, whereas tint and speed below go by
            // the newest.
            walk = propertyOf(entry)["行走速率"].toNumber();
            break;
        }
        actor->setWalkScale(walk);
        actor->setIsSilent(
            std::ranges::any_of(delayIdCatch_, [&](const Pending& e) { return propertyOf(e).has("沉默"); }));
        // Confusion is only lifted here, once no entry asks for it; applyProperties is what sets
        // it.
        if (std::ranges::none_of(delayIdCatch_, [&](const Pending& e) { return propertyOf(e).has("混乱"); }))
            actor->setCrazy(false);
    }

    std::optional<uint32_t> color;
    std::optional<double> speed;
    // Tint and speed may come from different entries: an older red one at speed 0.5 and a newer
    // blue one at speed 1 give blue at 0.5.
    for (auto entry = delayIdCatch_.rbegin(); entry != delayIdCatch_.rend() && !(color && speed); ++entry) {
        if (!color && hasColor(entry->o)) color = entry->o["color"].toUint();
        if (!speed && hasSpeed(entry->o)) speed = entry->o["speed"].toNumber();
    }
    actor->setColor(color.value_or(ZClip::kNoTint));
    actor->setBufferTimeScale(speed.value_or(1));
}

// Questions.

Value ExecBufferLogic::checkKeep(Key key) const {
    // Gives the newest entry's own record, not a copy, or an absent value when no property has the
    // key.
    for (auto entry = delayIdCatch_.rbegin(); entry != delayIdCatch_.rend(); ++entry) {
        if (entry->o.opt("property").has(key)) return entry->o;
    }
    return {};
}

bool ExecBufferLogic::immune(std::string_view element) const {
    for (const Pending& entry : delayIdCatch_) {
        const Value property = entry.o.opt("property");
        // "属性免疫" on any entry covers every element, while a "免疫" list covers those it names.
        if (property.has("属性免疫") || listsElement(property, element)) return true;
    }
    if (!actor_) return false;
    if (listsElement(actor_->bindObj, element)) return true;
    // Asked last, after the running effects and bindObj: the immunity in the actor's own clip
    // data.
    return listsElement(parsedIn(actor_->mcObj(), "property"), element);
}

bool ExecBufferLogic::hasPendingClip(std::string_view mcName) const {
    return std::ranges::any_of(delayIdCatch_, [&](const Pending& entry) {
        // A delayed showing names its clip in the record; a kept one is known only by the clip it
        // holds.
        if (entry.o.opt("mcName").isPresent()) return entry.o["mcName"] == mcName;
        const auto zm = entry.o.opt("zm").as<ZClip>();
        return zm && zm->mcName() == mcName;
    });
}

int ExecBufferLogic::indexOf(const Value& o) const {
    // Compares identity and not content, so two effects with equal records stay apart. Gives -1
    // when the record has no entry.
    const auto found =
        std::ranges::find_if(delayIdCatch_, [&](const Pending& entry) { return entry.o.same(o); });
    return found == delayIdCatch_.end() ? -1 : static_cast<int>(found - delayIdCatch_.begin());
}

void ExecBufferLogic::removeAt(int index) {
    // The index has to be a present one. Later entries move up, so indexes and references to them
    // taken before this call no longer hold.
    delayIdCatch_.erase(delayIdCatch_.begin() + index);
}

void ExecBufferLogic::dispose() {
    if (isDisposed()) return;
    // Unlike cancelAllDelayCatch, this stops the timers but leaves the clips and the actor's tint,
    // speed and armour as they are.
    for (const Pending& entry : delayIdCatch_) ZSetTimeout::clearTimeout(entry.id);
    delayIdCatch_.clear();
    ZSetTimeout::clearTimeout(std::exchange(stunId_, 0));
    if (actor_ && isListeningToBreak_)
        actor_->removeEventListener(ZGameSprite::EVENT_BATI_DISABLE, bind(&C::armourBreakHandle));
    batiClips_.clear();
    bufferObj = Value::record();
    actor_ = nullptr;
    fighter_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
