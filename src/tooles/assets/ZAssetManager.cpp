/*
 * Finds loaded libraries, tables and textures by name, and names by content, in the queue loadv_
 * and the table cache readJsonCatch. The queries by library name meet in getLibObj, which turns to
 * lookUp for the normalised name and the queue's entry. lookUp remembers its result for each
 * spelling until revision_ changes, so whatever alters the queue or an entry's content has to
 * raise that number, as setContent does.
 */
#include "tooles/assets/ZAssetManager.h"

#include <algorithm>

#include "game/debug/DebugUDP.h"
#include "platform/gpu/Texture.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/SyncLoadLogic.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {

using namespace AssetNames;

namespace {

/// A name as libraries know themselves: in lower-case pinyin, without the extension.
std::string lookUpName(std::string_view fileName) {
    // Only a name without a dot is lower-cased here; one that still has a dot after this step goes
    // to the conversion with its case unchanged.
    if (holds(fileName, kLibraryExtension)) fileName.remove_suffix(kLibraryExtension.size());
    return PinYinUtil::toPinyin(text::contains(fileName, ".") ? std::string(fileName)
                                                              : text::toLower(fileName));
}

bool answersTo(const LoadEntry& entry, std::string_view name) {
    // An entry whose content has not arrived does not answer, so an older one of the same name can
    // still be found.
    if (entry.obj.isAbsent()) return false;
    if (entry.fileName == name) return true;
    if (!entry.obj.isRecord()) return false;

    const Value ownName = entry.obj["fileName"];
    return ownName.isText() && ownName.view() == name;
}

void checkSyncLoad() {
    for (const auto& entry : ZAssetManager::getInstance()->loadv()) {
        if (entry->syncLoadLogic) entry->syncLoadLogic->checkDebug();
    }
}

void checkLoadStart() {
    Util::pauseAll(false);
    ZAssetManager::getInstance()->loadStart();
}

}  // namespace

Ref<ZAssetManager> ZAssetManager::instance;

Ref<ZAssetManager> ZAssetManager::getInstance() {
    if (!instance) instance = make<ZAssetManager>();
    return instance;
}

void ZAssetManager::construct() {
    lf_ = make<LoadFile>();
    DebugUDP::addCommend("checkSyncLoad", checkSyncLoad, "异步资源加载逻辑检测");
    DebugUDP::addCommend("checkLoadStart", checkLoadStart, "开始加载的测试");
}

// The debug library comes first, then the queue, then the cached tables. Only with isGetReadJson
// is a table read from its file, and a module found nowhere else is replaced by its twin.
Value ZAssetManager::getLibObj(std::string_view fileName, bool isGetReadJson) {
    const LookUp& found = holds(fileName, "{") ? lookUp(Util::formatModel(fileName)) : lookUp(fileName);
    if (debugLib.isPresent() && text::toLower(debugLib["fileName"].str()) == found.name) return debugLib;
    if (const auto entry = found.entry.lock()) return entry->obj;

    // A copy, because findTwin looks up further names and so adds to the map that found lies in.
    const std::string name = found.name;
    if (holds(name, kTableExtension)) {
        if (Value table = readJsonCatch[withoutLeadingSlash(name)]; table.isPresent()) return table;
        if (isGetReadJson) return readJson(Util::tablePath(name));
    }
    return isModule(name) ? findTwin(name) : nullptr;
}

// Clips ask for libraries by name on every frame, so each spelling is converted once, and searched for once
// after each change of the queue.
ZAssetManager::LookUp& ZAssetManager::lookUp(std::string_view fileName) {
    auto known = lookUps_.find(fileName);
    if (known == lookUps_.end())
        known = lookUps_.emplace(fileName, LookUp{lookUpName(fileName), {}, 0}).first;

    LookUp& found = known->second;
    // A miss is remembered too, as a null entry, and is not searched for again until the revision
    // moves. The search runs from the back, so the last of several matching entries wins.
    if (found.revision != revision_) {
        const auto entry = std::find_if(loadv_.rbegin(), loadv_.rend(),
                                        [&](const auto& entry) { return answersTo(*entry, found.name); });
        found.entry = entry == loadv_.rend() ? nullptr : entry->get();
        found.revision = revision_;
    }
    return found;
}

Value ZAssetManager::findTwin(std::string_view moduleName) {
    const std::string twin = twinOf(moduleName);
    // Tries the plain twin name, then the prefixed one, and accepts only a library whose srcType
    // marks it as made from a module.
    for (const std::string& name : {twin, std::string(kTwinPrefix) + twin}) {
        if (Value library = getLibObj(name); library.opt("srcType") == kModuleMarker) return library;
    }
    return nullptr;
}

Value ZAssetManager::libraryOf(const Value& lib) {
    return lib.isText() ? getLibObj(lib.view()) : lib;
}

Value ZAssetManager::getMCObject(const Value& lib, std::string_view mcName) {
    // An empty name stands for the object stored under "root".
    const Value record = libraryOf(lib).opt("mcObjs").opt(mcName.empty() ? Key("root") : Key(mcName));
    return record.isPresent() ? record : nullptr;
}

Ref<Texture> ZAssetManager::getLibTexture(const Value& lib, Key textureName) {
    return LibraryPages::textureNamed(libraryOf(lib), textureName);
}

Value ZAssetManager::getTextureObject(const Value& lib, Key tName) {
    const Value record = libraryOf(lib).opt("ts").opt(tName);
    return record.isPresent() ? record : nullptr;
}

// Text is taken to be a name already and comes back unchanged. Other content is compared by
// identity, first with the queue and then with the cached tables, where a key such as "a/b" yields
// "b".
MaybeText ZAssetManager::getLibName(const Value& content) const {
    if (content.isText() || content.isAbsent()) return content.maybeText();

    for (const auto& entry : oldestFirst()) {
        if (entry->obj.same(content)) return entry->fileName;
    }
    for (const auto& [key, table] : readJsonCatch.entries()) {
        if (table.same(content)) return text::afterLast(key, "/");
    }
    return std::nullopt;
}

std::string ZAssetManager::getCurrLoadName() const {
    return currLoad_ ? currLoad_->fileName : "没有找到名字名字";
}

void ZAssetManager::log(std::string_view text, Severity level) {
    Log::debug(text, level);
    // An error in the listener must not break the loading that is being logged.
    if (logFun) guardQuietly([&] { logFun(text, level); });
}

// Compares the exact file name without lookUp's conversion, and also finds entries that have no
// content yet.
Ref<LoadEntry> ZAssetManager::entryNamed(std::string_view fileName) const {
    const auto entry = std::find_if(loadv_.rbegin(), loadv_.rend(),
                                    [&](const auto& entry) { return entry->fileName == fileName; });
    return entry == loadv_.rend() ? nullptr : *entry;
}

void ZAssetManager::setContent(LoadEntry& entry, const Value& content) {
    entry.obj = content;
    // Without this, a name that was looked up before the content arrived would go on giving the
    // remembered miss.
    ++revision_;
}

void ZAssetManager::removeLoadV(int index) {
    // An index out of range is ignored. The copied reference keeps the entry alive while its place
    // in the vector is removed.
    if (index >= 0 && index < std::ssize(loadv_)) removeEntry(Ref(loadv_[index]));
}

}  // namespace quorin
