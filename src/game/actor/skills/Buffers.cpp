/*
 * Takes the rows that a skill names, copies them from the skill table and sends each one where it
 * belongs: to the runner at once, into the target's ledger or into the actor's own. The ledger,
 * bufferCatch, maps a key to a list of rows, and several sweeps thin it out by time, by count, by
 * condition or when an action ends. Effects that are running are held apart from it in
 * bufferCatchObj_, one for each var, together with their clip and timer. recoverDefault() puts
 * back the saved effects and colours, and disposeBuffers() empties both stores.
 */
#include <algorithm>
#include <cctype>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/combat/BatiLogic.h"
#include "game/combat/ExecBufferLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Params.h"

// The buffers on an actor: the ledger of the rows that are in force, their expiry, the running effects by
// what they change, kept properties, the instant effect of a skill, and the look that a skill's end restores.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr std::string_view kSkillTable = "jinengbiao.jobj";
constexpr std::string_view kBladeLight = "刀光";

/// How long a timed row is in force: `num` (1 when missing) times `numTime`.
double lifeOf(const Value& row) {
    // With num 3 and numTime 500 the life is 1500, and without num it is 500. It is compared with
    // differences of getNow().
    const Value num = row["num"];
    return (given(num) ? num.toNumber() : 1) * row["numTime"].toNumber();
}

// Such a row has neither a time nor a count, just an action. It lasts until clearBufferAction()
// takes it away, and bufferHitFin() passes over it.
bool isActionBound(const Value& row) {
    return !given(row["numTime"]) && given(row["action"]) && !given(row["num"]);
}

/// Removes what `isGone` picks from every list of the ledger, and the lists that this empties.
template <class Rule>
void sweepLedger(const Value& ledger, Rule&& isGone, const MaybeText& onlyKey = {}) {
    if (!ledger.isRecord()) return;
    for (const std::string& key : ledger.peek<Record>()->keys()) {
        // The key is compared whole: a sweep for "12" leaves the list "12_attack" alone.
        if (onlyKey && key != *onlyKey) continue;
        const Value list = ledger[key];
        if (!list.isList()) continue;
        // Runs backwards because removeAt() moves the later rows down. The rule is asked once for
        // each row, which matters since some rules also lower the row's count.
        for (int i = list.size() - 1; i >= 0; --i)
            if (isGone(list[i])) list.peek<List>()->removeAt(i);
        if (list.size() == 0) ledger.remove(key);
    }
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("execBufferByObj", &C::execBufferByObj)
                          .method("execBuffer", &C::execBuffer, {{}, true})
                          .method("getExecBufferLogic", &C::getExecBufferLogic)
                          .method("checkBufferTimeout", &C::checkBufferTimeout)
                          .method("bufferHitFin", &C::bufferHitFin)
                          .method("clearBufferAction", &C::clearBufferAction)
                          .method("removeBuffer", &C::removeBuffer)
                          .method("recoverDefault", &C::recoverDefault)
                          .method("execEffect", &C::execEffect)
                          .method("hiddenGlobalEffect", &C::hiddenGlobalEffect)
                          .method("addBufferObj", &C::addBufferObj)
                          .method("getBufferCatchObj", &C::getBufferCatchObj)
                          .method("bufferDispose", &C::bufferDispose, {{}, false})
                          .method("checkKeepProperty", &C::checkKeepProperty)
                          .method("addKeepProperty", &C::addKeepProperty)
                          .method("removeKeepProperty", &C::removeKeepProperty)
                          .field("bufferCatch", &C::bufferCatch)
                          .property("ebl", [](C& actor) { return actor.ebl; })
                          .field("srcGlobalEffect", &C::srcGlobalEffect)
                          .field("srcColorObj", &C::srcColorObj);

}  // namespace

struct ZGameSprite::Buffers : ActorFacet {
    using ActorFacet::ActorFacet;

    void distribute(const Value& list, std::string_view key, const Ref<ZGameSprite>& target,
                    const Value& action, const Value& hit);

    /// The names of the kept properties, each once.
    std::vector<std::string> keepProperty;
};

// Applying a skill's rows.

void ZGameSprite::execBufferByObj(const Value& skill, const Ref<ZGameSprite>& target, bool isRestartCD,
                                  const Value& hit) {
    if (!skill.isRecord()) return;
    if (isRestartCD && given(skill["cd"])) {
        // The cooldown starts before the rows are looked at, so it counts even if none of them
        // applies.
        if (!cdCatch.isRecord()) cdCatch = Value::record();
        cdCatch.put(skill["id"], ZSetTimeout::getNow());
    }
    execBufferById(skill["buffer"].str(), skill["id"].str(), target, skill["action"], hit);
}

void ZGameSprite::execBufferById(std::string_view ids, std::string_view key, const Ref<ZGameSprite>& target,
                                 const Value& action, const Value& hit) {
    const Value sheet = ZAssetManager::getInstance()->getLibObj(kSkillTable).opt("技能功能");
    if (sheet.isAbsent() || ids.empty()) return;

    // With neither a target nor a hit, the skill works on the actor itself. This is the one case
    // in which the copied list goes into the ledger as a whole.
    const bool isOnItself = !target && hit.isAbsent();
    const auto pieces = text::split(ids, ";");
    // The pieces run from last to first: "5;7" handles 7, then 5. A row can bring about the
    // actor's end, so that is tested before each piece.
    for (auto it = pieces.rbegin(); it != pieces.rend() && !isDispose(); ++it) {
        const Value entry = sheet.opt(Key(*it));
        if (!entry.isList()) continue;

        Value clones = Value::list();
        // The rows get execTime, action and a falling num written into them. Copies keep those
        // marks out of the shared table.
        for (const Value& row : entry.items()) clones.push(row.shallowCopy());
        if (isOnItself) {
            if (!bufferCatch.isRecord()) bufferCatch = Value::record();
            // The ledger and distribute() work on the same list, so what distribute() removes
            // disappears from the ledger too.
            bufferCatch.set(key, clones);
        }
        buffers_->distribute(clones, key, target, action, hit);
        // Drops the list if no row stayed in it. The identity test spares another list that has
        // meanwhile been put under the key, and the record test covers a ledger that was cleared
        // during the calls.
        if (isOnItself && clones.size() == 0 && bufferCatch.isRecord() && bufferCatch[key].same(clones))
            bufferCatch.remove(key);
    }
}

// Decides for each row where it goes. Rows that are run at once, passed on or refused leave the
// list, and what remains is meant for the actor itself. The walk is backwards because of the
// removals, and it stops if a row disposes the actor.
void ZGameSprite::Buffers::distribute(const Value& list, std::string_view key, const Ref<ZGameSprite>& target,
                                      const Value& action, const Value& hit) {
    const std::string ownKey(key);
    for (int i = list.size() - 1; i >= 0 && !actor.isDispose(); --i) {
        const Value row = list[i];
        if (given(row["con"]) && !actor.checkCon(row, target)) {
            list.peek<List>()->removeAt(i);
            continue;
        }
        // The life of a timed row is counted from here; both checkBufferTimeout() and
        // addBufferCatch() read it.
        row.set("execTime", ZSetTimeout::getNow());
        const bool isForTarget = row["target"] == "2";
        // These rows run at once and are not kept. One for the target needs a target, and one for
        // the actor runs just in a call without a target, so a hit does not set it off.
        if (row["countType"] == "3") {
            list.peek<List>()->removeAt(i);
            if (isForTarget && target) {
                target->execBuffer(row);
            } else if (!isForTarget && !target) {
                actor.execBuffer(row);
            }
        } else if (given(row["range"])) {
            list.peek<List>()->removeAt(i);
            // Kept on this actor, but only if the id found in the hit equals the row's range. The
            // suffix holds it apart from the skill's own list: skill 12 uses "12_underattack".
            if (hit.opt("u_o").opt("id") == row["range"]) actor.addBufferCatch(ownKey + "_underattack", row);
        } else if (isForTarget) {
            list.peek<List>()->removeAt(i);
            // Goes into the target's ledger, not this actor's; without a target the row is
            // dropped.
            if (target) target->addBufferCatch(ownKey + "_attack", row);
        } else {
            // The row stays in the list, but it comes into force only if execBufferById() has
            // entered that list in the ledger. The action noted here is what isActionBound() looks
            // for.
            row.set("action", action);
        }
    }
}

void ZGameSprite::addBufferCatch(std::string_view key, const Value& row) {
    if (!bufferCatch.isRecord()) bufferCatch = Value::record();
    if (!bufferCatch[key].isList()) bufferCatch.set(key, Value::list());
    const Value list = bufferCatch[key];

    for (int i = 0; i < list.size(); ++i) {
        const Value held = list[i];
        // A list holds one row for each id added here. While the old row lives the new one is
        // discarded, so repeated hits neither stack nor restart the clock. A row without numTime
        // never counts as over here.
        if (held.opt("id") != row["id"]) continue;
        // A live row keeps its place; one that has outlived its time gives it to the new one.
        const bool isOver =
            given(held["numTime"]) && ZSetTimeout::getNow() - held["execTime"].toNumber() > lifeOf(held);
        if (isOver) list.put(i, row);
        return;
    }
    list.push(row);
}

void ZGameSprite::execBuffer(const Value& row, bool isClone) {
    if (!row.isRecord()) return;
    const auto runner = getExecBufferLogic();
    // A clone lets the runner change its row without touching the caller's. Pass false when the
    // caller needs to share the row with the runner.
    if (runner) runner->start(isClone ? row.shallowCopy() : row);
}

Ref<ExecBufferLogic> ZGameSprite::getExecBufferLogic() {
    // Made on first use, but not for a disposed actor, so callers must expect null.
    if (!ebl && !isDispose()) ebl = make<ExecBufferLogic>(Ref(this));
    return ebl;
}

// Expiry.

void ZGameSprite::checkBufferTimeout() {
    const double now = ZSetTimeout::getNow();
    sweepLedger(bufferCatch, [&](const Value& row) {
        // The condition is tested again at each check, so a row goes as soon as it no longer
        // holds, whatever time or count is left.
        if (given(row["con"]) && !checkCon(row)) return true;
        // With num 2, numTime 500 and execTime 1000 the row goes once now is past 2000; at exactly
        // 2000 it still stands.
        if (given(row["numTime"])) return lifeOf(row) < now - row["execTime"].toNumber();

        // A row without a time loses one count at each call and goes when the count falls below 0.
        // From num 3 it stands at 2 after one call and at 1 after two.
        const double left = (given(row["num"]) ? row["num"].toNumber() : 1) - 1;
        row.set("num", left);
        return left < 0;
    });
}

void ZGameSprite::bufferHitFin() {
    sweepLedger(bufferCatch, [](const Value& row) {
        if (given(row["numTime"]) || isActionBound(row)) return false;
        // Here the last count is removed at once: num 3 becomes 2, then 1, and the third call
        // takes the row away. A row without time, action or count lasts for a single call.
        if (!given(row["num"]) || row["num"].toNumber() <= 1) return true;

        row.set("num", row["num"].toNumber() - 1);
        return false;
    });
}

// Ending a skill.

void ZGameSprite::clearBufferAction(const Value& skillId) {
    if (isModifyF_label) setF_label("");
    // An absent id stands for every list; otherwise the sweep keeps to the list of that skill.
    const MaybeText onlyKey = skillId.isAbsent() ? MaybeText() : MaybeText(skillId.toText());
    sweepLedger(bufferCatch, isActionBound, onlyKey);
    // The look is restored just when the current skill is the one that ends. Without this test the
    // end of another skill would reset the one still running.
    if (skillId.isAbsent() || (cso_.isRecord() && cso_["id"] == skillId)) recoverDefault();
}

void ZGameSprite::removeBuffer(const Value& key) {
    // Drops the whole list under the key, whatever time or count its rows have left.
    if (bufferCatch.isRecord() && key.isPresent()) bufferCatch.remove(key.toText());
}

void ZGameSprite::recoverDefault() {
    setCurrSkillObj(nullptr);
    gotoSkillObj = nullptr;

    if (srcGlobalEffect.isRecord()) {
        // The saved values are swapped out before they are applied. Whatever the setters save on
        // the way lands in the new record, not in the one being looped over, and a second call
        // finds nothing to restore.
        const Value saved = std::exchange(srcGlobalEffect, Value::record());
        for (const auto& [name, lib] : saved.entries()) setGlobalEffect(name.view(), lib.maybeText());
    }
    if (srcColorObj.isRecord()) {
        const Value saved = std::exchange(srcColorObj, Value::record());
        for (const auto& [link, look] : saved.entries())
            setImageColor(link.view(), look["col"].toUint(), look["bm"].str());
    }
}

// The instant effect, and the blade light.

void ZGameSprite::execEffect(std::string_view params) {
    const Value items = Util::formatParams(Value(params));
    for (const auto& [key, value] : items.entries()) {
        if (!given(value)) continue;
        std::string name(key.view());
        // Lets "HP" match "hp". The parameter is an unsigned char because std::tolower is
        // undefined for negative values, which the bytes of a Chinese name can have.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });

        const std::string text = value.str();
        const bool isPercent = text.find('%') != std::string::npos;
        // "20%" gives 20 and is taken as a share: with maxHP 500 it changes the hit points by 100.
        // Plain "20" changes them by 20. An entry that is not a number is skipped.
        const double amount = toNumber(text::before(text, "%"));
        if (isNaN(amount)) continue;
        if (name == "霸体" && btl) {
            btl->modifyNum(isPercent ? amount * maxBatiNum / 100 : amount);
        } else if (name == "hp") {
            modifyHP(isPercent ? amount * maxHP / 100 : amount);
        }
        // The change of hit points may end the actor, so the remaining entries are given up.
        if (isDispose()) return;
    }
}

void ZGameSprite::hiddenGlobalEffect(std::string_view geName, bool isHidden) {
    // Just the blade light gets special treatment; other effects are hidden or shown by the base
    // class.
    if (geName != kBladeLight) return ZGameClip::hiddenGlobalEffect(geName, isHidden);

    // The trail stays; what changes is its colour, from gold to the element of the actor's blows.
    const std::string library = isHidden ? "金刀光特效" : Util::formatDamTypeName(dam_type) + "刀光特效";
    setGlobalEffect(kBladeLight, library);
}

// Running effects.

void ZGameSprite::addBufferObj(const Value& row) {
    if (!row.isRecord()) return;
    const std::string var = row["var"].str();
    if (!bufferCatchObj_.isRecord()) bufferCatchObj_ = Value::record();
    // One effect runs for each var. Passing true ends the old row, its timer included, but hands
    // its clip back alive, so the picture goes on without a break.
    if (bufferCatchObj_[var].isPresent()) {
        // The new row takes over the clip of the one that it replaces.
        if (const auto clip = bufferDispose(Value(var), true)) row.set("zm", clip);
    }
    bufferCatchObj_.set(var, row);
}

namespace {

/// Ends an effect clip through the first of the labels that it has, or at once.
void endEffectClip(const Ref<ZClip>& clip, std::initializer_list<Key> labels) {
    if (!clip || clip->isDispose()) return;
    for (const Key label : labels) {
        if (!clip->getIsExistLabel(label)) continue;
        // Set before the jump, so it already holds when the label starts to play. A clip with none
        // of the labels is disposed directly.
        clip->completeDispose = true;
        clip->gotoPlayLabel(label.str(), true);
        return;
    }
    clip->dispose();
}

}  // namespace

// Ends a running effect, given as its row or by its var. With isOver the clip is returned
// untouched and the caller has to take care of it; otherwise it is ended here and the result is
// null.
Ref<ZClip> ZGameSprite::bufferDispose(const Value& rowOrVar, bool isOver) {
    try {
        const Value row = rowOrVar.isText() ? bufferCatchObj_.opt(Key(rowOrVar.view())) : rowOrVar;
        if (!row.isRecord()) return nullptr;

        const std::string var = row["var"].str();
        // Removes the entry only if it is this very row, so ending an old row cannot drop a newer
        // one under the same var.
        if (bufferCatchObj_.isRecord() && bufferCatchObj_[var].same(row)) bufferCatchObj_.remove(var);
        // A timer left running would fire for a row that has already ended. Both timer and clip
        // are taken off the row, so a second call for it finds nothing to end.
        if (const Value timer = row["timeoutID"]; given(timer)) ZSetTimeout::clearTimeout(timer);
        row.remove("timeoutID");
        const auto clip = row["zm"].as<ZClip>();
        row.remove("zm");
        if (isOver) return clip;

        endEffectClip(clip, {"结束", "销毁"});
    } catch (const std::exception& error) {
        // A failure is logged and ends in null, so disposeBuffers() can go on with the next row.
        trace(std::string("err:") + error.what());
    }
    return nullptr;
}

// Kept properties.

bool ZGameSprite::checkKeepProperty(std::string_view property) const {
    // An actor without the facet keeps nothing, so the answer is known without going through it.
    if (!buffers_.isMade()) return false;
    return std::ranges::count(buffers_->keepProperty, property) > 0;
}

void ZGameSprite::addKeepProperty(std::string_view property) {
    // The test keeps each name single, so one removeKeepProperty() undoes any number of additions.
    if (!checkKeepProperty(property)) buffers_->keepProperty.emplace_back(property);
}

void ZGameSprite::removeKeepProperty(std::string_view property) {
    std::erase(buffers_->keepProperty, property);
}

void ZGameSprite::disposeBuffers() {
    if (bufferCatchObj_.isRecord()) {
        // The store is emptied before the loop. bufferDispose() then finds no record to remove its
        // row from, and the one being looped over stays unchanged.
        const Value running = std::exchange(bufferCatchObj_, nullptr);
        for (const Value& row : running.items()) bufferDispose(row);
    }
    bufferCatchObj_ = nullptr;
    // Cleared before the runner is disposed, so code called from its disposal no longer meets it
    // through ebl.
    if (const auto runner = std::exchange(ebl, nullptr)) runner->dispose();
    bufferCatch = nullptr;
    if (buffers_.isMade()) buffers_->keepProperty.clear();
}

}  // namespace quorin
