/*
 * Decides which loaded assets survive a purge and loads the model of a coming battlefield ahead of
 * time. clearPreload gathers names from the held libraries, the caller's list, the marks in
 * preloadCatch_ and their dependencies, then disposes of the rest. loadWarID finds the scene,
 * loads its table and, through loadTableRet, the stage model, whose arrival marks it for the next
 * purge. loadCatch_ remembers that model so that a change of battlefield can drop it again.
 */
#include "logic/stage/Preload.h"

#include <algorithm>
#include <utility>

#include "logic/session/GameConnect.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

void logTitle(std::string_view title) {
    Log::debug(fmt::format("------------------{}-----------------------------", title));
}

/// The file names that survive a purge. Each is logged as it joins.
class KeepList {
public:
    bool has(std::string_view name) const { return std::ranges::find(names_, name) != names_.end(); }

    // Only a name that is new to the list is logged.
    void add(const std::string& name) {
        if (join(name)) Log::debug(name);
    }
    void addWithState(const std::string& name) {
        if (!join(name)) return;
        // Asked only for the log line; a name not yet loaded is kept all the same.
        const bool isLoaded = ZAssetManager::getInstance()->getLibObj(name, false).isPresent();
        Log::debug(fmt::format("{} 已加载:{}", name, isLoaded));
    }

    /// Only the direct ones: what joins here is not examined in its turn.
    void addDependencies() {
        // Walks a copy, because joining appends to names_ and could move its storage during the
        // loop.
        for (const std::string& name : std::vector(names_)) {
            // A module and its twin are kept together, here and for the modules found among the
            // dependencies.
            if (AssetNames::isModule(name)) join(AssetNames::twinOf(name));
            if (!text::contains(name, AssetNames::kLibraryExtension)) continue;

            const auto rely = ZAssetManager::getInstance()->getRely(name, false);
            // A library without a dependency list counts as having none.
            for (const Dependency& needed : rely.value_or(std::vector<Dependency>())) {
                addWithState(needed.fileName);
                if (AssetNames::isModule(needed.fileName)) addWithState(AssetNames::twinOf(needed.fileName));
            }
        }
    }

private:
    bool join(const std::string& name) {
        if (has(name)) return false;
        names_.push_back(name);
        return true;
    }

    std::vector<std::string> names_;
};

void keepHeld(KeepList& keep) {
    for (const Value& held : lastFirst(GameConnect::getInstance()->holdLibArr)) {
        const MaybeText name = ZAssetManager::getInstance()->getLibName(held);
        // A held library without a file name cannot be matched, so it is only traced.
        name ? keep.add(*name) : trace("???");
    }
}

void freeAllBut(const KeepList& keep) {
    const auto assets = ZAssetManager::getInstance();
    // The copied list holds references, so an entry disposed of during the loop can still be asked
    // about its state.
    const std::vector<Ref<LoadEntry>> entries = assets->loadv();
    for (auto next = entries.rbegin(); next != entries.rend(); ++next) {
        const Ref<LoadEntry>& entry = *next;
        // A dependency may have gone with its library.
        if (entry->isDisposed() || keep.has(entry->fileName)) continue;
        Log::debug(entry->fileName);
        guard("销毁模型异常:", [&] { assets->disposeLib(entry); });
    }

    for (const auto& [key, table] : assets->readJsonCatch.entries()) {
        // Tables are cached by path but kept by file name: "a/b/x.json" survives if "x.json" is
        // listed.
        if (keep.has(text::afterLast(key, "/"))) continue;
        Log::debug(key);
        assets->readJsonCatch.remove(key);
    }
}

}  // namespace

Ref<Preload> Preload::instance;
bool Preload::enable = true;
bool Preload::turnStageDisposeAll = false;

Ref<Preload> Preload::getInstance() {
    if (!instance) instance = make<Preload>();
    return instance;
}

void Preload::dispose() {
    preloadCatch_.clear();
    Object::dispose();
}

// Marks a library to survive the next purge; it also receives the stage model when its load ends.
// The mark is the name in pinyin, stored once however often it is added, and an object without a
// library name is ignored.
void Preload::addPreload(const Value& libObj) {
    const MaybeText name = ZAssetManager::getInstance()->getLibName(libObj);
    if (!name) return;

    std::string marked = PinYinUtil::toPinyin(*name);
    if (std::ranges::count(preloadCatch_, marked) == 0) preloadCatch_.push_back(std::move(marked));
}

void Preload::clearPreload(const std::vector<std::string>& arr) {
    // Forgetting the id lets the same battlefield be preloaded again after the purge.
    currloadWarID_.reset();
    // The names are dropped without disposing of anything. From here the keep list decides, and a
    // later loadWarID will not free a model that survived.
    loadCatch_.clear();

    KeepList keep;
    logTitle("hod模型");
    keepHeld(keep);
    logTitle("将要加载的模型");
    for (const std::string& name : arr) keep.addWithState(name);
    logTitle("临时本次hod模型");
    for (const std::string& name : preloadCatch_) keep.add(name);
    logTitle("依赖库模型");
    // Has to follow every other source, since it looks only at names already on the list.
    keep.addDependencies();

    logTitle("销毁的模型");
    freeAllBut(keep);
    logTitle("end");
    // Marks last for one purge, so a library has to be marked again to survive the next.
    preloadCatch_.clear();
}

// Repeated calls for the same id do nothing. A new id first disposes of the model loaded for the
// previous one, even when stage preloading is switched off.
void Preload::loadWarID(std::string_view warID) {
    if (!enable || currloadWarID_ == warID) return;

    const auto assets = ZAssetManager::getInstance();
    for (const std::string& model : std::exchange(loadCatch_, {})) assets->disposeLib(model);
    if (!isPreloadStage) return;

    // Set before the lookup, so an id without a scene is not looked up again on each call.
    currloadWarID_ = warID;
    const Value sceneID = assets->getLibObj("ditupeizhibiao.jobj").opt("waridToSceneid").opt(warID);
    if (sceneID.isAbsent()) return;
    // The id travels with the request, and loadTableRet uses it to pick the row.
    assets->addLoad(fmt::format("stage_{}.jobj", sceneID), Util::vmDir + "/zhanchangbiao",
                    bind(&Preload::loadTableRet), warID);
    assets->loadStart();
}

void Preload::loadTableRet(const Value& table, const Value& warID) {
    const auto assets = ZAssetManager::getInstance();
    assets->disposeLib(table);

    // Of several rows for the battlefield, the last counts.
    std::string model;
    for (const Value& row : table.items()) {
        if (row.opt("warid") == warID) model = row["model"].str();
    }
    if (model.empty()) return;
    // The row may name the model with or without the library extension.
    if (!text::contains(model, AssetNames::kLibraryExtension)) model += AssetNames::kLibraryExtension;
    // A model that is already loaded stays off loadCatch_, so a change of battlefield does not
    // dispose of it.
    if (assets->getLibObj(model).isPresent()) return;

    // Noted before the load starts, so an id change while it is still running covers this model
    // too.
    loadCatch_.push_back(model);
    assets->addLoad(model, "stage", bind(&Preload::addPreload));
    assets->loadStart();
}

}  // namespace quorin
