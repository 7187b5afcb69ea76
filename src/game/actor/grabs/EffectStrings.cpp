/*
 * Turns comma-separated designer texts into effects on, or near, an actor. One path parses a text,
 * unwraps a nested one, judges its chance and condition, sorts its keys, and then either plays the
 * effect on the actor or hands a record back to the caller. The other path spawns separate sprites
 * into a lane of the world through timers. When a named library has not arrived, both paths queue
 * its load and call themselves again with the same text. Clips attached to the actor are kept in
 * addEffectCatch, which the stacking, placement and disposal code share.
 */
#include <algorithm>
#include <cmath>
#include <ranges>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The actor: effect and spawn texts, and effects beside the actor.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The library that every fight shares, and its clip that carries an effect text which names none.
constexpr std::string_view kSharedEffectLib = "effect";
constexpr std::string_view kEmptyEffectClip = "空Buffer效果";
/// Spawns after the first wait a random time below this, unless the text says.
constexpr double kDefaultSpawnGapMs = 500;
/// The fall of a spawn from the sky, in design units.
constexpr double kDefaultFallSpeed = 20;
// Both fall values are multiplied by Util::powerScale where they are used, and so are the 速度 and
// 加速度 of a text that replace them.
constexpr double kDefaultFallAcceleration = 3;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("showEffectByString", &C::showEffectByString)
                          .method("playEffectByStr", &C::playEffectByStr)
                          .method("addEffect", &C::addEffect)
                          .method("removeEffect", &C::removeEffect);

/// Keys of an effect text that steer it, and keys that go to the buffer runner as properties.
constexpr std::string_view kControlKeys[] = {"特效",     "配置",     "延迟",         "概率",
                                             "条件",     "眩晕",     "束缚逻辑",     "速率",
                                             "叠加颜色", "持续次数", "持续间隔时间", "持续时间"};
// 延迟 stands in both lists on purpose of use: it steers the start here and also travels on in the
// property record.
constexpr std::string_view kPropertyKeys[] = {
    "霸体", "行走速率", "攻击力",   "防御力",   "ss",       "延迟",     "免疫", "取消属性",
    "b",    "al",       "缩放",     "方向",     "攻击判定", "挨打动作", "属性", "沉默",
    "混乱", "属性免疫", "束缚免疫", "道具反弹", "束缚时间", "强制地面"};

bool isListed(std::span<const std::string_view> keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

// A null value makes a key a property whatever its name, so such a key is not taken for a clip.
// The prefix test admits a whole family of keys that begin with 恢复.
bool isPropertyKey(std::string_view key, const Value& value) {
    return value.isNull() || isListed(kPropertyKeys, key) || key.starts_with("恢复");
}

/// A loaded library by the pinyin of a designer's name, or absent.
Value libraryNamed(std::string_view name) {
    return ZAssetManager::getInstance()->getLibObj(PinYinUtil::toPinyin(name));
}

/// Effect libraries come from the effect folder, except the one that every fight shares: the world loads
/// that one from "other", and a text that names it before it has arrived must find it there too.
void queueEffectLibrary(const std::string& libName, const Function& retry) {
    const auto assets = ZAssetManager::getInstance();
    const bool isShared = PinYinUtil::toPinyin(libName) == kSharedEffectLib;
    // The comparison above uses the pinyin form because kSharedEffectLib is written that way,
    // while addLoad gets the name as the designer wrote it. The retry is handed over before
    // loadStart, so it is registered when loading begins.
    assets->addLoad(libName, isShared ? "other" : "effect", retry);
    assets->loadStart();
}

/// A clip that an effect or spawn text names: by a key without a value, a clip of `ownLib`; else the value,
/// in the library named by the key.
struct NamedClip {
    // Empty for a clip of the actor's own library. playEffectByStr reads that as "nothing to load"
    // and does not queue a library for it.
    std::string libName;
    Value lib;
    std::string mcName;
};

// A text "a:b" style pair with key a and value b means clip b in library a, while a key a with an
// empty value means clip a in `ownLib`.
NamedClip clipOf(std::string_view key, const Value& value, const Value& ownLib) {
    if (value.str().empty()) return {"", ownLib, std::string(key)};
    return {std::string(key), libraryNamed(key), value.str()};
}

/// A scale of "0.5_1.5" is chosen anew for each spawn.
double scaleOf(const Value& s) {
    // An absent scale reads as "1". With the range "0.5_1.5" and a random number of 0.25 the
    // result is 0.5 + 1.0 * 0.25 = 0.75.
    const std::vector<std::string> parts = text::split(s.textOr("1"), "_");
    if (parts.size() == 2) {
        const double low = Value(parts[0]).toNumber();
        const double high = Value(parts[1]).toNumber();
        if (!isNaN(low) && !isNaN(high)) return low + (high - low) * Util::getRandom();
    }
    // A range with a part that is not a number, or a text of three or more parts, ends up here and
    // yields 1.
    const double one = Value(s.textOr("1")).toNumber();
    return parts.size() == 1 && !isNaN(one) ? one : 1;
}

}  // namespace

// Adds no data of its own to the facet: what must outlast a call lives in the actor, in the effect
// or in the captures of a timer.
struct ZGameSprite::EffectStrings : ActorFacet {
    using ActorFacet::ActorFacet;

    /// What an effect text asks of the buffer runner.
    struct Effect {
        NamedClip clip;
        // sortKeys writes into this straight away, so it has to start as a record and not as an
        // absent value.
        Value property = Value::record();
        double keepNum = 0;
        // Taken from 持续间隔时间 when the text has that key, otherwise from 持续时间.
        double keepTime = 0;
        double speed = 1;
        uint32_t color = ZClip::kNoTint;
    };

    Value resolveInner(Value parsed, std::string_view dape);
    Effect sortKeys(const Value& parsed, const Ref<ZGameSprite>& gs, const Value& ho);
    void runEffect(const Effect& effect, double delay, const Ref<ZClip>& zm);
    void placeLane(const Value& place, int line);
    void spawnOne(const Value& params, const NamedClip& clip, const Ref<ZGameSprite>& gs, const Value& h_o,
                  const Value& place);
    void settleSpawnLayer(const Ref<ZGameSprite>& effect, const Value& params, const Value& h_o,
                          const Value& place);
    void effectFloorMotion(const Ref<ZGameSprite>& effect, const Value& params);
    void effectDisposed(const Event& event);
    void restack();
    /// The end of a spawned effect's lifetime.
    static void effectDispose(const Ref<ZGameSprite>& effect);
};

// Effect texts.

Value ZGameSprite::showEffectByString(std::string_view dape, int playType, const Ref<ZGameSprite>& gs,
                                      const Value& ho, const Ref<ZClip>& zm) {
    // The result tells the caller who does the work. Null means that the text gave no record. A
    // record with `ret` means that the text was dealt with here: refused, run, or left waiting for
    // its library. A record without it describes an effect that the caller has to run.
    Value parsed = Util::formatParams(Value(dape), ",");
    if (!parsed.isRecord()) return nullptr;
    // From here on the keys are those of the inner text. Of the outer text only the delay is
    // carried over, so a chance or condition has to stand in the inner one to count.
    parsed = effectStrings_->resolveInner(parsed, dape);
    if (!parsed.isRecord()) return nullptr;

    // The doubling for a causer with turnBackZGS comes before the conversion to a whole number, so
    // fractions count: 12.5 becomes 25.
    if (parsed.has("概率")) {
        const bool isReflected = gs && gs->turnBackZGS;
        const double chance = parsed["概率"].toNumber() * (isReflected ? 2 : 1);
        if (!Util::randomProbability(toInt(chance))) return Value::record({{"ret", false}});
    }

    const bool hasCon = parsed.has("条件");
    if (hasCon) {
        const std::string con = parsed["条件"].str();
        // Only a condition that begins with 属性 is tested, with the rest of the text naming what to
        // check. Any other condition passes, and its mere presence still counts as hasCon below.
        if (con.starts_with("属性") &&
            !checkKeepProperty(std::string_view(con).substr(std::string_view("属性").size())))
            return Value::record({{"ret", false}});
    } else if (playType == 2) {
        // A playType of 2 accepts only texts that carry a condition.
        return Value::record({{"ret", false}});
    }

    if (parsed.has("眩晕")) {
        // Without a condition, and with a playType other than 0, the stun is not applied: the
        // parsed record goes back for the caller to act on.
        if (!hasCon && playType != 0) return parsed;
        xuanyun(parsed["眩晕"].toNumber());
        return Value::record({{"ret", true}});
    }
    // Follows the same rule as the stun, but reports `ret` false after running, where the stun
    // reports true.
    if (parsed.has("束缚逻辑")) {
        if (!hasCon && playType != 0) return parsed;
        bindLogicByObj(parsed, gs);
        return Value::record({{"ret", false}});
    }

    const EffectStrings::Effect effect = effectStrings_->sortKeys(parsed, gs, ho);
    if (effect.clip.lib.isAbsent()) {
        // The call is made again once the library is there.
        const std::string text(dape);
        // The text is copied because `dape` is only a view and may be gone when the load ends. The
        // retry starts from that text, so chance and condition are judged anew, and its result
        // does not reach the first caller.
        const Function retry([self = Ref(this), text, playType, gs, ho, zm](const Value& lib) {
            // An absent library means that the load brought nothing; calling again then would
            // queue the same load over and over.
            if (lib.isPresent() && !self->isDispose()) self->showEffectByString(text, playType, gs, ho, zm);
        });
        queueEffectLibrary(effect.clip.libName, retry);
        return Value::record({{"ret", true}});
    }

    const double delay = parsed.opt("延迟").numberOr(0);
    // A given clip takes the effect whatever the playType is, and the caller is told `ret` false.
    if (zm) {
        effectStrings_->runEffect(effect, delay, zm);
        return Value::record({{"ret", false}});
    }
    // A condition that has passed makes the effect run here even when playType alone would leave
    // it to the caller.
    if (hasCon || playType == 0) {
        effectStrings_->runEffect(effect, delay, nullptr);
        return Value::record({{"ret", true}});
    }
    // Reached, for example, with playType 1, no condition and no clip. Nothing has been run yet.
    // The delay has no entry of its own, but a 延迟 in the text is found inside `property`.
    return Value::record({{"eObj", effect.clip.lib},
                          {"mcStr", effect.clip.mcName},
                          {"keepNum", effect.keepNum},
                          {"keepTime", effect.keepTime},
                          {"speed", effect.speed},
                          {"color", effect.color},
                          {"property", effect.property}});
}

// Unwraps one level only: the inner text is not searched for another 特效 or 配置. When both keys are
// there, 特效 wins. A text with neither is returned as it came, and an inner text that gives no
// record yields null.
Value ZGameSprite::EffectStrings::resolveInner(Value parsed, std::string_view dape) {
    const Value outerDelay = parsed.opt("延迟");
    Value inner;
    if (parsed.has("特效")) {
        inner = Util::formatParams(parsed["特效"], ",");
    } else if (parsed.has("配置")) {
        // The lookup key is the whole trimmed text, not just the value behind 配置.
        const MaybeText entry = Util::getPeizhi(text::trim(dape));
        inner = entry ? Util::formatParams(Value(*entry), ",") : Value(nullptr);
    } else {
        return parsed;
    }
    if (!inner.isRecord()) return nullptr;
    // An outer delay other than 0 replaces the inner one: outer 500 over inner 200 gives 500,
    // while outer 0 leaves 200 in force.
    if (outerDelay.isPresent() && outerDelay.toNumber() != 0) inner.set("延迟", outerDelay);
    return inner;
}

ZGameSprite::EffectStrings::Effect ZGameSprite::EffectStrings::sortKeys(const Value& parsed,
                                                                        const Ref<ZGameSprite>& gs,
                                                                        const Value& ho) {
    Effect effect;
    bool hasClip = false;
    // The first key that is neither control nor property names the clip; later ones of that kind
    // are ignored. A new control key must therefore be added to kControlKeys, or it could be
    // played as a clip.
    for (const auto& [key, value] : parsed.entries()) {
        const std::string_view name = key.view();
        if (isPropertyKey(name, value)) effect.property.set(key, value);
        if (isListed(kControlKeys, name) || isPropertyKey(name, value)) continue;
        if (!hasClip) effect.clip = clipOf(name, value, actor.libObj());
        hasClip = true;
    }
    // A text of properties alone still needs a clip to carry them, so the shared library's clip
    // steps in.
    if (!hasClip)
        effect.clip = {std::string(kSharedEffectLib), libraryNamed(kSharedEffectLib),
                       std::string(kEmptyEffectClip)};

    effect.keepNum = parsed.opt("持续次数").numberOr(0);
    effect.keepTime =
        parsed.has("持续间隔时间") ? parsed["持续间隔时间"].toNumber() : parsed.opt("持续时间").numberOr(0);
    effect.speed = parsed.opt("速率").numberOr(1);
    if (parsed.opt("叠加颜色").isPresent()) effect.color = parsed["叠加颜色"].toUint();
    // Numbers that could not be read would otherwise reach playEffectLogic as NaN; counts and
    // times fall back to 0, the speed to 1.
    for (double* number : {&effect.keepNum, &effect.keepTime}) {
        if (isNaN(*number)) *number = 0;
    }
    if (isNaN(effect.speed)) effect.speed = 1;
    // Set after the loop, so that keys of the same name in a text cannot replace the real causer
    // and hit record.
    effect.property.set("gs", gs);
    effect.property.set("ho", ho);
    return effect;
}

// The closure owns references to the actor and the clip and carries the effect by value, so
// nothing it needs disappears during the delay.
void ZGameSprite::EffectStrings::runEffect(const Effect& effect, double delay, const Ref<ZClip>& zm) {
    const Ref<ZGameSprite> self(&actor);
    const auto start = [self, effect, zm] {
        // The actor may have been disposed while the timer ran.
        if (self->isDispose()) return;
        self->playEffectLogic(effect.clip.lib, effect.clip.mcName, effect.keepNum, effect.keepTime,
                              effect.speed, effect.color, effect.property, zm);
    };
    if (delay > 0) {
        ZSetTimeout::setTimeout(Function(start), delay);
    } else {
        // Without a positive delay the effect starts within this call, before showEffectByString
        // returns.
        start();
    }
}

// Spawn texts.

void ZGameSprite::playEffectByStr(std::string_view str, const Ref<ZGameSprite>& gs, const Value& h_o,
                                  bool isDelay, const Value& pobj) {
    guard("propErr4", [&] {
        if (str == "遮罩") return;
        const Ref<ZGameSprite> causer = gs ? gs : Ref(this);
        const Value params = Util::formatParams(Value(str), ",");
        if (!params.isRecord()) return;
        const Value place = pobj.isRecord() ? pobj : Value::record();

        // The first pass of a delayed text records x, lane and direction now, so the spawn appears
        // where the actor stood when the text was played, not where it has moved to since. The
        // second pass comes with isDelay set, which keeps it from waiting again.
        if (params.has("延迟") && !isDelay) {
            if (place["x"].isAbsent()) place.set("x", x());
            // Takes the actor's present lane even if `pobj` named one, unlike the undelayed pass
            // below, which keeps a given lane.
            effectStrings_->placeLane(place, line());
            place.set("dir", causer->gameDirection());
            const std::string text(str);
            const Function later([self = Ref(this), text, gs, h_o, place] {
                if (!self->isDispose()) self->playEffectByStr(text, gs, h_o, true, place);
            });
            ZSetTimeout::setTimeout(later, params["延迟"].toNumber());
            return;
        }
        params.remove("延迟");

        if (place["x"].isAbsent()) place.set("x", x());
        // On the second pass of a delayed text this finds the lane recorded earlier.
        effectStrings_->placeLane(place, place["line"].isPresent() ? place["line"].toInt() : line());
        // The direction is that of the causer, which is the actor itself only when no `gs` was
        // given.
        if (place["dir"].isAbsent()) place.set("dir", causer->gameDirection());

        NamedClip clip;
        bool hasClip = false;
        // Each key that the spawn code reads must be listed here; an unlisted one that stands
        // before the clip's key would be taken for the clip.
        static constexpr std::string_view kSpawnKeys[] = {
            "延迟", "num",  "随机间隔时间", "s",    "跟随大小", "最小高", "最大高",   "随机x",
            "空中", "地面", "随机界",       "角度", "速度",     "加速度", "打击判定", "al",
            "b",    "ts",   "col",          "时间"};
        for (const auto& [key, value] : params.entries()) {
            if (isListed(kSpawnKeys, key.view()) || hasClip) continue;
            // A clip without a library is looked up in the causer's library, whereas
            // showEffectByString uses the actor's.
            clip = clipOf(key.view(), value, causer->libObj());
            hasClip = true;
        }
        if (!hasClip) return;

        const int num = params.opt("num").intOr(1);
        const bool hasGap = params.has("随机间隔时间");
        const double gap = hasGap ? params["随机间隔时间"].toNumber() : kDefaultSpawnGapMs;
        for (int i = num; i >= 1; --i) {
            // The pass with i equal to 1 is the one without a wait. With num 3 and no gap given,
            // two spawns wait a random time below 500 ms and the last pass waits 0. With a gap of
            // 200, all three wait a random time below 200.
            const double wait = (i == 1 && !hasGap) ? 0 : Util::getRandom() * gap;
            const bool exists = ZAssetManager::getInstance()->getMCObject(clip.lib, clip.mcName).isPresent();
            // A missing library is worth a load. Returning leaves the whole loop, because the
            // retry runs the full count again. It passes isDelay on, so a delay already served is
            // not repeated.
            if (!exists && !clip.libName.empty() && clip.lib.isAbsent()) {
                const std::string text(str);
                const Function retry([self = Ref(this), text, gs, h_o, isDelay, pobj](const Value& lib) {
                    if (lib.isPresent() && !self->isDispose())
                        self->playEffectByStr(text, gs, h_o, isDelay, pobj);
                });
                queueEffectLibrary(clip.libName, retry);
                return;
            }
            // The library is there, or is the causer's own, but has no such clip; loading would
            // not help, so the pass is logged and skipped.
            if (!exists) {
                Log::debug("没有找到动画文件:" + clip.mcName, Log::ERROR);
                continue;
            }
            const Function spawn([self = Ref(this), params, clip, causer, h_o, place] {
                self->effectStrings_->spawnOne(params, clip, causer, h_o, place);
            });
            // The extra millisecond sends even the spawn without a wait through the timer, so
            // spawnOne has to check again that the actor still lives.
            ZSetTimeout::setTimeout(spawn, wait + 1);
        }
    });
}

// Lane 1 maps to mosterSp and line1, any other number to mosterSp2 and line2. Without a world only
// the number is stored, and `par` and `y` stay as they were.
void ZGameSprite::EffectStrings::placeLane(const Value& place, int line) {
    place.set("line", line);
    const auto scene = actor.world();
    if (!scene) return;
    place.set("par", line == 1 ? scene->mosterSp : scene->mosterSp2);
    place.set("y", line == 1 ? scene->line1 : scene->line2);
}

void ZGameSprite::EffectStrings::spawnOne(const Value& params, const NamedClip& clip,
                                          const Ref<ZGameSprite>& gs, const Value& h_o, const Value& place) {
    // The actor may have gone, or left its world, during the wait. settleSpawnLayer uses the world
    // without a test and relies on this one.
    if (actor.isDispose() || !actor.world()) return;
    guard("propErr3", [&] {
        const double scale = scaleOf(params.opt("s"));
        const auto effect =
            make<ZGameSprite>(clip.lib, clip.mcName, scale, false, false, kNaN, actor.inheritedMembers());
        double x = place["x"].toNumber();
        // The spread over the width `w` applies only when no hit record came with the text.
        if (h_o.isAbsent() && place["w"].isPresent()) x += Util::getRandom() * place["w"].toNumber();
        // One random number picks the side and another the distance: 50 at a powerScale of 1 moves
        // the effect by up to 50 to the left or right.
        if (params.opt("随机x").isPresent()) {
            const double sign = Util::getRandom() < 0.5 ? -1 : 1;
            x += sign * Util::getRandom() * params["随机x"].toNumber() * Util::powerScale;
        }
        if (params.has("打击判定")) {
            // A copy is changed, so the caller's hit record keeps its own `due`, `nhc` and
            // `isCross`. Without a hit record the effect gets an empty one.
            const Value point = h_o.isRecord() ? h_o.shallowCopy() : Value::record();
            point.remove("due");
            point.remove("nhc");
            if (h_o.isRecord()) point.set("isCross", false);
            effect->checkPoint = point;
        }

        // Fits the effect's width to the smaller side of the standing actor. An actor of 80 by 120
        // at scaleY 1, with `s` 0.5 and an effect 200 wide, gives 40 / 200 = 0.2. The width test
        // avoids a division by zero.
        if (params.has("跟随大小") && effect->width() > 0) {
            const double size = std::min(actor.waitWidth(), actor.waitHeight()) * actor.scaleY() * scale;
            effect->setScale(size / effect->width());
        }
        const double least = params.opt("最小高").toNumber() * Util::powerScale;
        const double most = params.opt("最大高").toNumber() * Util::powerScale;
        // The lower bound is applied first, so the upper one wins if they conflict. A height of 50
        // at scale 1 with a minimum of 100 goes to scale 2; a maximum of 80 then brings it to 2 *
        // 80 / 100 = 1.6.
        if (effect->height() > 0 && effect->height() < least)
            effect->setScale(effect->scale() * least / effect->height());
        if (effect->height() > most) effect->setScale(effect->scale() * most / effect->height());

        effect->setIsCheckBorder(false);
        effect->isCheckWorldBorder = false;
        // `gs` is the causer chosen in playEffectByStr, which falls back to the actor, so it is
        // set here. The effect takes its group from the causer, but its tint from the actor.
        effect->prop_user = gs;
        effect->setGroup(gs->group());
        if (params.opt("al").isPresent()) effect->setAlpha(params["al"].toNumber());
        if (params.opt("b").isPresent()) effect->setBlendMode(Util::getBlendMode(params["b"].str()));
        if (actor.color() != ZClip::kNoTint) effect->setColor(actor.color());
        effect->setShadowType(-1);
        effect->setWorld(actor.world());
        effect->setTouchable(false);
        if (params.opt("ts").isPresent()) effect->setTimeScale(params["ts"].toNumber());

        // With a 时间 in the text the timer set at the end takes care of the effect's end instead.
        if (effect->getLabels().size() == 0 && !params.has("时间")) effect->completeDispose = true;
        if (place["dir"].toNumber() < 0) {
            effect->turnLeft(true);
        } else {
            effect->turnRight(true);
        }
        // The height has to be set before settleSpawnLayer, which measures the drop from the top
        // of the camera to this y.
        effect->setY(place["y"].toNumber());
        effect->moveToX(x);
        settleSpawnLayer(effect, params, h_o, place);

        if (params.opt("角度").isPresent()) {
            guard("propErr2", [&] {
                const double angle = params["角度"].toNumber() * Util::ONER;
                effect->setRotation(angle * effect->gameDirection());
                // Shifts the start of a slanted fall back along its path so that it comes down at
                // the intended x. With an angle of a quarter pi, jumpY -300 and direction 1, the
                // start moves by -300. This needs the jumpY that settleSpawnLayer has set.
                if (params.has("空中"))
                    effect->moveToX(effect->x() +
                                    effect->jumpY() / std::tan(angle) * effect->gameDirection());
            });
        }
        // A falling effect already got its first label in settleSpawnLayer, and jumping again here
        // would override it.
        if (!params.has("空中")) {
            if (effect->getIsExistLabel("开始")) {
                effect->gotoPlayLabel("开始");
            } else {
                effect->gotoPlay(0);
            }
        }
        effect->setJScale(gs->srcJscale());
        if (params.has("空中")) effectFloorMotion(effect, params);

        // Switches `place` to the other lane only now, when this effect has been settled in its
        // own.
        if (params.has("随机界")) placeLane(place, place["line"].toInt() == 1 ? 2 : 1);
        // effectDispose is static and receives the effect as its argument, so the lifetime ends
        // properly even if the actor is disposed first.
        if (params.opt("时间").isPresent()) {
            effect->delayDispose = ZSetTimeout::setTimeout(Function(&EffectStrings::effectDispose),
                                                           params["时间"].toNumber(), effect);
        }
    });
}

// Chooses the parent layer. A falling effect stays in its lane's layer even if the text also has
// 地面; otherwise 地面, or a hit record whose onHit has hpt 1, moves it to the floor layer.
void ZGameSprite::EffectStrings::settleSpawnLayer(const Ref<ZGameSprite>& effect, const Value& params,
                                                  const Value& h_o, const Value& place) {
    guard("propErr1", [&] {
        const auto scene = actor.world();
        Ref<Sprite> layer = place["par"].as<Sprite>();
        if (params.has("空中")) {
            // With the camera top at 0 and the effect at y 500, jumpY becomes -500, which puts it
            // at the upper edge of the view.
            effect->setJumpY(scene->getCameraTop() - effect->y());
            effect->gotoPlayLabel(effect->getIsExistLabel("空中") ? "空中" : "开始");
        } else if (params.has("地面") || h_o.opt("onHit").opt("hpt") == 1) {
            layer = scene->floorSp;
        }
        if (layer) layer->addChild(effect);
        effect->assignLine(place["line"].toInt());
    });
}

void ZGameSprite::EffectStrings::effectFloorMotion(const Ref<ZGameSprite>& effect, const Value& params) {
    // 落地 becomes the floor label only when none is set and the clip has it; the tilt is then
    // dropped on touching the floor.
    if (effect->f_label().empty() && effect->getIsExistLabel("落地")) {
        effect->setF_label("落地");
        effect->touchFloorRotation = 0;
    }
    if (!effect->zml) return;
    const double speed = params.opt("速度").numberOr(kDefaultFallSpeed) * Util::powerScale;
    const double acceleration = params.opt("加速度").numberOr(kDefaultFallAcceleration) * Util::powerScale;
    effect->zml->setMovie(speed, 0, 0, 0, 1, true, Value::record({{"ax", acceleration}}));
}

// An effect that has a 销毁 label plays it as its ending, with completeDispose set beforehand; one
// without it is disposed at once. The effect may have ended before its timer fires, hence the
// first test.
void ZGameSprite::EffectStrings::effectDispose(const Ref<ZGameSprite>& effect) {
    if (!effect || effect->isDispose()) return;
    if (!effect->getIsExistLabel("销毁")) return effect->dispose();
    effect->completeDispose = true;
    effect->isHoleMovie = false;
    effect->gotoPlayLabel("销毁");
}

// Effects beside the actor.

void ZGameSprite::addEffect(const Ref<ZClip>& zm, bool isBehind, const Value& o) {
    // A clip that is already attached is ignored, so it has one entry and one dispose listener.
    if (!zm || std::ranges::any_of(addEffectCatch, [&](const AttachedEffect& e) { return e.zm == zm; }))
        return;

    if (const auto layer = parent()) {
        // With the actor at index 2, a clip behind it is inserted at 2 and pushes the actor to 3,
        // while a clip in front goes to 3.
        const int index = layer->getChildIndex(this);
        if (isBehind) {
            layer->addChildAt(zm, std::max(0, index));
        } else if (index + 1 >= layer->numChildren()) {
            layer->addChild(zm);
        } else {
            layer->addChildAt(zm, index + 1);
        }
    }
    zm->setJScale(jScale());
    zm->setDirection(gameDirection());
    // The area height is stored once, so placeEffects keeps the clip at the same height when the
    // actor's pose changes.
    addEffectCatch.push_back({zm, o, getAreaHeight(), isBehind});
    // A clip that ends by itself thereby leaves addEffectCatch without the owner's help.
    zm->addEventListener(EVENT_MC_DISPOSE, effectStrings_->bind(&EffectStrings::effectDisposed));
    flushPastPosition();
}

void ZGameSprite::EffectStrings::effectDisposed(const Event& event) {
    if (const auto zm = event.target.as<ZClip>()) actor.removeEffect(zm);
}

// Only unties the clip from the actor: it is neither disposed nor taken off the display list here.
void ZGameSprite::removeEffect(const Ref<ZClip>& zm) {
    if (!zm) return;
    zm->removeEventListener(EVENT_MC_DISPOSE, effectStrings_->bind(&EffectStrings::effectDisposed));
    std::erase_if(addEffectCatch, [&](const AttachedEffect& e) { return e.zm == zm; });
}

void ZGameSprite::flushBindDisplay() {
    ZGameClip::flushBindDisplay();
    if (!addEffectCatch.empty()) effectStrings_->restack();
}

void ZGameSprite::EffectStrings::restack() {
    const auto layer = actor.parent();
    if (!layer) return;
    // Walks over a copy, and reads both indices afresh for each clip, since each move shifts its
    // neighbours.
    for (const AttachedEffect& effect : std::vector(actor.addEffectCatch)) {
        if (!effect.zm || effect.zm->parent() != layer) continue;
        const int own = layer->getChildIndex(&actor);
        const int at = layer->getChildIndex(effect.zm);
        // Behind, with the actor at 2 and the clip at 4, the clip goes to 2 and the actor slides
        // to 3. In front, with the clip at 1 and the actor at 3, the clip goes to 3 and the actor
        // slides to 2.
        if (effect.isBehind && at > own) layer->setChildIndex(effect.zm, own);
        if (!effect.isBehind && at < own) layer->setChildIndex(effect.zm, own);
    }
}

void ZGameSprite::propKeepHandle(const Value& keep) {
    const auto clip = keep.opt("mc").as<ZClip>();
    // playType 0 makes the text run at once instead of being handed back, and a clip found under
    // `mc` becomes its target.
    if (keep.opt("dape").isPresent()) showEffectByString(keep["dape"].str(), 0, {}, {}, clip);
}

void ZGameSprite::addEffectFloorFun(const Ref<DisplayObject>& d) {
    if (const auto scene = placedWorld(); scene && scene->floorSp && d) scene->floorSp->addChild(d);
}

void ZGameSprite::disposeEffectStrings() {
    // The list is emptied first and each listener removed before its clip is disposed, so a
    // dispose event does not come back through removeEffect during the walk. The newest clip goes
    // first.
    const std::vector<AttachedEffect> effects = std::exchange(addEffectCatch, {});
    for (const AttachedEffect& effect : effects | std::views::reverse) {
        if (!effect.zm) continue;
        effect.zm->removeEventListener(EVENT_MC_DISPOSE,
                                       effectStrings_->bind(&EffectStrings::effectDisposed));
        guardQuietly([&] { effect.zm->dispose(); });
    }
}

}  // namespace quorin
