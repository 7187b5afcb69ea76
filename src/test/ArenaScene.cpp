// The arena sandbox: monster files dropped on the window join numbered, coloured groups that fight each
// other; number keys choose the group, space switches the AI, C clears the arena.

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "logic/stage/MosterLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/NativeStage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/WindowSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "quorinhost/plugin/InterfaceToolesPlugin.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "test/ArenaScene.h"
#include "test/SceneKit.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using namespace SceneKit;

/// The key "0": a fighter dropped under it is a group of its own.
constexpr int kSoloKey = '0';
constexpr double kGroupSpacing = 300;
constexpr double kEffectDelayMs = 100;
constexpr double kLowCameraScale = 0.1;
constexpr int kMaxColour = 0xFFFFFF;

const auto kClass = defineClass<TestDoujichang>("test.TestDoujichang").constructor<>();

}  // namespace

void TestDoujichang::construct() {
    refillPalette();
    queue("kaichangsenlin.zmc", "stage");
    queue("GroupView.zmc", "other");
    queue("effect.zmc", "other");
    if (const Value host = Util::pluginObj.opt(InterfaceToolesPlugin::kKey); host.isObject()) {
        if (auto* tools = dynamic_cast<InterfaceToolesPlugin*>(host.peek<Object>())) {
            tools->setDragIn(NativeStage::instance(), Value::list({"zmc"}), bind(&TestDoujichang::dropHandle),
                             {}, false, true, true);
        }
    }
    loadAll([self = Ref(this)] { self->build(); });
}

void TestDoujichang::refillPalette() {
    palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
}

uint32_t TestDoujichang::nextColour() {
    if (palette.empty()) return static_cast<uint32_t>(Random::below(kMaxColour + 1));
    const uint32_t colour = palette.back();
    palette.pop_back();
    return colour;
}

void TestDoujichang::build() {
    world_ = makeWorld("kaichangsenlin.zmc");
    world_->addEventListener(ZWorld::EVENT_DISPOSE,
                             Function([] { Util::pluginObj.set("isNoShowTip", false); }));
    dragCamera(world_);
    world_->cameraMoveToP(std::floor(world_->contentWidth() / 2), kNaN, kLowCameraScale, kLowCameraScale);
    onKey([self = Ref(this)](const KeyEvent& event) { self->keyHandle(event.keyCode); });
    WindowSystem::setTextBox(std::nullopt);
    const Function activated([] { WindowSystem::setTextBox(std::nullopt); });
    NativeStage::instance()->addEventListener(NativeStage::EVENT_ACTIVATE, activated);
    atNextScene([activated] {
        NativeStage::instance()->removeEventListener(NativeStage::EVENT_ACTIVATE, activated);
    });
}

void TestDoujichang::keyHandle(int code) {
    if (code == KeyCode::SPACE) {
        isAI = !isAI;
        Util::showTip(fmt::format("{}{}", isAI ? "ai开始:" : "ai停止:", code));
        if (!world_) return;
        for (const auto& person : world_->persons) {
            if (const auto ai = person->getAi()) isAI ? ai->start() : ai->stop();
        }
        return;
    }
    if (code == 'C') {
        if (world_) {
            for (const auto& person : std::vector(world_->persons)) person->dispose();
        }
        Util::showTip(fmt::format("清除所有怪物:{}", code));
        refillPalette();
        colours.clear();
        colour = colours[groupKey] = nextColour();
        return;
    }
    groupKey = code;
    if (!colours.contains(code)) colours[code] = nextColour();
    colour = colours[code];
    Util::showTip(fmt::format("分组号:{}", code));
}

void TestDoujichang::dropHandle(const Value&, const Value&, const Value&, const Value& nativePath) {
    const int key = groupKey;
    const std::optional<uint32_t> tint = colour;
    ZAssetManager::getInstance()->addLoadPath(
        nativePath.str(),
        Function([self = Ref(this), key, tint](const Value& library) { self->join(library, key, tint); }),
        nullptr, nullptr, true);
    ZAssetManager::getInstance()->loadStart();
}

void TestDoujichang::join(const Value& library, int key, std::optional<uint32_t> tint) {
    if (!world_ || world_->isDisposed() || library.isAbsent()) return;
    const auto fighter = person(library);
    fighter->setIsCheckBorder(true);
    fighter->isCheckWorldBorder = true;
    const double left = world_->getCameraLeft();
    const double width = world_->getCameraRight() - left;
    int line = 1;
    double x = 0;
    if (key == kSoloKey) {
        fighter->setGroup(fmt::format("{}_{}", Value(Clock::now()).toText(), Random::below(1000)));
        line = Random::below(2) + 1;
        fighter->setDirection(-1);
        const double half = fighter->width() / 2;
        x = left + half + Random::next() * std::max(0.0, width - 2 * half);
    } else {
        const std::string group = fmt::format("g_{}", key);
        fighter->setGroup(group);
        const int n = world_->getGroupNum(group) + 1;
        const int others = otherGroups(group);
        line = n % 2 == 1 ? 2 : 1;
        const double offset = std::ceil(n / 2.0) * kGroupSpacing * Util::powerScale;
        if (tint) {
            Timer::setTimeout(Function([fighter, colourValue = *tint] {
                                  if (fighter->isDispose()) return;
                                  const auto view = make<ZClip>(SceneKit::library("GroupView.zmc"));
                                  view->setColor(colourValue);
                                  fighter->addEffect(view);
                              }),
                              kEffectDelayMs);
        }
        if (others != 0 && 2 % others == 0) {
            x = left + 0.3 * width - offset;
        } else {
            fighter->setDirection(-1);
            x = left + 0.7 * width + offset;
        }
    }
    MosterLogic::init(fighter);
    world_->addPerson(fighter, line);
    fighter->setX(x);
    if (!isAI) {
        if (const auto ai = fighter->getAi()) ai->stop();
    }
}

int TestDoujichang::otherGroups(const std::string& group) const {
    std::set<std::string> groups;
    for (const auto& person : world_->persons) {
        if (person->group() != group) groups.insert(person->group());
    }
    return static_cast<int>(groups.size());
}

}  // namespace quorin
