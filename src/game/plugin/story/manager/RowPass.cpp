#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/talk/LargeTalk.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/StageHooks.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "movie/script/ExecZScript.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "ui/ZHomeTalk.h"

// One pass over one story row: whether it runs, its delay, and the order of its effects.

namespace quorin {
namespace {

constexpr std::string_view kScriptModel = "脚本:";
constexpr std::string_view kIgnoreDispose = "无视销毁";
constexpr std::string_view kKeepHold = "剧情锁定";
constexpr std::string_view kUnlockWord = "剧情解锁";
constexpr std::string_view kTapWord = "点击";
constexpr std::string_view kDefaultWaitWord = "默认待机";
constexpr std::string_view kCameraEntry = "进入镜头";
/// The tap wait of a line spoken in a house bubble.
constexpr double kHouseLineTapMs = 10000;
/// What a row's speaker name is when no name is to be shown.
constexpr std::string_view kNoName = "-1";

std::string paramsOf(const Value& row) {
    return row.opt("params").str();
}

bool isSetCell(const Value& cell) {
    return cell.isPresent() && !(cell.isText() && cell.str().empty());
}

/// A column besides the name and the delay, that is, something for the row to do.
bool hasContent(const Value& o) {
    for (const auto& [key, value] : o.entries()) {
        if (key != "name" && key != "delay" && isSetCell(value)) return true;
    }
    return false;
}

bool isOnlyDelay(const Value& o) {
    for (const auto& [key, value] : o.entries()) {
        if (key != "delay" && isSetCell(value)) return false;
    }
    return true;
}

bool isDebugLogged() {
    return Util::isStoryDebug || Util::isShowStats || Util::appConfig.opt("debug") == "true";
}

/// The word of a delay item, and what follows its first colon.
struct DelayItem {
    std::string word;
    MaybeText value;
};

DelayItem parseItem(std::string_view item) {
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) return {std::string(item), std::nullopt};
    return {std::string(item.substr(0, colon)), std::string(item.substr(colon + 1))};
}

/// An x or hp bound: the part before the sign, the sign and the part after it.
struct Bound {
    std::string par;
    char con = '>';
    std::string val;
};

std::optional<Bound> parseBound(std::string_view item) {
    const size_t sign = item.find_first_of("<>", 1);
    if (sign == std::string_view::npos) return std::nullopt;
    return Bound{std::string(item.substr(0, sign)), item[sign], std::string(item.substr(sign + 1))};
}

std::optional<double> numberIn(std::string_view text) {
    const std::string trimmed = text::trim(text);
    if (trimmed.empty()) return std::nullopt;
    const double n = toNumber(trimmed);
    return isNaN(n) ? std::nullopt : std::optional(n);
}

}  // namespace

struct StoryManager::RowSteps {
    /// What a delay item leaves of the pass.
    enum class Delay {
        /// The pass goes on to the row's content.
        Continue,
        /// The row's content does not run on this pass.
        Stop,
        /// The same, and the next row starts at once.
        StopAndGoOn,
        /// The pass ends here, with nothing further registered.
        EndPass,
    };

    /// Steps 1 to 9; false when the pass ends there.
    bool prepare();
    /// Step 10; false when the pass ends there.
    bool applyDelay();
    Delay setUpDelay(const std::string& item);
    Delay numberDelay(double ms);
    Delay actorWait(const DelayItem& item);
    Delay deathWait(const DelayItem& item);
    Delay clearWait(const DelayItem& item);
    Delay boundWait(const Bound& bound);
    Delay otherWait(const DelayItem& item);
    /// Step 11; true when the row was spoken without a scene.
    bool speakWithoutScene();
    /// Steps 12 to 19; false when the pass ends there.
    bool runEffects();
    void checkActor();
    void showTapWait();
    void registerSkip();

    Ref<ZGameSprite> rowActor() const;
    /// With the story's "go on at once" for rows that have something to do.
    Delay stopOrGoOn() const { return hasContent(pass.o) ? Delay::StopAndGoOn : Delay::Stop; }
    void hold() const { pass.isDelay = 1; }

    StoryManager& m;
    RowPass& pass;
    bool isFirstPass;
    /// The delay set up a wait that steps the story on when it is met.
    bool isSteppedByWait = false;
    /// The actor that wait listens on, when it listens on one: a row that replaces it leaves the wait unmet.
    Ref<ZGameSprite> waitedActor;
    /// The wait is still to be met by someone, so the row holds until then.
    bool isWaitStanding() const { return isSteppedByWait && (!waitedActor || !waitedActor->isDisposed()); }
    void waitOn(const Ref<ZGameSprite>& actor) {
        isSteppedByWait = true;
        waitedActor = actor;
        hold();
    }
};

void StoryManager::execData(const Value& o, int isDelay) {
    const bool isAfterLoad = isDelay == 0 && loadingRow_.isPresent() && loadingRow_.same(o);
    if (isAfterLoad) loadingRow_ = {};
    runPass(o, isDelay, isAfterLoad);
}

void StoryManager::runPass(const Value& o, int isDelay, bool isAfterLoad) {
    const Ref<StoryManager> self(this);
    RowPass pass{.o = o, .isDelay = isDelay, .srcIsDelay = isDelay, .isAfterLoad = isAfterLoad};
    RowSteps steps{*this, pass, isDelay == 0};
    if (!steps.prepare() || !steps.applyDelay() || steps.speakWithoutScene() || !steps.runEffects()) return;

    steps.showTapWait();
    // A wait that steps the story by itself keeps the row holding, also when the row made its actor: the
    // story goes on once, when the wait is met.
    if (steps.isWaitStanding()) pass.isDelay = 1;
    if (steps.isFirstPass) steps.registerSkip();
    if (pass.isDelay != 0) return;
    if (isInit || !isSkip) return nextCG();
    scheduleNextCG();
}

bool StoryManager::RowSteps::prepare() {
    const Value& o = pass.o;
    if (const std::string model = o.opt("model").str(); model.starts_with(kScriptModel)) {
        if (const Function function = Util::plugin(Key(model.substr(kScriptModel.size()))))
            guardQuietly([&] { o.set("model", function()); });
    }
    if (!m.storyID && isSetCell(o.opt("id"))) m.storyID = o["id"].str();
    if (m.isDisposed() && !text::contains(paramsOf(o), kIgnoreDispose)) return false;

    if (o.has("con")) {
        if (!GameUtil::checkCon(o["con"], std::nullopt, true, m.missionObj)) {
            m.scheduleNextCG();
            return false;
        }
        o.remove("con");
    }
    if (isDebugLogged()) Log::debug("执行:" + json::stringify(o));

    std::erase_if(m.delayCatch.rows, [&](const RowTimer& timer) {
        if (!timer.o.same(o)) return false;
        ZSetTimeout::clearTimeout(timer.timer);
        return true;
    });
    if (isFirstPass) m.currExecData = o;
    if (o.size() == 0 || (o.size() == 1 && o.has("name"))) {
        m.nextCG();
        return false;
    }
    return !(m.isInit && m.checkIsInitFin(o));
}

bool StoryManager::RowSteps::applyDelay() {
    if (!isSetCell(pass.o.opt("delay"))) return true;

    // An id is no content: the row is worked on as a copy without it, and the story keeps its delay.
    if (pass.o.has("id")) {
        pass.o = pass.o.shallowCopy();
        pass.o.remove("id");
    }
    const Value& o = pass.o;
    std::vector<std::string> items = text::split(o["delay"].str(), ";");
    const std::string item = items.front();
    items.erase(items.begin());
    if (items.empty()) {
        o.remove("delay");
    } else {
        o.set("delay", text::join(items, ";"));
    }
    pass.delayAction = item;
    pass.delayRest = items;

    const Delay result = setUpDelay(item);
    if (result == Delay::Continue) return true;
    if (result == Delay::EndPass) return false;
    if (result == Delay::StopAndGoOn && pass.isDelay == 0) {
        m.nextCG();
    } else if (m.isHold() && !m.isSkip) {
        m.isSkipNext = true;
    }
    if (m.isHold() && !m.isDisposed()) StoryLogic::getInstance()->addSkipObj(Value(&m));
    return false;
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::setUpDelay(const std::string& item) {
    if (const auto ms = numberIn(item)) return numberDelay(*ms);

    const DelayItem parsed = parseItem(item);
    const std::string& word = parsed.word;
    if (word == story::kDone || text::contains(item, kTapWord)) {
        if (word == kTapWord && parsed.value) pass.delayAction = std::string(kTapWord) + ":" + *parsed.value;
        hold();
        return Delay::Continue;
    }
    if (word == "怪物出现") {
        if (const auto world = ZWorld::instance)
            world->addEventListener(ZWorld::EVENT_ADD_PERSON, m.bind(&StoryManager::personAddHandle));
        waitOn(nullptr);
        return Delay::Continue;
    }
    if (word == "等待脚本") {
        Value globals = ExecZScript::gobj();
        if (!globals.isRecord()) {
            globals = Value::record();
            ExecZScript::setGobj(globals);
        }
        globals.set("nextCG", m.bind(&StoryManager::nextCG));
        waitOn(nullptr);
        return Delay::Continue;
    }
    if (word == "跳转场景") {
        if (m.delayTurnStage && m.delayTurnStage->val == parsed.value) return Delay::Continue;
        m.delayTurnStage = TurnStageWait{parsed.value, pass.o};
        GameUtil::removeTurnStageListener(m.bind(&StoryManager::turnStageCheckHandle));
        GameUtil::addTurnStageListener(m.bind(&StoryManager::turnStageCheckHandle));
        return Delay::Stop;
    }
    if (word == "死亡" || word == "销毁") return deathWait(parsed);
    if (word == "战斗完成" || word == "怪物清除完成" || word == "战场完成" || word == "关卡完成" ||
        word == "镜头完成")
        return clearWait(parsed);
    if (word == "帧" || word.starts_with("距离") || word == "飞行道具出现" || word == "事件" ||
        word == "动作" || word == "动作完成" || word == kDefaultWaitWord)
        return actorWait(parsed);
    if (const auto bound = parseBound(item)) return boundWait(*bound);
    return otherWait(parsed);
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::numberDelay(double ms) {
    // While skipping the row runs at once and holds nothing.
    if (m.isSkip) return Delay::Continue;

    const Value& o = pass.o;
    const auto timer = ZSetTimeout::setTimeout(m.bind(&StoryManager::execData), ms, o, 1);
    m.delayCatch.rows.push_back({o, timer});
    // A plain pause: a tap must not cut it short.
    if (isOnlyDelay(o)) m.touchNext = false;
    return stopOrGoOn();
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::actorWait(const DelayItem& item) {
    const Value& o = pass.o;
    const std::string& word = item.word;
    const std::string value = item.value.value_or("");
    if (word == "飞行道具出现") {
        const auto thrower = m.getNameDisplay(value).as<ZGameSprite>();
        if (!thrower) return Delay::Stop;
        thrower->addEventListener(ZClip::EVENT_MC_PROP, m.bind(&StoryManager::propHandleNext));
        waitOn(thrower);
        return Delay::Continue;
    }
    if (word.starts_with("距离")) {
        // "距离" + name + ":" + ">" or "<" + bound; the row's actor is the world's last of the row's name.
        const std::string other = word.substr(std::string_view("距离").size());
        const auto world = ZWorld::instance;
        Ref<ZGameSprite> actor;
        if (world) {
            for (auto i = world->worldSprites.rbegin(); i != world->worldSprites.rend() && !actor; ++i) {
                if ((*i)->name == o.opt("name").str()) actor = *i;
            }
        }
        const auto target = m.getNameDisplay(other).as<ZGameSprite>();
        if (!actor || !target || value.empty()) return Delay::Stop;
        m.distanceWait_ = DistanceWait{target, value[0], toNumber(value.substr(1)) * Util::powerScale};
        actor->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER,
                                m.bind(&StoryManager::spriteMoveHandle));
        waitOn(actor);
        return Delay::Continue;
    }

    const auto zgs = rowActor();
    if (word == "帧") {
        if (!zgs) return Delay::Stop;
        m.checkFrameI = toInt(toNumber(value));
        zgs->addEventListener(ZClip::EVENT_ENTER_FRAME, m.bind(&StoryManager::checkFrameHandle));
        waitOn(zgs);
        return Delay::Continue;
    }
    if (!zgs || !o.has("name")) return Delay::Continue;
    if (word == "事件") {
        // One waiting row for each actor and event type; a second wait of the pair takes its place.
        std::erase_if(m.delayEventObj,
                      [&](const EventWait& wait) { return wait.target == zgs && wait.type == value; });
        m.delayEventObj.push_back({zgs, value, o});
        zgs->addEventListener(Key(value), m.bind(&StoryManager::delayListenerHandle));
    } else if (word == "动作") {
        std::vector<std::string> labels = text::split(value, "|");
        for (std::string& label : labels) {
            if (label == kDefaultWaitWord) label = zgs->defaultWait;
        }
        m.addCheckLabelCatch(zgs, o, text::join(labels, "|"));
    } else if (word == "动作完成") {
        m.addCheckCompleteCatch(zgs, o, value);
    } else {
        if (zgs->currPlayLabel() == zgs->defaultWait) return Delay::Continue;
        if (const auto ai = zgs->getAi()) ai->stopMovie();
        m.delayCatch.actors.push_back({zgs, o});
        zgs->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, m.bind(&StoryManager::checkDefaultWaitHandle));
        forceDefaultWait(zgs);
    }
    return stopOrGoOn();
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::deathWait(const DelayItem& item) {
    const auto actor = m.getNameDisplay(item.value.value_or("")).as<ZGameSprite>();
    if (!actor) return Delay::StopAndGoOn;

    m.isChecking = true;
    if (item.word == "死亡") {
        actor->addEventListener(ZGameClip::EVENT_DIE, m.bind(&StoryManager::dieNext));
    } else {
        actor->addEventListener(ZClip::EVENT_MC_DISPOSE, m.bind(&StoryManager::disposeNext));
    }
    if (m.isHold() && !text::contains(paramsOf(pass.o), kKeepHold)) m.releaseHold(true, true);
    m.isSkipNext = false;
    return Delay::Stop;
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::clearWait(const DelayItem& item) {
    const std::string& word = item.word;
    if (word == "战斗完成") {
        m.isChecking = true;
        if (const auto builder = ShowStageLogic::instance) builder->isNoDefaultDieLogic = true;
        m.releaseHold();
        m.checkFightFin();
        return Delay::Stop;
    }
    if (word == "怪物清除完成") {
        const auto builder = ShowStageLogic::instance;
        const auto hero = builder ? builder->user : nullptr;
        // Without a living hero nothing can clear the stage: the story stays on the row.
        if (!hero || hero->hp <= 0 || hero->isDie) return Delay::EndPass;
        m.releaseHold();
        m.isClearNext = false;
        m.isChecking = true;
        m.delayActionVal = item.value;
        m.checkClearMoster();
        return Delay::Stop;
    }

    m.releaseHold();
    m.delayActionVal = item.value;
    m.isChecking = true;
    const Key event = word == "战场完成"   ? ParseMosterLogic::EVENT_CLEAR_STAGE
                      : word == "关卡完成" ? ParseMosterLogic::EVENT_CLEAR_MISSION
                                           : ParseMosterLogic::EVENT_CLEAR_CAMERA;
    if (const auto fight = ParseMosterLogic::instance)
        fight->addEventListener(event, m.bind(&StoryManager::clearMosterHandle));
    m.save();
    return Delay::Stop;
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::boundWait(const Bound& bound) {
    const Value& o = pass.o;
    const auto zgs = rowActor();
    if (!zgs || !o.has("name")) return Delay::Continue;

    double val = toNumber(bound.val);
    if (bound.par == "x") {
        val *= Util::powerScale;
        zgs->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, m.bind(&StoryManager::moveHandle));
    } else {
        if (bound.val.ends_with("%"))
            val = toNumber(bound.val.substr(0, bound.val.size() - 1)) / 100 * zgs->maxHP;
        zgs->addEventListener(ZGameSprite::EVENT_MODIFY_HP, m.bind(&StoryManager::modifyHpHandle));
    }
    m.delayConCatch.push_back({zgs, o["name"].str(), bound.con, bound.par, val});
    if (paramsOf(o) == kUnlockWord) {
        m.releaseHold(true, true);
        m.save();
    }
    return Delay::Stop;
}

StoryManager::RowSteps::Delay StoryManager::RowSteps::otherWait(const DelayItem& item) {
    const Value& o = pass.o;
    if (item.word == kCameraEntry && !o.has("name") && item.value) {
        m.releaseHold();
        m.delayCamera = item.value;
        if (const auto world = ZWorld::instance)
            world->addAutoCameraListener(*item.value, m.bind(&StoryManager::autoCameraRet));
        return Delay::EndPass;
    }
    if (m.isSkip) return Delay::Continue;
    if (item.word == kCameraEntry) {
        if (const auto display = m.getNameDisplay(o["name"].str())) m.checkInCamera(display, o);
    }
    return stopOrGoOn();
}

bool StoryManager::RowSteps::speakWithoutScene() {
    const Value& o = pass.o;
    if (ZWorld::instance || ShowMapLogic::instance || !isSetCell(o.opt("content"))) return false;

    // The player's record keeps no portrait model of its own: the box shows the hero's lines with its own.
    if (const MaybeText speaker = GameUtil::getPersonName(o); speaker && *speaker != kNoName)
        o.set("name", *speaker);

    const auto builder = ShowStageLogic::instance;
    const Value npc = builder ? builder->getNPCByName(o.opt("name").str()) : Value();
    if (const auto d = npc.as<DisplayObject>()) {
        ZHomeTalk::getInstance()->show(d, o.opt("name").maybeText(), o["content"].str());
        TouchMask::getInstance()->show(m.bind(&StoryManager::nextCG), {}, kHouseLineTapMs);
    } else {
        LargeTalk::getInstance()->show(o, {}, m.bind(&StoryManager::largeTalkRet));
    }
    return true;
}

bool StoryManager::RowSteps::runEffects() {
    pass.p = Util::formatParams(pass.o.opt("params"));
    // After a library load the row runs again; its game-wide keys have acted on its first run.
    if (!pass.isAfterLoad && m.applyGameParams(pass)) return false;
    if (m.execTypeRow(pass)) return false;
    if (isSetCell(pass.o.opt("name"))) m.execNameRow(pass);
    // Its end steps the story on; the row's other effects would step it a second time.
    if (pass.isPassTaken) return false;

    m.loadingRow_ = pass.o;
    if (m.execCreateRow(pass)) return false;
    m.loadingRow_ = {};
    m.execEffectRow(pass);
    checkActor();
    m.execContent(pass);
    if (m.execScript(pass)) return false;
    m.execLateParams(pass);
    return true;
}

void StoryManager::RowSteps::checkActor() {
    const Value& o = pass.o;
    if (pass.zgs) return m.execActorRow(pass);

    const auto world = ZWorld::instance;
    if (!world) return;
    const Value type = o.opt("type");
    const bool isPersonRow = !isSetCell(type) || type == "人物";
    if (isPersonRow && isSetCell(o.opt("name")) && !isSetCell(o.opt("tmodel"))) {
        Log::debug("没有找到人物:" + o["name"].str(), Log::ERROR);
        if (pass.srcIsDelay == 0) pass.isDelay = 0;
        return;
    }
    if (pass.p.opt("镜头跟踪") == "否") world->removeAllFollowCameraDisplay();
}

void StoryManager::RowSteps::showTapWait() {
    if (!text::contains(pass.delayAction, kTapWord)) return;
    if (m.isSkip) {
        if (pass.srcIsDelay == 0) pass.isDelay = 0;
        return;
    }
    const std::string after = text::after(pass.delayAction, ":");
    const double tapDelay = after.empty() || after == pass.delayAction ? kNaN : toNumber(after);
    const double timeout = pass.delayRest.empty() ? kNaN : toNumber(pass.delayRest.front());
    TouchMask::getInstance()->show(m.bind(&StoryManager::clickNext),
                                   Value::list({pass.zgs, pass.mico, pass.p}), timeout, tapDelay, Value(&m));
    hold();
}

void StoryManager::RowSteps::registerSkip() {
    const auto host = StoryLogic::getInstance();
    if (m.isHold() && pass.isSkipEnable) {
        host->addSkipObj(Value(&m));
    } else {
        host->removeSkipObj(Value(&m));
    }
    if (pass.isDelay != 0 && m.isSkip) m.isSkipNext = true;
}

Ref<ZGameSprite> StoryManager::RowSteps::rowActor() const {
    const Value name = pass.o.opt("name");
    return isSetCell(name) ? m.getNameDisplay(name.str()).as<ZGameSprite>() : nullptr;
}

}  // namespace quorin
