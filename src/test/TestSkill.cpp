/*
 * Runs a practice fight between one hero and one enemy, and builds it anew when a watched file is
 * pushed. The constructor's words go through init, which fills in defaults, clears the running
 * game, registers the listeners and queues the libraries; once loading reports 1, flush builds the
 * world from them. A pushed file takes a shorter path through updateFileListener and disposeFlush,
 * which reloads one library and ends in flush again. The key handler, the debug command and its
 * timer act on whatever hero and bp2 hold at that moment, so they go on working after a rebuild.
 */
#include "test/TestSkill.h"

#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/input/KeyEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "test/SceneKit.h"
#include "test/SkillList.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

const auto kClass = defineClass<TestSkill>("test.TestSkill").constructor<Value>({nullptr});

constexpr std::string_view kDefaultModel = "1.zmc";
constexpr std::string_view kDefaultWeapon = "1_2_wuqi.zmc";
constexpr std::string_view kDefaultJob = "1";
constexpr std::string_view kScene = "kaichangsenlin.zmc";
constexpr std::string_view kEnemy = "anyuelangren.zmc";
constexpr std::string_view kSecondModel = "2.zmc";
constexpr std::string_view kPad = "contral";
constexpr double kHeroX = 500;
constexpr double kEnemyX = 2000;
constexpr double kRepeatMs = 1000;
constexpr double kTimeStep = 0.1;
constexpr size_t kMostWords = 3;
constexpr Key kAutoStartKey = "autoStartClass";
/// The shared-table key of the fight HUD's pause button, which offers the way out of the bench.
constexpr Key kPauseKey = "showZhanting";

// Turns an empty text into an absent one, so that value_or in init falls back to the default for
// both.
MaybeText nonEmpty(const MaybeText& text) {
    return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

void TestSkill::construct(const Value& parameter) {
    if (!parameter.isText()) return init();

    const auto words = text::split(parameter.view(), " ");
    if (words.size() > kMostWords) fail("TestSkill takes a model, a job and a weapon");
    // Words may be left off from the right: "2.zmc 3" names a model and a job, and word(2) is then
    // absent.
    const auto word = [&](size_t i) { return i < words.size() ? MaybeText(words[i]) : std::nullopt; };
    init(word(0), word(1), word(2));
}

void TestSkill::init(const MaybeText& model, const MaybeText& jobNumber, const MaybeText& weapon) {
    p_model = nonEmpty(model).value_or(std::string(kDefaultModel));
    // The default weapon goes with the default model only. A named model without a weapon word
    // stays without a weapon library, and loadQueue and flush then skip that step.
    wqModel = nonEmpty(model) ? weapon : weapon.value_or(std::string(kDefaultWeapon));
    job = nonEmpty(jobNumber).value_or(std::string(kDefaultJob));

    // The entry outlives a mere change of test scene, since the clean-up in offerLeave does not
    // touch it; leaveAnswer overwrites it with null.
    SaveLogic::getInstance()->saveObject(kAutoStartKey, "com.velkor.quorin.test.TestSkill");
    // The world is torn down before the libraries its persons were built from.
    clearStage();
    UpdateVersionLogic::getInstance()->addUpdateFileListener(bind(&TestSkill::updateFileListener));
    ZAssetManager::getInstance()->disposeAll();
    offerLeave();

    DebugUDP::addCommend("debugaction", Function([self = Ref(this)](std::string_view parameter) {
                             self->debugaction(parameter);
                         }),
                         "调试怪物动作");
    ZLoading::getInstance()->show();
    loadQueue();
    SceneKit::onKey([self = Ref(this)](const KeyEvent& event) { self->keyHandle(event); });
    SkillList::askForUpdates({"技能表.xlsx", "技能动作表.xlsx"});
}

void TestSkill::clearStage() {
    if (const auto world = ZWorld::instance) world->dispose();
    const auto switcher = ShowCurrScriptLogic::getInstance();
    // Each step has a guard of its own, so that a listener failing on the event does not keep
    // disposeAll from running.
    guardQuietly([&] { switcher->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE); });
    guardQuietly([&] { switcher->disposeAll(true); });
}

// While the bench runs, the pause button asks whether to leave it; the next test scene gives the button back.
void TestSkill::offerLeave() {
    // Read before the button is bound anew, so that the clean-up below can hand the former
    // function back.
    const Value paused = Util::pluginObj.opt(kPauseKey);
    Util::pluginObj.set(kPauseKey, bind(&TestSkill::leave));
    SceneKit::atNextScene([self = Ref(this), paused] {
        // Unless a restart has bound the button anew since.
        if (Util::pluginObj.opt(kPauseKey) == self->bind(&TestSkill::leave))
            Util::pluginObj.set(kPauseKey, paused);
        // This and the timers below run whether or not the button was handed back; otherwise a
        // pushed file or a running interval would still reach a bench that has been left.
        UpdateVersionLogic::getInstance()->removeUpdateFileListener(
            self->bind(&TestSkill::updateFileListener));
        Timer::clear(std::exchange(self->dnum, 0));
        Timer::clear(std::exchange(self->timeout, 0));
    });
}

void TestSkill::leave() {
    ZAlert::show("是否要退出技能调试？", ZAlert::OK | ZAlert::CLOSE, bind(&TestSkill::leaveAnswer));
}

void TestSkill::leaveAnswer(int answer) {
    // Closing the question counts as a refusal, and the bench runs on unchanged.
    if (answer != ZAlert::OK) return;
    UpdateVersionLogic::getInstance()->removeUpdateFileListener(bind(&TestSkill::updateFileListener));
    // Disarmed ahead of the restart, which would otherwise find the bench still saved as the class
    // to start.
    SaveLogic::getInstance()->saveObject(kAutoStartKey, nullptr);
    clearStage();
    ZAssetManager::getInstance()->disposeAll();
    Util::restart();
}

void TestSkill::loadQueue() {
    SceneKit::queue(kScene, "stage");
    SceneKit::queue("effect.zmc", "other");
    SceneKit::queue(ZContralView::contralModel(), "other");
    SceneKit::queue(p_model, "person");
    SceneKit::queue(kEnemy, "person");
    // Weapon libraries lie in "other", which keeps the one library of each name.
    if (wqModel) SceneKit::queue(*wqModel, "other");
    SceneKit::queue(SkillList::kTable, Util::vmDir);
    ZAssetManager::getInstance()->loadQueue(Function([self = Ref(this)](double progress) {
        // Values below 1 only move the loading view, which is looked up anew each time because it
        // may be gone already. At 1 the view is removed first and the scene built after it.
        if (progress < 1) {
            if (ZLoading::instance) ZLoading::instance->progress(progress);
            return;
        }
        ZLoading::hiddenDispose();
        self->flush();
    }));
}

void TestSkill::flush() {
    const auto world = SceneKit::makeWorld(SceneKit::library(kScene));

    hero = SceneKit::person(SceneKit::library(p_model));
    hero->contralStart(Value(kPad));
    hero->follow();
    hero->isCheckWorldBorder = true;
    SceneKit::place(world, hero, kHeroX);
    // Merged once the hero stands in the world and shows a frame of its label.
    if (wqModel) guardQuietly([&] { hero->addMergeTextureLib(SceneKit::library(*wqModel)); });
    RoleInfo::getInstance()->setUser(hero);

    // The skills for the job are handed to the hero before the fight HUD is shown for him.
    const Value table = ZAssetManager::getInstance()->getLibObj(SkillList::kTable);
    hero->setSkillId(SkillList::build(table, job));
    ZFightUI::getInstance()->show(hero);

    bp2 = SceneKit::person(SceneKit::library(kEnemy));
    bp2->setGroup("2");
    bp2->turnDirection();
    bp2->isCheckWorldBorder = true;
    SceneKit::place(world, bp2, kEnemyX);
}

bool TestSkill::updateFileListener(std::string_view fileName, const Value&) {
    const bool watched = fileName == p_model || fileName == kSecondModel || fileName == SkillList::kTable ||
                         fileName == SkillList::kActionTable;
    if (!watched) return false;

    // The name is copied into the closure, because the view passed in need not last until the
    // rebuild runs.
    SceneKit::rebuildSoon(timeout,
                          [self = Ref(this), name = std::string(fileName)] { self->disposeFlush(name); });
    return false;
}

// Replaces one library and keeps the others loaded: the old copy is disposed, the name queued
// again, and the whole scene rebuilt once it has arrived. If the hero's own model is 2.zmc, the
// first branch takes it.
void TestSkill::disposeFlush(const std::string& fileName) {
    const auto assets = ZAssetManager::getInstance();
    if (fileName == p_model) {
        assets->disposeLib(SceneKit::library(p_model), true);
        SceneKit::queue(p_model, "person");
    } else if (fileName == kSecondModel) {
        assets->disposeLib(SceneKit::library(kSecondModel), true);
        SceneKit::queue(kSecondModel, "person");
    } else {
        assets->disposeLib(assets->getLibObj(SkillList::kTable, false), true);
        SceneKit::queue(SkillList::kTable, Util::vmDir);
    }
    assets->loadQueue(Function([self = Ref(this)](double progress) {
        if (progress < 1) return;
        ZLoading::hiddenDispose();
        self->flush();
    }));
}

// "attack 500" plays the label attack every 500 ms, and "attack" alone every 1000, because a
// missing period is NaN. The old interval is cleared before the label is checked, so a label the
// enemy lacks simply stops the repetition.
void TestSkill::debugaction(std::string_view parameter) {
    const auto words = text::split(parameter, " ");
    da = words.empty() ? "" : words[0];
    const double period = words.size() > 1 ? Value(words[1]).toNumber() : kNaN;
    Timer::clear(std::exchange(dnum, 0));
    if (!bp2 || !bp2->getIsExistLabel(da)) return;

    // Each tick reads bp2 and da afresh, so the interval carries on with the new enemy after a
    // rebuild. The first play comes one full period after the command.
    dnum = Timer::setInterval(Function([self = Ref(this)] {
                                  if (!self->bp2) return;
                                  self->bp2->isHoleMovie = false;
                                  self->bp2->gotoPlayLabel(self->da);
                              }),
                              isNaN(period) ? kRepeatMs : period);
}

void TestSkill::keyHandle(const KeyEvent& event) {
    const auto world = ZWorld::instance;
    if (event.keyCode == '1') {
        if (hero) hero->gotoPlayLabel("上投");
        return;
    }
    if (!event.altKey || !world || !world->stage()) return;
    const double step = event.keyCode == KeyCode::UP     ? kTimeStep
                        : event.keyCode == KeyCode::DOWN ? -kTimeStep
                                                         : 0;
    if (step == 0) return;
    // The step is added to each person's own scale, so differences between them remain: with Alt
    // and UP, 1 and 0.5 become 1.1 and 0.6.
    for (const auto& person : world->persons) person->setTimeScale(person->timeScale() + step);
}

}  // namespace quorin
