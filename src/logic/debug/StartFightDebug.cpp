/*
 * Turns a running fight into one that is driven by hand. Starting it remembers the live world
 * weakly, halts the fighters' AI and their control, then gives control to the fighter at the
 * shared index. The key listener afterwards moves that index or logs the fighter it points at. The
 * list is fetched anew on each key, so the index is checked against its current size before use.
 */
#include "logic/debug/StartFightDebug.h"

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/display/NativeStage.h"
#include "platform/input/KeyEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"

namespace quorin {
namespace {

/// The world whose own list of fighters the mode walks; it reads as empty once that world is gone.
Weak<ZWorld> debuggedWorld;
bool isListening = false;

// Returns a copy, so a fighter that leaves the world during a walk does not upset the loop.
std::vector<Ref<BasicPerson>> fighters() {
    const auto world = debuggedWorld.lock();
    if (!world || world->isDisposed()) return {};
    return world->persons;
}

// The list must not be empty; both callers check. An index past the end, such as 3 with two
// fighters left, falls back to 0.
void giveControl(const std::vector<Ref<BasicPerson>>& list) {
    if (StartFightDebug::ti >= static_cast<int>(list.size())) StartFightDebug::ti = 0;
    list[StartFightDebug::ti]->contralStart();
}

bool isPlain(const Value& value) {
    return !value.isFunction() && !value.isObject() && !value.isBytes();
}

/// The fighter's listed fields that plain data can hold, one "name:value" to a line.
std::string describe(BasicPerson& fighter) {
    std::string text;
    for (const Member* member : ClassInfo::membersOf(fighter)) {
        // Methods and fields without a getter are passed over, and a getter that fails costs only
        // its own line.
        if (member->call || !member->get) continue;
        Value value;
        if (!guardQuietly([&] { value = member->read(fighter); }) || !isPlain(value)) continue;
        const std::string shown =
            value.isRecord() || value.isList() ? json::stringify(value) : value.toText();
        text += fmt::format("{}:{}\n", member->name.view(), shown);
    }
    return text;
}

}  // namespace

void StartFightDebug::start() {
    const auto world = ZWorld::instance;
    if (!world) return;

    debuggedWorld = world;
    ZGameSprite::isDebugArea = true;
    // The listener is added once and kept, so a second start does not make one TAB move on twice.
    if (!isListening) {
        isListening = true;
        NativeStage::instance()->addEventListener(KeyEvent::KEY_DOWN, Function(&StartFightDebug::keyHandle));
    }
    const auto list = fighters();
    for (auto person = list.rbegin(); person != list.rend(); ++person) {
        if (const auto ai = (*person)->getAi()) {
            ai->stop();
            ai->isAutoStart = false;
        }
        (*person)->contralStop();
    }
    if (!list.empty()) giveControl(list);
}

void StartFightDebug::keyHandle(const Event& event) {
    const auto list = fighters();
    if (list.empty()) return;

    const int code = static_cast<const KeyEvent&>(event).keyCode;
    if (code == KeyCode::TAB) {
        // The list may have shrunk since the last key. With the index at 2 and one fighter left,
        // there is nobody to stop and the next line wraps to 0; with three fighters it runs 0, 1,
        // 2, 0.
        if (ti < static_cast<int>(list.size())) list[ti]->contralStop();
        ti = ti + 1 >= static_cast<int>(list.size()) ? 0 : ti + 1;
        giveControl(list);
    } else if (code == '1') {
        if (ti >= static_cast<int>(list.size())) ti = 0;
        Log::debug(describe(*list[ti]), Log::TIP);
    }
}

}  // namespace quorin
