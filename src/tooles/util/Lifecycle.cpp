#include "tooles/util/Lifecycle.h"

#include <algorithm>
#include <unordered_map>

#include "game/role/RoleInfo.h"
#include "movie/sound/PlaySound.h"
#include "movie/sound/SoundPlayCompleteCheck.h"
#include "movie/video/ZVideoImage.h"
#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ListenerList.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"
#include "ui/ButtonLogic.h"

namespace quorin::Util {

bool isDispatcherRestartListener = true;

namespace {

/// What ends with the scene. Every clip joins and leaves it, so it is a hash table that numbers its entries
/// and puts them in order only at the scene change.
class DisposalList {
public:
    void add(const Value& object) {
        if (!object.isObject() && !object.isFunction()) return;
        const bool isNew = entries_.try_emplace(keyOf(object), ++lastSerial_, object).second;
        if (isNew && object.isFunction()) functions_.push_back(object);
    }

    void remove(const Value& object) {
        entries_.erase(keyOf(object));
        if (object.isFunction()) std::erase_if(functions_, [&](const Value& f) { return f.same(object); });
    }

    int size() const { return static_cast<int>(entries_.size()); }

    /// What a disposal takes off the list is passed over, and what it adds is dropped undisposed.
    void disposeAll() {
        std::vector<Entry> newestFirst;
        for (const auto& [key, entry] : entries_) newestFirst.push_back(entry);
        std::ranges::sort(newestFirst, std::greater(), &Entry::first);

        for (const auto& [serial, object] : newestFirst) {
            const auto present = entries_.find(object.identity());
            if (present == entries_.end() || present->second.first != serial) continue;
            entries_.erase(present);
            guardQuietly([&object = object] { dispose(object); });
        }
        entries_.clear();
        functions_.clear();
    }

private:
    /// A serial number and its object.
    using Entry = std::pair<uint64_t, Value>;

    static void dispose(const Value& object) {
        if (object.isFunction()) {
            object();
        } else if (const auto display = object.as<DisplayObject>()) {
            disposeDisplay(display);
        } else {
            object.as<Object>()->dispose();
        }
    }

    /// A method that is bound twice gives two equal functions; the first stands for both.
    const Counted* keyOf(const Value& object) const {
        if (!object.isFunction()) return object.identity();
        const auto equal = std::ranges::find_if(functions_, [&](const Value& f) { return f.same(object); });
        return (equal == functions_.end() ? object : *equal).identity();
    }

    std::unordered_map<const Counted*, Entry> entries_;
    std::vector<Value> functions_;
    uint64_t lastSerial_ = 0;
};

DisposalList turnStageDispose;
ListenerList restartListeners("回调restart报错:");
ListenerList deactiveListeners("isDeactiveErr:");
ListenerList fightTypeListeners;
bool isLogouting = false;
bool isInBackground = false;
int currentFightType = 0;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("addTurnStageDispose", addTurnStageDispose)
                          .staticFunction("removeTurnStageDispose", removeTurnStageDispose)
                          .staticFunction("turnStageObjLen", turnStageObjLen)
                          .staticFunction("restart", restart, {true})
                          .staticFunction("logout", logout)
                          .staticProperty("isDeactive", isDeactive)
                          .staticProperty("fightType", fightType, setFightType);

/// A manager that one of these disposals creates lands on the new list, and survives.
void disposeManagers() {
    const auto managers = std::exchange(instanceManage, {});
    for (size_t i = managers.size(); i-- > 0;) {
        guard(fmt::format("销毁报错:{} ", i), [&] { managers[i]->dispose(); });
    }
}

/// A change of the last moment is still waiting for its save, which needs the role's store and
/// its id. Once the player record has gone, an upload would go out under the default role's.
void savePlayer() {
    if (RoleInfo::instance && !roleId().empty())
        guard("saveFlushErr:", [] { RoleInfo::instance->flushSaves(); });
    if (SaveLogic::instance) SaveLogic::instance->flushBatch();
}

void releaseAssets() {
    ZAssetManager::getInstance()->disposeAll(nullptr, true);
}

}  // namespace

void addTurnStageDispose(const Value& object) {
    turnStageDispose.add(object);
}

void removeTurnStageDispose(const Value& object) {
    turnStageDispose.remove(object);
}

int turnStageObjLen() {
    return turnStageDispose.size();
}

void turnStage() {
    turnStageDispose.disposeAll();
    SoundPlayCompleteCheck::dispose();
    ButtonLogic::init();
    abandonTeleports();
    ZVideoImage::closeStreams();
    AnimationClock::purge();
    ZSetTimeout::clearAll();
    ZSetTimeout::startTimeout();
}

void restart(bool isRestart) {
    savePlayer();
    disposeManagers();
    abandonPause();
    if (ZSetTimeout::instance) ZSetTimeout::play();
    abandonTextureRestores();
    // The fade of a teleport ends with the screen's clock, and would hold up all later ones.
    abandonTeleports();
    clientURLMovifyV.clear();
    releaseAssets();
    PlaySound::stopAll();

    if (!isRestart) {
        isDispatcherRestartListener = false;
        return;
    }
    if (const Function host = restartFun) guardQuietly(host);
    dispatcherRestartListener();
    Util::isRestart = true;
}

void dispatcherRestartListener() {
    isDispatcherRestartListener = true;
    restartListeners.notify();
}

void addRestartListener(const Function& listener) {
    restartListeners.add(listener);
}

void removeRestartListener(const Function& listener) {
    restartListeners.remove(listener);
}

void logout() {
    if (isLogouting) return;
    pauseAll(false);
    isLogouting = true;

    if (const Function hook = logoutFun) guardQuietly(hook);
    savePlayer();
    guard("logoutErr:", [] { SaveLogic::getInstance()->logout(); });
    // Only now, since what the store's listeners save at the last moment belongs to the role.
    setRoleId("");
    // The next login offers the role slots instead of entering the last role.
    guard("logoutErr:", [] { SaveGlobalLogic::getInstance()->saveObject("logout", true); });

    guard("ZAssetManagerDisposeAllErr:", releaseAssets);
    guard("turnStageErr:", turnStage);
    guard("restartErr:", [] { restart(); });
    isLogouting = false;
}

bool isDeactive() {
    return isInBackground;
}

void setIsDeactive(bool isDeactive) {
    if (std::exchange(isInBackground, isDeactive) != isDeactive) deactiveListeners.notify();
}

void addDeactiveModifyListener(const Function& listener) {
    deactiveListeners.add(listener);
}

void removeDeactiveModifyListener(const Function& listener) {
    deactiveListeners.remove(listener);
}

int fightType() {
    return currentFightType;
}

void setFightType(int fightType) {
    if (std::exchange(currentFightType, fightType) != fightType) fightTypeListeners.notify();
}

void addFightTypeListener(const Function& listener) {
    fightTypeListeners.add(listener);
}

void removeFightTypeListener(const Function& listener) {
    fightTypeListeners.remove(listener);
}

}  // namespace quorin::Util
