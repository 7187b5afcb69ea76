/*
 * Runs the innkeeper's paid meal as a chain of callbacks, each step starting the next when its
 * fade or load ends. An accepted offer takes the gold and fades to black; behind the mask the
 * actors are arranged and the libraries requested, and the last one in starts the beat table's
 * load and the fade back. The table is thinned to notes for the sound game. Ending the meal fades
 * to black again, puts the actors back and closes the talk. Both fades back end in the same
 * callback, which tells them apart by isEatFin.
 */
#include "logic/service/CookLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/SoundEatDisplay.h"

namespace quorin {

namespace {

// The "instance" property goes through a lambda, so each read gives the current object and not the
// one that existed at registration.
const auto kClass = defineClass<CookLogic>("logic.CookLogic")
                        .staticFunction("getInstance", CookLogic::getInstance)
                        .staticProperty("instance", [] { return CookLogic::instance; })
                        .field("money", &CookLogic::money)
                        .field("isEatFin", &CookLogic::isEatFin)
                        .field("sed", &CookLogic::sed);

constexpr int kPrice = 100;
constexpr double kFadeSeconds = 0.5;
/// Where the player sits down at the innkeeper's table, in design units.
constexpr double kTableX = 1919;
constexpr std::string_view kEatIdle = "吃待机";
constexpr std::string_view kIdle = "待机";
constexpr std::string_view kGuideMission = "吃饭新手引导";
constexpr std::string_view kBeatTable = "chifanjiepai.jobj";
/// A row is loud above this level and quiet below the second; its level is its sum ÷ 16 × 300.
constexpr double kLevelScale = 300.0 / 16;
// With the scale of 18.75, loud means a sum above 4.8 and quiet a sum below about 2.67.
constexpr double kLoud = 90;
constexpr double kQuiet = 50;

// Looked up afresh on each call from the talk in progress, and null when there is none, so callers
// must check it.
Ref<ZGameSprite> innkeeper() {
    const auto talk = ShowTalkLogic::instance;
    if (!talk || !talk->currTalkObj.isRecord()) return nullptr;
    return talk->currTalkObj.opt("d").as<ZGameSprite>();
}

}  // namespace

Ref<CookLogic> CookLogic::instance;

Ref<CookLogic> CookLogic::getInstance() {
    return Util::managedInstance(instance);
}

Value CookLogic::start() {
    showTopOnly(true);
    const auto hero = player();
    // A missing hero takes the same branch as one at full health: nothing is offered and the price
    // is 0.
    if (!hero || hero->hp >= hero->maxHP) {
        money = 0;
        say(hero, "肚子好饱已经吃不下去了……");
    } else {
        money = kPrice;
        talkStr =
            fmt::format("火鸡腿配大麦汁套餐需要<font color='#ff0000'>{}</font>个金币，要不要来一份？", money);
        say(npc(), talkStr);
    }
    waitTap();
    return Value(this);
}

void CookLogic::accept() {
    hide(npc());
    // The payment comes before any change to the meal's state, so a refusal leaves nothing to
    // undo.
    if (!RoleInfo::getInstance()->modifyGold(-kPrice, true, "吃饭消耗"))
        return refuse("哎呀，没那么多钱可不成啊，客官！");
    isPaid_ = true;
    // Must be false before the first fade back, or maskOutFin would end the talk as soon as the
    // meal begins.
    isEatFin = false;
    fadeMask(1, bind(&CookLogic::seatFin));
}

// One mask serves a fade out and the fade back: it is built transparent on first use and later
// fades start from its present alpha. The running tween is cancelled first, so that two never
// drive the same alpha.
void CookLogic::fadeMask(double alpha, const Function& then) {
    if (!m_) {
        m_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        m_->setAlpha(0);
    }
    Util::root()->addChild(m_);
    Tween::cancel(t_);
    t_ = Tween::to(m_, kFadeSeconds, {{"alpha", alpha}}, {.onComplete = then});
}

void CookLogic::eachOther(const Function& each) {
    const auto world = ZWorld::instance;
    if (!world) return;
    const auto hero = player();
    const auto host = innkeeper();
    // Iterates over a copy, so a callback that changes the world's list cannot invalidate the
    // loop.
    const std::vector<Ref<BasicPerson>> persons = world->persons;
    for (const auto& person : persons) {
        const Ref<ZGameSprite> actor = person;
        if (actor != hero && actor != host) each(actor);
    }
}

void CookLogic::seatFin() {
    if (const auto hero = player()) {
        hero->isHoleMovie = false;
        hero->defaultWait = kEatIdle;
        hero->gotoPlayLabel(std::string(kEatIdle));
        hero->setX(kTableX * Util::powerScale);
        hero->turnRight(true);
    }
    if (const auto host = innkeeper()) {
        host->turnLeft(true);
        host->stopFollow();
    }
    eachOther(Function([](const Ref<ZGameSprite>& actor) {
        if (const auto ai = actor->getAi()) {
            ai->isAutoStart = false;
            ai->stop();
        }
        actor->setAlpha(0);
    }));

    requestLibraries();
}

void CookLogic::requestLibraries() {
    std::vector<std::pair<std::string_view, std::string_view>> wanted = {{"UIEat", "ui"}};
    // The guide's library joins only for this mission type, which makes the awaited count 3
    // instead of 2.
    if (MissionLogic::getInstance()->getMissionType(kGuideMission) == -2)
        wanted.emplace_back("竞技场驯服引导", "ui");
    wanted.emplace_back("吃饭节拍", "sound");
    // The libraries load side by side, and a small one can arrive before a large one has its pictures:
    // the meal goes on when the last of them is in, whichever that is.
    awaitedLibraries_ = static_cast<int>(wanted.size());
    const auto assets = ZAssetManager::getInstance();
    for (const auto& [name, dir] : wanted) assets->addLoad(name, dir, bind(&CookLogic::libraryRet));
    assets->loadStart();
}

void CookLogic::libraryRet() {
    // Calls beyond the awaited count are ignored, so loadFin runs once for each request.
    if (awaitedLibraries_ <= 0) return;
    if (--awaitedLibraries_ == 0) loadFin();
}

void CookLogic::loadFin() {
    // Without the music the game still runs, and ends when its notes have fallen.
    ZAssetManager::load(std::string(kBeatTable), "other", bind(&CookLogic::tableRet));
    fadeMask(0, bind(&CookLogic::maskOutFin));
}

void CookLogic::maskOutFin() {
    if (m_) Util::disposeDisplay(std::exchange(m_, nullptr));
    t_ = nullptr;
    // False after the first fade back, when the meal is just starting: only the mask goes and the
    // talk stays open.
    if (!isEatFin) return;
    // A meal ends the whole talk instead of letting it go on, so its "close" listener is never heard.
    removeEventListeners(Util::EVENT_CLOSE);
    ShowTalkLogic::getInstance()->talkFin();
}

void CookLogic::tableRet(const Value& table) {
    if (!table.isList()) {
        // A meal without its beats ends at once rather than leave everyone hidden.
        Log::debug("chifanjiepai.jobj: the beat table is missing or no list; the meal ends", Log::ERROR);
        return serveNothing();
    }
    if (!sed || sed->isDispose()) sed = make<SoundEatDisplay>();
    sed->show(checkArr(table));
}

// Keeps one note per loud passage, its loudest row. Sums of 5, 6, 4, 2 give levels 93.75, 112.5,
// 75 and 37.5: 6 replaces 5, 4 lies between the limits and changes nothing, and 2 releases 6 as
// the note. On a tie the earlier row stays. Only a quiet row releases a note, so the gap between
// the limits keeps a wavering passage from giving several.
Value CookLogic::checkArr(const Value& rows) {
    const Value notes = Value::list();
    Value candidate;
    for (const Value& row : rows.items()) {
        if (!row.isRecord()) continue;
        // The sum is stored in the row, so a row that already has a numeric "num" is not added up
        // again.
        if (!row.opt("num").isNumber()) {
            double sum = 0;
            for (const Value& level : row.opt("arr").items()) sum += level.toNumber();
            row.set("num", sum);
        }
        const double num = row["num"].toNumber();
        const double level = num * kLevelScale;
        if (level > kLoud) {
            if (!candidate.isRecord() || num > candidate["num"].toNumber()) candidate = row;
        } else if (level < kQuiet && candidate.isRecord()) {
            notes.push(candidate);
            candidate = Value();
        }
    }
    return notes;
}

void CookLogic::serveNothing() {
    // Clearing the flag while reading it means one payment can be refunded only once.
    if (std::exchange(isPaid_, false)) {
        RoleInfo::getInstance()->modifyGold(kPrice, true, "吃饭退还");
        Util::showTip(fmt::format("饭菜没能端上来，退还<font color='#ffcc00'>{}</font>金币", kPrice));
    }
    eatFin();
}

void CookLogic::eatFin() {
    isPaid_ = false;
    // Set before the fade, so that the fade back after standFin ends the talk.
    isEatFin = true;
    fadeMask(1, bind(&CookLogic::standFin));
}

// Runs while the mask is opaque, so the player does not see the actors reappear. It reverses
// seatFin's changes to the others: visible first, then automatic start allowed, then the AI
// started.
void CookLogic::standFin() {
    showTopOnly(false);
    if (const auto hero = player()) {
        hero->defaultWait = kIdle;
        hero->gotoPlayLabel(std::string(kIdle));
    }
    if (const auto host = innkeeper()) host->follow();
    eachOther(Function([](const Ref<ZGameSprite>& actor) {
        actor->setAlpha(1);
        if (const auto ai = actor->getAi()) {
            ai->isAutoStart = true;
            ai->start();
        }
    }));
    fadeMask(0, bind(&CookLogic::maskOutFin));
}

void CookLogic::dispose() {
    // The fade stops before its mask is disposed of below.
    Tween::cancel(t_);
    if (sed) sed->dispose();
    sed = nullptr;
    if (m_) Util::disposeDisplay(std::exchange(m_, nullptr));
    Util::releaseInstance(instance, this);
    NpcService::dispose();
}

}  // namespace quorin
