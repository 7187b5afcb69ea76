/*
 * Carries out the magic that skills call through the plugin table: raising corpses, lighting the
 * sky, healing, attack buffs, shields and summons. publish() binds the methods into that table.
 * The orb effects find a start point with effectPoint(), choose their targets from the world's
 * persons and send orbs; the effect itself happens in the arrival callback, which has to test the
 * target again because time has passed. Timed buffs of the hero live in addAtkCatch, where a later
 * arrival prolongs them and a timer ends them.
 */
#include "logic/service/MagicRenascence.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/light/StageLight.h"
#include "game/reward/ShowSpriteEffect.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin {

namespace {

constexpr uint32_t kSoulBlue = 0x00CCFF;
constexpr uint32_t kHealGreen = 0x00FF66;
constexpr uint32_t kBuffRed = 0xFF0000;
constexpr uint32_t kShieldYellow = 0xFFFF99;
constexpr std::string_view kCorpsePrefix = "尸体";
/// A corpse rises at the last of its orbs.
constexpr int kRaiseOrbs = 7;
constexpr std::string_view kDefaultAtk = "真破甲;无视霸体防御;time:1000";
constexpr std::string_view kDefaultAllAtk = "技能ID:法术力量";
constexpr std::string_view kDefaultShield = "配置:持续护盾";
constexpr std::string_view kDefaultShieldClip = "持续护罩";
constexpr std::string_view kDefaultPoint = "坐标点_1";
constexpr int kSkyLight = 5;
constexpr double kSkyBaseAlpha = 0.5;
constexpr double kSkySeconds = 1;
constexpr double kSkyKeepMs = 500;
/// The healer turns to itself below this share of its health.
constexpr double kSelfHealShare = 50;
constexpr double kAllAtkOrbScale = 4;
constexpr double kShieldOrbScale = 3;
constexpr double kHealEffectAlpha = 0.3;
constexpr double kBuffSoundVolume = 0.5;
constexpr double kSummonHiddenMs = 300;
constexpr double kMaxSmokeWidth = 350;
constexpr Key kWeaponGroup = "武器";
constexpr Key kGlowPictures = "_guang";
constexpr std::string_view kBladeLight = "刀光";

/// Hue, saturation, contrast and brightness of the weapon's glow while a timed attack buff runs.
constexpr double kGlowHue = -61.0 / 255;
constexpr double kGlowSaturation = 3.0 / 255;
constexpr double kGlowContrast = 2.0 / 255;
constexpr double kGlowBrightness = 3.0 / 255;

Ref<ZGameSprite> hero() {
    return RoleInfo::getInstance()->user();
}

bool isAlive(const Ref<ZGameSprite>& zg) {
    return zg && !zg->isDisposed() && !zg->isDie;
}

/// The world's persons, last first: a copy, since the effects may change the list.
std::vector<Ref<ZGameSprite>> personsLastFirst() {
    std::vector<Ref<ZGameSprite>> persons;
    // Without a world the list is empty, so the loops over it do nothing.
    if (!ZWorld::instance) return persons;
    for (auto it = ZWorld::instance->persons.rbegin(); it != ZWorld::instance->persons.rend(); ++it)
        persons.emplace_back(*it);
    return persons;
}

std::string textOf(const Value& v, std::string_view fallback) {
    // Absent and null both take the fallback; an empty string that was given is kept.
    return v.isPresent() && !v.isNull() ? v.str() : std::string(fallback);
}

uint32_t colorOf(double color, uint32_t fallback) {
    // NaN stands for a colour that was not given, so black, which is 0, can still be asked for.
    return std::isnan(color) ? fallback : toUint(color);
}

double numberOr(double n, double fallback) {
    return std::isnan(n) ? fallback : n;
}

/// The named point of the caster's frame, else the centre of its area of that id, in the caster's top layer.
std::optional<Point> effectPoint(const Ref<ZGameSprite>& zg, const std::string& pstr, bool isPosition = true,
                                 bool isArea = true) {
    if (!zg || pstr.empty()) return std::nullopt;
    std::optional<Point> local;
    if (isPosition) {
        // A named point wins over an area of the same name. show() and magicEffect() switch this
        // step off and accept areas only.
        if (const Value p = zg->getCurrPositionByName(Key(pstr)); p.isRecord())
            local = Point{p["x"].toNumber(), p["y"].toNumber()};
    }
    if (!local && isArea) {
        if (const Value a = zg->getCurrAreaById(Value(pstr)); a.isRecord()) {
            // Half the size is cut to a whole number: an area at x 10 with width 25 gives 22.
            local = Point{a["x"].toNumber() + toInt(a["w"].toNumber() / 2),
                          a["y"].toNumber() + toInt(a["h"].toNumber() / 2)};
        }
    }
    const auto top = zg->getTopParent();
    if (!local || !top) return std::nullopt;
    // The orbs are shown in the top layer, so the point has to be in its coordinates and not in
    // the caster's.
    return zg->localTo(top, *local);
}

void orbs(const Ref<ZGameSprite>& zg, Point from, uint32_t color, const Ref<ZGameSprite>& target,
          const Function& arrive, int num, double scale, int randType = 1) {
    // The caster must not be null here; the callers have made sure of that before. The arrival
    // callback runs for each orb, which is what raiseArrive() counts on.
    ShowSpriteEffect::getInstance()->show(zg->getTopParent(), from, color, target, arrive, {}, num, scale,
                                          randType);
}

double healthShare(const ZGameSprite& zg) {
    // A percentage and not a fraction, so it compares directly with kSelfHealShare.
    return zg.hp / zg.maxHP * 100;
}

/// An effect clip of the library "effect" that plays once where the actor stands, in its parent.
void playOnce(const ZGameSprite& at, std::string_view clip) {
    const std::string name(clip);
    // An actor outside the display tree, or a library without this clip, just means that no effect
    // is shown.
    if (!at.parent() || !Util::getMcObject("effect", Key(name))) return;
    const auto effect = at.parent()->addNew<ZClip>("effect", name);
    effect->setPosition(at.x(), at.superY());
    effect->completeDispose = true;
    effect->play();
}

std::string signature(std::string_view key, std::string_view rest) {
    return fmt::format("{}{}", key, rest);
}

/// The designer tool's help, as one signature line for each key.
constexpr std::pair<std::string_view, std::string_view> kDocs[] = {
    {"magicRenascence",
     "(zg:ZGameSprite 施法者,num:Number 不限制数量,pstr:String 区域ID,color:uint=0x00CCFF 光球颜色):void "
     "复活场景里所有的尸体"},
    {"colourOfSky",
     "(al:Number 背景透明度,r:int=255,g:int=255,b:int=255,keep:Number=500 保持的毫秒数):void 天空变亮或变暗"},
    {"magicEffect",
     "(zg:ZGameSprite 施法者,num:int 光球数量,pstr:String 区域ID,followZG:ZGameSprite=null 目标，空为主角,"
     "color:uint=0x00CCFF,scale:Number=1):void 只飞光球"},
    {"magicAddHP",
     "(zg:ZGameSprite 施法者,num:int 光球数量,pstr:String 坐标点或区域,followZG:ZGameSprite=null 目标,"
     "addHP:String 每个光球加血，可带%,color:uint=0x00FF66,scale:Number=1,randType:int=1 出现方式,"
     "maxAdd:Number=NaN 最多加到的百分比):void 给一个队友加血"},
    {"magicAddAtk",
     "(zg:ZGameSprite 施法者,pstr:String 坐标点或区域,buffStr:String=真破甲;无视霸体防御;time:1000 "
     "buffer):Boolean 给一个近战队友加攻击"},
    {"magicZhaohuan",
     "(zg:ZGameSprite 施法者,mosterID:String 怪物ID,pstr:String=坐标点_1,showType:int=0):void 召唤怪物"},
    {"magicBuffer",
     "(zg:ZGameSprite 施法者,target:ZGameSprite 目标,bufferStr:String buffer):void 执行buffer"},
    {"magicAddDef",
     "(zg:ZGameSprite 施法者,buffer:String=配置:持续护盾,checkBuffer:String=持续护罩 已有的护盾,"
     "color:uint=0xFFFF99,pstr:String=坐标点_1,followZG:ZGameSprite=null 目标):void 给队友加护盾"},
    {"magicAddDefSelf", "(zg:ZGameSprite 施法者):void 给自己加护盾"},
    {"magicAddBufferByArea",
     "(zg:ZGameSprite 施法者,areaID:String 区域ID,info:String 加血，可带%,type:int=1):void "
     "给区域里的队友加血"},
};

}  // namespace

Ref<MagicRenascence> MagicRenascence::instance;

Ref<MagicRenascence> MagicRenascence::getInstance() {
    if (instance) return instance;
    instance = make<MagicRenascence>();
    // Registered once, when the object is made, so that dispose() drops the buffs when the stage
    // changes.
    Util::addTurnStageDispose(Value(instance));
    return instance;
}

void MagicRenascence::construct() {
    publish();
}

void MagicRenascence::publish() {
    const Value table = Util::pluginObj;
    // An empty {} holds the place of an argument without a default, so that the later defaults
    // line up with their parameters; here only the colour has one.
    table.set("magicRenascence", bind(&MagicRenascence::show).withDefaults({{}, {}, {}, kSoulBlue}));
    table.set("colourOfSky",
              bind(&MagicRenascence::colourOfSky).withDefaults({{}, 255, 255, 255, kSkyKeepMs}));
    table.set("magicEffect",
              bind(&MagicRenascence::magicEffect).withDefaults({{}, {}, {}, nullptr, kSoulBlue, 1}));
    table.set(
        "magicAddHP",
        bind(&MagicRenascence::addHP).withDefaults({{}, {}, {}, nullptr, {}, kHealGreen, 1, 1, Value(kNaN)}));
    table.set("magicAddAtk", bind(&MagicRenascence::addAtk).withDefaults({{}, {}, Value(Text(kDefaultAtk))}));
    table.set("magicAddAllAtk",
              bind(&MagicRenascence::magicAddAllAtk).withDefaults({{}, {}, Value(Text(kDefaultAllAtk))}));
    table.set("magicZhaohuan",
              bind(&MagicRenascence::zhaohuan).withDefaults({{}, {}, Value(Text(kDefaultPoint)), 0}));
    table.set("magicBuffer", bind(&MagicRenascence::magicBuffer));
    // Bound without defaults: magicAddDef() fills in missing texts and the colour itself, through
    // textOf() and colorOf().
    table.set("magicAddDef", bind(&MagicRenascence::magicAddDef));
    table.set("magicAddDefSelf", bind(&MagicRenascence::magicAddDefSelf));
    table.set("magicAddBufferByArea",
              bind(&MagicRenascence::magicAddBufferByArea).withDefaults({{}, {}, {}, 1}));
    for (const auto& [key, rest] : kDocs) {
        const std::string name(key);
        Util::classdoc.set(Key(name), Util::parseClassDocStr(signature(key, rest)));
    }
}

// Raising corpses.

void MagicRenascence::show(const Ref<ZGameSprite>& zg, double, const Value& pstr, double color) {
    // The point comes from an area only. Each corpse gets kRaiseOrbs orbs whatever number the
    // caller passes, because raiseArrive() waits for exactly that many.
    const auto from = effectPoint(zg, pstr.str(), false, true);
    if (!from) return;
    for (const auto& person : personsLastFirst()) {
        // A corpse is known only by the label that its clip stands on.
        if (!person->getCurrLabel().starts_with(kCorpsePrefix)) continue;
        // One counter for each corpse, shared by the callbacks of its orbs, so that several
        // corpses can rise at the same time without mixing their counts.
        const auto arrivals = std::make_shared<int>(0);
        orbs(zg, *from, colorOf(color, kSoulBlue), person,
             Function([this, person, arrivals] { raiseArrive(person, arrivals); }), kRaiseOrbs, 1);
    }
}

void MagicRenascence::raiseArrive(const Ref<ZGameSprite>& corpse, const std::shared_ptr<int>& arrivals) {
    if (corpse->isDisposed()) return;
    // The first orb draws the circle on the ground, orbs two to six only count, and the seventh
    // raises the corpse.
    ++*arrivals;
    if (*arrivals == 1) playOnce(*corpse, "吸魂法阵");
    if (*arrivals != kRaiseOrbs) return;
    corpse->isHoleMovie = false;
    // The end label of the current label object goes first, and the general revival label is the
    // fallback. With neither, the corpse stays on its label.
    const std::string end = corpse->currLabelObj.opt("e_label").str();
    if (!end.empty()) {
        corpse->gotoPlayLabel(end);
    } else if (corpse->getIsExistLabel("复活")) {
        corpse->gotoPlayLabel("复活");
    }
}

// The sky.

void MagicRenascence::colourOfSky(double al, double, double, double, double keep) {
    const auto world = ZWorld::instance;
    if (!world) return;
    // The base values are set only when the world changes to this light. When it already has it,
    // the fade starts from whatever alpha the light has now.
    if (world->lightType() != kSkyLight) {
        world->setLightType(kSkyLight);
        if (world->slight) {
            world->slight->setLightBgAlpha(kSkyBaseAlpha);
            world->slight->setLightBgColor(0xFFFFFF);
            world->slight->flushLight(0);
        }
    }
    const Ref<StageLight> light = world->slight;
    if (!light) return;
    // The tween holds the light itself and not the world, so it goes on with the same light if the
    // world is replaced meanwhile.
    const auto alphaTo = [light](double from, double to, const Function& then) {
        return Tween::number(from, to, kSkySeconds,
                             [light](double a) {
                                 light->setLightBgAlpha(a);
                                 light->flushLight(0);
                             },
                             {.onComplete = then});
    };
    const double wait = numberOr(keep, kSkyKeepMs);
    // With the default wait this takes 2.5 seconds: one to reach the alpha asked for, half a
    // second of rest, and one to go back. It returns to the base alpha of 0.5, not to the alpha it
    // started from.
    alphaTo(light->lightBgAlpha(), al, Function([light, alphaTo, al, wait] {
                ZSetTimeout::setTimeout(Function([alphaTo, al] { alphaTo(al, kSkyBaseAlpha, {}); }), wait);
            }));
}

// Orbs without an effect.

void MagicRenascence::magicEffect(const Ref<ZGameSprite>& zg, int num, const Value& pstr,
                                  const Ref<ZGameSprite>& followZG, double color, double scale) {
    const auto from = effectPoint(zg, pstr.str(), false, true);
    // Without a target the orbs fly to the hero. Their arrival does nothing.
    const auto target = followZG ? followZG : hero();
    if (!from || !target) return;
    orbs(zg, *from, colorOf(color, kSoulBlue), target, Function([] {}), num, numberOr(scale, 1));
}

// Healing.

void MagicRenascence::addHP(const Ref<ZGameSprite>& zg, int num, const Value& pstr,
                            const Ref<ZGameSprite>& followZG, const Value& addHP, double color, double scale,
                            int randType, double maxAdd) {
    if (!zg) return;
    Ref<ZGameSprite> target = followZG;
    if (!target) {
        // NaN means that nobody has been found yet. Among equal shares the first one met stays,
        // which is the one later in the world's list.
        double lowest = kNaN;
        bool isCasterWeak = false;
        for (const auto& person : personsLastFirst()) {
            if (!isAlive(person) || person->group() != zg->group()) continue;
            const double share = healthShare(*person);
            if (person == zg && share < kSelfHealShare) isCasterWeak = true;
            if (std::isnan(lowest) || share < lowest) {
                lowest = share;
                target = person;
            }
        }
        // A caster below half its health comes before a friend who is worse off: at 40 % it heals
        // itself even if a friend has 10 %. It is also the target when no living member of its
        // group is found.
        if (isCasterWeak || !target) target = zg;
    }

    Value perOrb = addHP;
    // At least one orb flies, which also keeps the division below from dividing by zero.
    const int orbCount = std::max(1, num);
    if (!std::isnan(maxAdd)) {
        // A limit replaces the amount that was passed. With 300 of 1000 health, a limit of 50 and
        // four orbs, the gap is 200 and each orb heals 50. A target already at the limit gets 1
        // from each orb. The gap is measured at the cast, so damage during the flight is not made
        // up.
        const double gap = target->maxHP * maxAdd / 100 - target->hp;
        perOrb = gap <= 0 ? Value(1) : Value(gap / orbCount);
    }

    // Without a named point or area the orbs start half the caster's waiting height above its feet
    // line. That still needs a top layer; without one nothing is healed.
    std::optional<Point> from = effectPoint(zg, pstr.str());
    if (!from) {
        if (const auto top = zg->getTopParent())
            from = zg->parent() ? zg->parent()->localTo(top, {zg->x(), zg->superY() - zg->waitHeight() / 2})
                                : Point{zg->x(), zg->superY() - zg->waitHeight() / 2};
    }
    if (!from) return;
    orbs(zg, *from, colorOf(color, kHealGreen), target,
         Function([target, perOrb] { healStep(target, perOrb); }), orbCount, numberOr(scale, 1), randType);
}

void MagicRenascence::healStep(const Ref<ZGameSprite>& target, const Value& info) {
    // The target may have died while the orb was in the air. magicAddBufferByArea() relies on this
    // check too, as it does not test for life itself.
    if (!isAlive(target)) return;
    double amount = info.toNumber();
    // What does not read as a number is taken as a percentage: \"5%\" loses its last character and
    // gives 100 for a maximum of 2000. The pop needs the test for an empty text, since popping
    // from an empty string is undefined.
    if (std::isnan(amount)) {
        std::string text = info.str();
        if (!text.empty()) text.pop_back();
        amount = target->maxHP * Value(Text(text)).toNumber() / 100;
    }
    // A text without a number before its last character heals nothing.
    if (std::isnan(amount)) return;
    target->modifyHP(amount);
    if (const auto effect = target->showEffectLib(Value("effect"), "持续加血", 1)) {
        effect->setBlendMode(BlendMode::ADD);
        effect->setAlpha(kHealEffectAlpha);
    }
}

void MagicRenascence::magicAddBufferByArea(const Ref<ZGameSprite>& zg, const Value& areaID, const Value& info,
                                           int) {
    if (!zg || !zg->parent()) return;
    const Value area = zg->getCurrAreaById(areaID);
    if (!area.isRecord()) return;
    const double y = area["y"].toNumber();
    // The edges are moved into the caster's parent, to be compared with the x of the persons.
    double left = zg->localTo(zg->parent(), {area["x"].toNumber(), y}).x;
    double right = zg->localTo(zg->parent(), {area["x"].toNumber() + area["w"].toNumber(), y}).x;
    // A caster facing left mirrors its area.
    if (left > right) std::swap(left, right);
    for (const auto& person : personsLastFirst()) {
        if (person == zg || person->group() != zg->group()) continue;
        // Only x counts, so height makes no difference, and a person exactly on an edge is
        // outside.
        if (person->x() > left && person->x() < right) healStep(person, info);
    }
}

// Attack buffs.

bool MagicRenascence::addAtk(const Ref<ZGameSprite>& zg, const Value& pstr, const Value& buffStr) {
    const auto from = effectPoint(zg, pstr.str());
    if (!from) return false;
    Ref<ZGameSprite> target;
    // A hero of the caster's group is chosen before anyone else, even when the hero is the caster.
    // Only for other groups does the search below run.
    if (const auto h = hero(); h && !h->isDisposed() && h->group() == zg->group()) {
        target = h;
    } else {
        for (const auto& person : personsLastFirst()) {
            if (person == zg || person->group() != zg->group() || !isAlive(person)) continue;
            // Persons without a property record are passed over, and so are those whose \"ff\"
            // begins with the sign for far, which leaves the close fighters. The first one that
            // fits is taken.
            if (!person->mcObj().opt("property").isRecord()) continue;
            if (person->clipProperty("ff").str().starts_with("远")) continue;
            target = person;
            break;
        }
    }
    if (!target) return false;
    const std::string buff = textOf(buffStr, kDefaultAtk);
    orbs(zg, *from, kBuffRed, target, Function([this, target, buff] { buffStep(target, Value(Text(buff))); }),
         1, 1);
    // True means that the orb was sent; whether the buff takes hold is settled in buffStep() on
    // arrival.
    return true;
}

bool MagicRenascence::magicAddAllAtk(const Ref<ZGameSprite>& zg, const Value& pstr, const Value& buffStr) {
    const auto from = effectPoint(zg, pstr.str());
    if (!from) return false;
    const std::string buff = textOf(buffStr, kDefaultAllAtk);
    bool isSent = false;
    for (const auto& person : personsLastFirst()) {
        if (person == zg || person->group() != zg->group() || !isAlive(person)) continue;
        // One orb for each living friend, with the caster left out. The result is true as soon as
        // one was sent.
        orbs(zg, *from, kBuffRed, person,
             Function([this, person, buff] { buffStep(person, Value(Text(buff))); }), 1, kAllAtkOrbScale);
        isSent = true;
    }
    return isSent;
}

// Gives a pointer into the list, or null when the target has no entry. Adding or removing entries
// may move them, so use it at once and do not keep it.
MagicRenascence::AtkBuff* MagicRenascence::buffOf(const Ref<ZGameSprite>& target) {
    for (auto& buff : addAtkCatch) {
        if (buff.target == target) return &buff;
    }
    return nullptr;
}

void MagicRenascence::buffStep(const Ref<ZGameSprite>& target, const Value& buffStr) {
    if (!target || !target->parent() || target->isDisposed()) return;
    Util::playSound("吸", {}, {.volume = kBuffSoundVolume});

    AtkBuff* buff = buffOf(target);
    // The filter in f marks a timed buff that is running, since only glow() sets it.
    const bool isGlowing = buff && buff->f;
    // A running timed buff of the hero only lasts longer; any other arrival reads the string it carries.
    if (!isGlowing) {
        const Value bfo = Util::formatParams(buffStr);
        // A text that gives no record still leads to an entry, with no buffers in it.
        const Value parsed = bfo.isRecord() ? bfo : Value::record();
        if (parsed.has("time")) parsed.set("time", parsed["time"].toNumber());
        if (!buff) {
            addAtkCatch.push_back({.target = target});
            buff = &addAtkCatch.back();
        }
        buff->bfo = parsed;
    }
    const double time = buff->bfo.opt("time").toNumber();
    // The end is counted from this arrival: with a time of 1000, a second orb after 600 moves the
    // end from 1000 to 1600. The running timer is left alone, as buffTimeout() reads this value
    // when it fires.
    buff->timeout = Util::timestamp() + numberOr(time, 0);
    // The buffers of a running buff are already on the target, so applying them again would stack
    // them and start a second timer.
    if (isGlowing) return;

    applyBuffers(target, buff->bfo);
    // The glow and the timer belong to the hero alone. Other targets get the buffers but no f, so
    // their next arrival reads its string and applies it anew.
    if (target == hero() && !std::isnan(time)) {
        glow(target, *buff);
        ZSetTimeout::setTimeout(Function([this, target] { buffTimeout(target); }), time);
    }
}

void MagicRenascence::applyBuffers(const Ref<ZGameSprite>& target, const Value& bfo) {
    for (const auto& [key, value] : bfo.entries()) {
        // The time is for this class only and is no buffer. A skill ID starts a skill, and every
        // other key becomes a buffer row.
        if (key == "time") continue;
        if (key == "技能ID") {
            target->useSkillLogic(value.str());
            continue;
        }
        const Value row = Value::record({{"var", Value(Text(std::string(key)))}});
        // A key without a value, such as the first two of the default attack buff, gives a row
        // with a name and no \"val\".
        if (value.isPresent() && !value.isNull())
            row.set("val", ExecBufferLogic::checkVal(Value::record({{"val", value}})));
        target->addBufferObj(row);
    }
}

void MagicRenascence::glow(const Ref<ZGameSprite>& hero, AtkBuff& buff) {
    buff.f = make<ColorMatrixFilter>();
    buff.f->adjustHue(kGlowHue);
    buff.f->adjustSaturation(kGlowSaturation);
    buff.f->adjustContrast(kGlowContrast);
    buff.f->adjustBrightness(kGlowBrightness);
    hero->setImgGroupFilter(kWeaponGroup, buff.f);
    // Setting the tint gives back the one before it, which is kept for endBuff(). If there was
    // none, null is stored and endBuff() falls back to white.
    const Value before = hero->setImageColor(kGlowPictures, kBuffRed, "add");
    buff.srcImgColor = before.isRecord() ? before : Value(nullptr);
    hero->setGlobalEffectProperty(kBladeLight, std::string("ff0000"));
}

void MagicRenascence::buffTimeout(const Ref<ZGameSprite>& target) {
    AtkBuff* buff = buffOf(target);
    // No entry means that the buff was dropped in the meantime, for example by dispose(), and the
    // timer chain stops here.
    if (!buff) return;
    const double left = buff->timeout - Util::timestamp();
    // The buff was prolonged after this timer was set, so it waits for the rest: in the case of
    // 1000 and 600 it fires at 1000, finds 600 left and ends the buff at 1600.
    if (left > 0) {
        ZSetTimeout::setTimeout(Function([this, target] { buffTimeout(target); }), left);
        return;
    }
    endBuff(target);
}

void MagicRenascence::endBuff(const Ref<ZGameSprite>& target) {
    const auto it = std::ranges::find_if(addAtkCatch, [&](const AtkBuff& b) { return b.target == target; });
    if (it == addAtkCatch.end()) return;
    // Copied before the erase, which makes the iterator invalid, because the steps below still
    // need the keys, the filter and the old tint.
    const AtkBuff buff = *it;
    addAtkCatch.erase(it);
    for (const auto& [key, value] : buff.bfo.entries()) {
        if (key != "time") target->bufferDispose(Value(Text(std::string(key))));
    }
    // The filter is released even when the target is already disposed; only the resets of its
    // pictures need a living one.
    if (buff.f) buff.f->dispose();
    if (target->isDisposed()) return;
    target->setImgGroupFilter(kWeaponGroup, nullptr);
    target->setGlobalEffectProperty(kBladeLight, std::nullopt);
    const Value before = buff.srcImgColor;
    // The old colour goes back together with its blend mode. Without a stored colour the pictures
    // turn white.
    if (before.isRecord() && before.opt("col").isPresent()) {
        target->setImageColor(kGlowPictures, toUint(before["col"].toNumber()), before.opt("bm").str());
    } else {
        target->setImageColor(kGlowPictures, 0xFFFFFF);
    }
}

// Shields.

void MagicRenascence::magicAddDef(const Ref<ZGameSprite>& zg, const Value& buffer, const Value& checkBuffer,
                                  double color, const Value& pstr, const Ref<ZGameSprite>& followZG) {
    if (!zg) return;
    const std::string shield = textOf(buffer, kDefaultShield);
    const std::string shieldClip = textOf(checkBuffer, kDefaultShieldClip);
    const auto from = effectPoint(zg, textOf(pstr, kDefaultPoint));

    Ref<ZGameSprite> target = followZG;
    if (!target) {
        // Holds a fallback for when no fighter of the near or middle AI type is free. As the walk
        // is last first and overwrites it each time, it ends as the person earliest in the world's
        // list. When that is empty too, the caster shields itself.
        Ref<ZGameSprite> last;
        for (const auto& person : personsLastFirst()) {
            if (!isAlive(person) || person->group() != zg->group() || person == zg) continue;
            // Friends who already carry this shield are passed over, so repeated casts spread over
            // the group.
            if (person->getIsBufferIng(shieldClip)) continue;
            const auto ai = person->getAi();
            if (ai && (ai->type == "近" || ai->type == "中")) {
                target = person;
                break;
            }
            last = person;
        }
        if (!target) target = last ? last : zg;
    }
    if (!from) return;
    orbs(zg, *from, colorOf(color, kShieldYellow), target,
         Function([target, shield] { shieldArrive(target, shield); }), 1, kShieldOrbScale);
}

void MagicRenascence::shieldArrive(const Ref<ZGameSprite>& target, const std::string& buffer) {
    // Tested on arrival, as the target may have been disposed during the flight.
    if (target && !target->isDisposed()) target->showEffectByString(buffer);
}

// Naming the caster as the target skips the search, so a shield that is already running does not
// hold this one back.
void MagicRenascence::magicAddDefSelf(const Ref<ZGameSprite>& zg) {
    magicAddDef(zg, Value(Text(kDefaultShield)), Value(Text(kDefaultShieldClip)), kShieldYellow,
                Value(Text(kDefaultPoint)), zg);
}

// Works at once, with no orb in between.
void MagicRenascence::magicBuffer(const Ref<ZGameSprite>&, const Ref<ZGameSprite>& target,
                                  const Value& bufferStr) {
    if (target && !target->isDisposed()) target->showEffectByString(bufferStr.str());
}

// Summoning.

void MagicRenascence::zhaohuan(const Ref<ZGameSprite>& zg, const Value& mosterID, const Value& pstr, int) {
    if (!zg) return;
    const auto from = effectPoint(zg, textOf(pstr, kDefaultPoint));
    if (!from) return;
    const std::string id = mosterID.str();
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj"));
    // An ID leads to a list of rows, of which the first is used. A missing table, an unknown ID
    // and an empty list all end in the same log line, with nothing loaded.
    const Value rows = table.opt("怪物表").opt(Key(id));
    const Value row = rows.isList() && rows.size() > 0 ? rows[0] : Value();
    if (!row.isRecord()) {
        Log::debug(fmt::format("没有找到怪物ID为:{}的怪物", id), Log::ERROR);
        return;
    }
    std::string library = PinYinUtil::toPinyin(row.opt("model").str());
    // Added only when it is not there yet, so a model name that already has the ending works as
    // well.
    if (!library.ends_with(".zmc")) library += ".zmc";
    // Everything that summonRet() needs travels with the load, since the caster may move or turn
    // before the library arrives. x and y are in the caster's top layer, as of the cast.
    const Value cs = Value::record({{"dir", zg->gameDirection()},
                                    {"x", from->x},
                                    {"y", from->y},
                                    {"mcName", row.opt("mcName")},
                                    {"row", row},
                                    {"zg", zg},
                                    {"line", zg->line()}});
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(library, "person", bind(&MagicRenascence::summonRet), cs);
    assets->loadStart();
}

void MagicRenascence::summonRet(const Value& libObj, const Value& cs) {
    const auto world = ZWorld::instance;
    const auto caster = cs["zg"].as<ZGameSprite>();
    // The load may have failed, or the world may have gone while it ran; then nobody is summoned.
    if (!libObj || !world || !caster) return;
    const auto person = Value(Util::newPerson(libObj, cs["mcName"].str())).as<BasicPerson>();
    if (!person) return;

    // The row is the monster table's own: the caster's settings go into a copy of it.
    const Value data = cs["row"].shallowCopy();
    // The caster's own start settings replace those of the row, and the arguments are taken over
    // along with them.
    if (const Value init = caster->fightData().opt("fightInit"); init.isPresent()) {
        data.set("fightInit", init);
        data.set("initArgas", caster->fightData().opt("initArgas"));
    }
    person->setFightData(data);
    cs["dir"].toInt() == 1 ? person->turnRight(true) : person->turnLeft(true);
    person->setGroup(caster->group());
    person->prop_user = caster;
    world->addPerson(person, cs["line"].toInt());
    person->setIsCheckBorder(true);
    person->isCheckWorldBorder = true;
    // This has to come after addPerson(), because the conversion needs the parent of the new
    // person. Only x is taken from the cast point.
    const Point at = caster->getTopParent() && person->parent()
                         ? caster->getTopParent()->localTo(person->parent(), {cs["x"].toNumber(), 0})
                         : Point{cs["x"].toNumber(), 0};
    person->setX(at.x);
    // Until the timer fires the person is invisible, cannot be hit and has no running AI, while
    // the smoke plays in its place.
    person->setAlpha(0);
    person->setIsNoUnderAttack(true);
    const Ref<BasicPerson> summoned = person;
    ZSetTimeout::setTimeout(Function([summoned] {
                                // The stage may have disposed the person within those 300
                                // milliseconds.
                                if (summoned->isDisposed()) return;
                                summoned->setAlpha(1);
                                summoned->setIsNoUnderAttack(false);
                                if (const auto ai = summoned->getAi()) ai->start();
                            }),
                            kSummonHiddenMs);

    // NaN means not worked out yet. The first summon sets the limit, and later ones use it again.
    if (std::isnan(maxW)) maxW = kMaxSmokeWidth * Util::powerScale;
    if (caster->parent()) {
        // The waiting width is used when it is positive, otherwise the current width, and never
        // more than maxW.
        const double width = std::min(person->waitWidth() > 0 ? person->waitWidth() : person->width(), maxW);
        if (Util::getMcObject("effect", "变身烟")) {
            const auto smoke = caster->parent()->addNew<ZClip>("effect", "变身烟");
            // The smoke is fitted to the person: smoke 200 wide over a person 100 wide gets a
            // scale of 0.5. The test avoids a division by zero.
            if (smoke->width() > 0) smoke->setScale(width / smoke->width());
            // The absolute value comes first, so that the caster's direction alone decides whether
            // the smoke is mirrored.
            smoke->setScaleX(std::abs(smoke->scaleX()) * (caster->gameDirection() == 1 ? 1 : -1));
            smoke->setPosition(person->x(), person->superY());
            smoke->completeDispose = true;
            smoke->play();
        }
    }
}

void MagicRenascence::dispose() {
    for (auto& buff : addAtkCatch) {
        // Each entry has its own guard, so one filter that fails does not keep the others from
        // being released.
        guardQuietly([&] {
            if (buff.f) buff.f->dispose();
        });
    }
    // Timers that are still waiting find no entry in buffTimeout() after this and end quietly.
    addAtkCatch.clear();
}

}  // namespace quorin
