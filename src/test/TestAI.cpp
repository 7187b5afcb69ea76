/*
 * Runs a fighting bench: a hero under keyboard control stands in a test world, and the bench
 * settles the hits itself. init queues the files, and once they are loaded flush builds world,
 * hero and fight screen. Sprites added to the world are given the same hit listener, which works
 * out buffers, hit counts and damage. A pushed file of the bench's model, or Ctrl+U, runs flush
 * again.
 */
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/input/KeyEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/codec/Json.h"
#include "test/SceneKit.h"
#include "test/SkillList.h"
#include "test/TestSkill.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

const auto kClass = defineClass<TestAI>("test.TestAI").constructor<Value>({nullptr});

constexpr std::string_view kPad = "contral";
constexpr double kHeroX = 500;
constexpr double kHeroScale = 2;
constexpr double kHeroHealth = 1000;
// Multiplied by a random number when no plugin supplies the damage; negative, as it is added to
// the health.
constexpr double kRandomDamage = -10;
/// Hits before this many are not counted aloud.
constexpr int kFirstShownHit = 4;
constexpr std::string_view kHeroSetUp = "lv:3;job:1;e1:5111001";
/// A buffer of this type works on the attacker.
constexpr int kOnAttacker = 2;

std::optional<Point> pointOf(const Value& p) {
    if (!p.isRecord()) return std::nullopt;
    return Point{p["x"].toNumber(), p["y"].toNumber()};
}

}  // namespace

void TestAI::construct(const Value& parameter) {
    // An absent or empty setting is accepted, other text is refused.
    if (parameter.isText() && !parameter.view().empty()) fail("TestAI takes no setting");
    init();
}

void TestAI::init() {
    SkillList::askForUpdates({aiModel + ".xlsx"});
    ZLoading::getInstance()->show();
    // Everything flush needs is queued before loadAll starts the queue.
    SceneKit::queue(world_str, "stage");
    SceneKit::queue("effect.zmc", "other");
    SceneKit::queue(ZContralView::contralModel(), "other");
    SceneKit::queue(p2_model, "person");
    SceneKit::queue(SkillList::kTable, Util::vmDir);
    SceneKit::loadAll([self = Ref(this)] { self->flush(); }, true);
    UpdateVersionLogic::getInstance()->addUpdateFileListener(bind(&TestAI::updateFileListener));
    SceneKit::atNextScene([self = Ref(this)] {
        UpdateVersionLogic::getInstance()->removeUpdateFileListener(self->bind(&TestAI::updateFileListener));
        // Drops a rebuild that is still waiting, which would otherwise put this bench's world in
        // place of the next scene's.
        Timer::clear(std::exchange(self->timeout, 0));
    });
    SceneKit::onKey([self = Ref(this)](const KeyEvent& event) { self->keyHandle(event); });
}

// Builds the bench from the start. makeWorld disposes the previous world, so a repeated call
// replaces the fight.
void TestAI::flush() {
    const auto world = SceneKit::makeWorld(SceneKit::library(world_str));
    world->addEventListener(ZWorld::EVENT_ADD_PERSON, bind(&TestAI::addPersonHandle));

    hero = SceneKit::person(SceneKit::library(p_model));
    hero->name = "user";
    hero->contralStart(Value(kPad));
    hero->follow();
    hero->isCheckWorldBorder = true;
    SceneKit::place(world, hero, kHeroX);
    hero->setScale(kHeroScale);

    const auto assets = ZAssetManager::getInstance();
    const Value table = assets->getLibObj(SkillList::kTable);
    // The list is plain text of its own, so the table can be released right after it is built.
    const std::string list = SkillList::build(table, job);
    assets->disposeLib(table, true);
    hero->setDebugInfo(std::string(kHeroSetUp), list);

    ZFightUI::getInstance()->show(hero);
    RoleInfo::getInstance()->setUser(hero);
    hero->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&TestAI::underAttackHandle));
    hero->maxHP = kHeroHealth;
    hero->hp = kHeroHealth;
}

void TestAI::addPersonHandle(const Event& event) {
    if (const auto person = event.data.as<ZGameSprite>()) {
        person->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&TestAI::underAttackHandle));
    }
}

// The bench settles every hit itself: the skills' buffers of both sides, the count and the damage.
void TestAI::underAttackHandle(const Event& event) {
    const Value hit = event.data;
    const auto target = event.currentTarget.as<ZGameSprite>();
    // Hits flagged as exempt from the check, on the hit itself or in its "h_o" record, are left
    // out, as are events that carry no hit record or no sprite.
    if (!hit.isRecord() || !target || hit.opt("isNoHitCheck").truthy() ||
        hit.opt("h_o").opt("nhc").truthy()) {
        return;
    }
    guardQuietly([&] {
        const auto attacker = hit["gs"].as<ZGameSprite>();
        if (!attacker) return;
        attacker->execBufferByObj(attacker->currSkillObj(), target, false, hit);
        // The target's own skill contributes its buffers only while it has one.
        if (target->currSkillObj().isPresent()) target->execBufferByObj(target->currSkillObj());
        target->checkBufferTimeout();
        attacker->checkBufferTimeout();

        target->addHitNum(attacker, hit);
        attacker->addAttackHitNum(target, hit);
        // The count is raised just above, so the fourth hit is the first to show, as "4hit".
        if (const auto world = ZWorld::instance; world && target->hitNum >= kFirstShownHit) {
            world->showEffectText(fmt::format("{}hit", target->hitNum), target->x(),
                                  hit.opt("p").opt("y").numberOr(target->y()));
        }

        Value result = Value::record({{"hp", kRandomDamage * Random::next()}});
        if (const Function numbers = Util::plugin("underAttack")) {
            // Cleared before the call, so a plugin that fails leaves no result and the random
            // damage is not used in its place.
            result = nullptr;
            guard("打击数值报错:", [&] { result = numbers(target, hit); });
        }
        Log::debug(result.isAbsent() ? std::string("attack返回为null") : json::stringify(result));

        // Both sides finish the hit before the check for a missing result, so this happens even
        // when no damage follows.
        target->bufferHitFin();
        attacker->bufferHitFin();
        if (result.isAbsent()) return;
        if (const Value hp = result.opt("hp"); hp.isPresent())
            target->modifyHP(hp.toNumber(), pointOf(hit.opt("p")));
        const Value buffers = result.opt("buffer");
        // Goes from the last buffer to the first; type 2 goes to the attacker, other types to the
        // target.
        for (int i = buffers.size() - 1; i >= 0; --i) {
            const Value buffer = buffers[i];
            (buffer.opt("type").toInt() == kOnAttacker ? attacker : target)->execBuffer(buffer);
        }
    });
}

bool TestAI::updateFileListener(std::string_view fileName, const Value&) {
    // Pushed files carry the model's name in pinyin, so the name is converted before comparing.
    if (fileName != PinYinUtil::toPinyin(aiModel) + ".jobj") return false;

    SceneKit::rebuildSoon(timeout,
                          [self = Ref(this), name = std::string(fileName)] { self->disposeFlush(name); });
    return false;
}

void TestAI::disposeFlush(const std::string& fileName) {
    const auto assets = ZAssetManager::getInstance();
    // Guarded, so a failure in the lookup or the release does not keep the bench from being
    // rebuilt.
    guardQuietly([&] { assets->disposeLib(assets->getLibObj(fileName, false), true); });
    // Takes away the overlay that rebuildSoon put up for the wait.
    ZLoading::hiddenDispose();
    flush();
}

void TestAI::keyHandle(const KeyEvent& event) {
    if (event.ctrlKey && event.keyCode == 'U') return flush();
    // Ignored until flush has made the hero, as keys are heard while the files still load.
    if (event.keyCode == '1' && hero) hero->gotoPlayLabel("飞扑");
}

}  // namespace quorin
