/*
 * Gives the debug console its commands for the stage switcher and does their work.
 * registerCommands ties command words to the functions and lambdas here, and these fetch the
 * switcher or the world again on each call, so a command acts on whatever stage is current when it
 * arrives. Commands that have an answer for the console send it through reply, while the memory
 * commands write to the log. clearAllMemory takes the running game apart in numbered parts, and
 * memoryDisposeCheck then shows what is still held.
 */
#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/UIState.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "movie/script/ExecZScript.h"
#include "platform/display/Quad.h"
#include "platform/font/TextField.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowCurrScriptLogic;

constexpr double kDebugObjectX = 500;
constexpr uint32_t kRed = 0xFF0000;

// Text made up of spaces counts as no id at all, so callers need only test whether the MaybeText
// is filled.
MaybeText nonBlank(std::string_view part) {
    const std::string trimmed = text::trim(part);
    return trimmed.empty() ? MaybeText() : MaybeText(trimmed);
}

/// A command's answer goes to the console client that sent it.
void reply(std::string_view text, const MaybeText& client) {
    const auto link = DebugUDP::getInstance()->udp;
    link->sendToClientByName(Value::record({{"type", "showLog"}, {"name", link->name()}, {"value", text}}),
                             client);
}

void turnstage(std::string_view parameter) {
    const std::vector<std::string> parts = text::split(parameter, ",");
    const MaybeText sceneID = parts.size() >= 2 ? nonBlank(parts[0]) : MaybeText();
    // A lone part is the war id, while with two or more the first is the scene and the second the
    // war. So "12" asks for war 12 with no scene, "3,12" for war 12 in scene 3, and a third part
    // is ignored.
    const MaybeText warID = parts.empty() ? MaybeText() : nonBlank(parts.size() >= 2 ? parts[1] : parts[0]);
    // Without a usable id nothing is parsed, and the current stage stays as it is.
    if (sceneID || warID) C::getInstance()->parse(sceneID, warID);
}

void allpersons(std::string_view, const MaybeText& client) {
    const auto world = ZWorld::instance;
    if (!world) return reply("没有找到场景", client);

    std::string names;
    int index = 0;
    for (const Ref<BasicPerson>& person : world->persons) {
        // The made-up name is written back to the person, so that modifyperson can then find that
        // person by the name listed here. The index counts named persons too: the third person
        // becomes p_2 even if the first two have names.
        if (person->name.empty()) person->name = fmt::format("p_{}", index);
        names += person->name + "<br/>";
        ++index;
    }
    reply(names, client);
}

// Expects "name hp value" with single spaces; words after the third are ignored. A property other
// than hp changes nothing, but the current health is still sent back. Too few words, or a standard
// exception on the way, end in the parameter error reply.
void modifyperson(std::string_view parameter, const MaybeText& client) {
    const auto world = ZWorld::instance;
    if (!world) return reply("没有找到场景", client);
    try {
        const std::vector<std::string> words = text::split(text::trim(parameter), " ");
        if (words.size() < 3) throw std::invalid_argument("three words");
        const auto actor = world->getChildByGameSpriteName(words[0]).as<ZGameSprite>();
        if (!actor) return reply("没有找到对象:" + words[0], client);
        if (words[1] == "hp") {
            const std::string& value = words[2];
            // A percentage is taken of maxHP, not of the current hp: "-50%" with a maxHP of 200
            // gives -50 / 100 * 200 = -100. Without the sign the number is passed on as it stands.
            const double change = value.ends_with("%") ? Value(value.substr(0, value.size() - 1)).toNumber() /
                                                             100 * actor->maxHP
                                                       : Value(value).toNumber();
            actor->modifyHP(change);
        }
        reply(fmt::format("hp:{} maxHP:{}", actor->hp, actor->maxHP), client);
    } catch (const std::exception&) {
        reply("参数错误", client);
    }
}

void removefollower(std::string_view parameter) {
    const auto switcher = C::getInstance();
    for (const Value& follower : switcher->currGameStageInfo.opt("farr").items()) {
        if (follower.opt("name") != text::trim(parameter)) continue;
        // The record from the list itself is handed over, because removeWarFollower looks for that
        // very object and not for an equal one. The loop has to end here, as the list it walks has
        // just lost an entry.
        switcher->removeWarFollower(follower);
        switcher->saveCurrGameStageInfo();
        return;
    }
}

void batidisablenum(std::string_view parameter) {
    const double num = Value(parameter).toNumber();
    // Text that is no number stops the command before the stage record or the hero is touched.
    if (std::isnan(num)) return;

    const auto switcher = C::getInstance();
    // The value goes into the stage record as well as to the hero, so it can be read back through
    // getFightObj later. The record keeps the number as typed, while the hero gets it as an
    // integer. With no hero on the stage just the record changes.
    switcher->setFightObj("batiDisableNum", num);
    if (const auto hero = switcher->user()) {
        hero->setBatiDisableNum(toInt(num));
        hero->recoveryBt();
    }
}

}  // namespace

void ShowCurrScriptLogic::registerCommands() {
    DebugUDP::addCommend("turnstage", turnstage, "跳转场景").set("parameter", "warID 或者 sceneID,warID");
    DebugUDP::addCommend("allpersons", allpersons, "显示场景中的所有人物");
    DebugUDP::addCommend("modifyperson", modifyperson, "修改人物属性");
    DebugUDP::addCommend("removefollower", removefollower, "移除随从");
    DebugUDP::addCommend(
        "checkhold", [] { trace(fmt::format("hold:{}", GameUtil::checkIsHold())); }, "hold检测");
    DebugUDP::addCommend(
        "memorycontinueparse", [] { C::getInstance()->continueParse(); }, "继续下面的解析，内存调试用");
    DebugUDP::addCommend(
        "clearallmemory", [](std::string_view p) { C::getInstance()->clearAllMemory(p); }, "清除所有内存");
    DebugUDP::addCommend(
        "memorydisposecheck", [] { C::getInstance()->memoryDisposeCheck(); }, "检测内存数据清除情况");
    // Just the exact text "true" switches the mode on; other text, even "TRUE" or "1", switches it
    // off.
    DebugUDP::addCommend(
        "memorydebug", [](std::string_view p) { C::getInstance()->isMemoryDebug = p == "true"; },
        "启动或者关闭memorydebug模式");
    DebugUDP::addCommend("batidisablenum", batidisablenum, "设置护甲的损耗值");
    DebugUDP::addCommend("createdebug", [](std::string_view p) { C::getInstance()->createDebug(p); });
}

// Keeps one debug object at a time: the one before is disposed first, whatever the type. A type
// other than "1" to "4" therefore just removes the current object.
void ShowCurrScriptLogic::createDebug(std::string_view type) {
    if (debugging_.cq) Util::disposeDisplay(std::exchange(debugging_.cq, nullptr));

    const auto place = [this](const Ref<DisplayObject>& made) {
        debugging_.cq = made;
        made->setX(kDebugObjectX);
        Util::root()->addChild(made);
    };
    if (type == "1") {
        place(make<Quad>(10, 10, kRed));
    } else if (type == "2") {
        TextFormat format;
        format.size = 30;
        place(make<TextField>("debug", format));
    } else if (type == "3" || type == "4") {
        const bool isUI = type == "4";
        ZAssetManager::load(isUI ? "alert2.zmc" : "气泡.zmc", isUI ? "ui" : "other",
                            [place, isUI](const Value& lib) {
                                // If the library could not be had, nothing is placed and the slot
                                // stays empty.
                                if (lib.isAbsent()) return;
                                isUI ? place(make<ZUI>(lib)) : place(make<ZClip>(lib));
                            });
    }
}

// A blank parameter runs all fourteen parts in order, and a number runs just that part, counted
// from 1: "3" disposes ShowTalkLogic alone. Text that matches no number runs none of them. The
// steps before and after the list run in every case.
void ShowCurrScriptLogic::clearAllMemory(std::string_view p) {
    Util::pauseAll(false);
    disposeAll();
    if (debugging_.cq) Util::disposeDisplay(std::exchange(debugging_.cq, nullptr));

    const auto assets = ZAssetManager::getInstance();
    // Parts that test an instance pointer do so to avoid creating a singleton merely to clear it.
    // The order matters in a full run: clearHoldLib comes before the assets are disposed with
    // holdLibArr as argument, whereas part 11 on its own passes that list as it stands.
    const std::vector<std::function<void()>> parts = {
        [] { disposeWorld(); },
        [] { ZLoading::disposeInstance(); },
        [] {
            if (ShowTalkLogic::instance) ShowTalkLogic::instance->dispose();
        },
        [] {
            if (ShowStageLogic::instance) ShowStageLogic::instance->initShowNPC = nullptr;
        },
        [] {
            if (ShowMissionLogic::instance) ShowMissionLogic::instance->disposeInit();
        },
        [] {
            if (ParseMosterLogic::instance) ParseMosterLogic::instance->zw = nullptr;
        },
        [] { Preload::getInstance()->dispose(); },
        [] { ExecZScript::disposeAll(); },
        [] {
            if (ShowStageLogic::instance) ShowStageLogic::instance->zw = nullptr;
        },
        [] { GameConnect::getInstance()->clearHoldLib(); },
        [assets] { assets->disposeAll(GameConnect::getInstance()->holdLibArr); },
        [] { ZClip::disposeAll(); },
        [] { ZImage::disposeAll(); },
        [] {
            ZSetTimeout::clearAll();
            if (ZSetTimeout::instance) ZSetTimeout::instance->dispose();
        },
    };
    const std::string wanted = text::trim(p);
    for (size_t index = 0; index < parts.size(); ++index) {
        if (wanted.empty() || wanted == std::to_string(index + 1)) parts[index]();
    }
    AnimationClock::purge();
    Log::debug(fmt::format("场景上显示对象个数:{}", Util::root()->numChildren()));
}

void ShowCurrScriptLogic::disposeWorld() {
    if (ZWorld::instance) ZWorld::instance->dispose();
}

// Frees nothing and just logs counts and names, so it can be run before and after clearAllMemory
// to compare. Both lists are taken before the first log line.
void ShowCurrScriptLogic::memoryDisposeCheck() {
    const std::vector<Ref<ZClip>> clips = ZClip::memoryDebugCatch();
    const std::vector<AnimationClock::Member> members = AnimationClock::members();
    Log::debug(fmt::format("zmLen:{}", clips.size()));
    Log::debug(fmt::format("zimgLen:{}", ZImage::memoryDebugCatch().size()));
    Log::debug(fmt::format("timeoutLen:{}", ZSetTimeout::timeoutLen()));
    Log::debug(fmt::format("{}", members.size()));
    Log::debug("----------------start------------------------");
    for (const Ref<ZClip>& clip : clips)
        Log::debug(fmt::format("{} {}", ZAssetManager::getInstance()->getLibName(clip->libObj()).value_or(""),
                               clip->mcName()));
    Log::debug("----------------------------------------");
    for (const AnimationClock::Member& member : members) {
        // Clock members that are clips are logged by library and clip name, the others by their
        // own text. A library without a known name leaves the first field empty.
        const auto clip = member.object.as<ZClip>();
        Log::debug(clip ? fmt::format("{} {}",
                                      ZAssetManager::getInstance()->getLibName(clip->libObj()).value_or(""),
                                      clip->mcName())
                        : member.object->toText());
    }
    if (ZWorld::instance)
        Log::debug(fmt::format("worldSpritesLen:{}", ZWorld::instance->worldSprites.size()));
    Log::debug("----------------end------------------------");
}

}  // namespace quorin
