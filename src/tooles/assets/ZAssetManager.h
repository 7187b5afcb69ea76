#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Guard.h"
#include "tooles/assets/LoadEntry.h"

namespace quorin {

class DisplayLoader;
class LoadFile;
class PageLoader;
class Picture;
class Texture;

/// The one registry of loaded libraries, tables, textures and modules, and the queue that loads them.
///
///     assets->addLoad("伙伴招募", "ui", bind(&Recruit::loadRet));
///     assets->loadStart();
///
/// Names may be Chinese, and one without an extension is a clip library. Wherever a parameter is called
/// `lib`, it takes the content or its name. docs/assets.md describes the files.
class ZAssetManager : public EventDispatcher {
public:
    /// The datum is the request: {fileName, fileDir, par, resDir, isAbsPath, isSyncLoad, isLoadRely}.
    static constexpr Key EVENT_ADD_LOAD = "addLoad";
    /// The datum is the file name of the entry that was freed.
    static constexpr Key EVENT_REMOVE_LOAD = "removeLoad";
    static constexpr Key EVENT_DISPOSE_ALL = "EVENT_DISPOSE_ALL";
    /// The `srcType` of a clip library that stands in for a code module.
    static constexpr std::string_view kModuleMarker = "module";

    /// The manager outlives restarts.
    static Ref<ZAssetManager> instance;
    static Ref<ZAssetManager> getInstance();
    void construct();

    // Requests (manager/Requests.cpp). Nothing is read until `loadStart` or `loadQueue`.

    /// `retFun(content, cs)` is called once the content is there, with null when it cannot be had.
    /// `par` is a colour adjustment for a library's pictures; `isSyncLoad` 1 means "in the background";
    /// `loadType` is one of `LoadEntry`'s.
    void addLoad(std::string_view fileName, std::string_view fileDir = {}, const Function& retFun = nullptr,
                 const Value& cs = nullptr, const Value& par = nullptr, std::string_view resDir = "/res",
                 bool isAbsPath = false, int isSyncLoad = 0, int loadType = 0, bool isAutoToPinin = true,
                 bool isLoadRely = true);
    void addLoadPath(std::string_view path, const Function& retFun = nullptr, const Value& cs = nullptr,
                     const Value& par = nullptr, bool isAbsPath = false, std::string_view fileName = {},
                     int isSyncLoad = 0, int loadType = 0, bool isLoadRely = true,
                     std::string_view srcType = {});

    /// `addLoad` and `loadStart` in one. What is loaded already is answered before this returns.
    static void load(std::string_view fileName, std::string_view fileDir, const Function& retFun,
                     const Value& cs = nullptr);

    /// Request path to the record of its last request.
    const Value loadCatch = Value::record();
    /// The file names requested without a callback since the last `loadQueue`.
    std::vector<std::string> addLoadCheckCatch;
    /// The file names that are queued only because a library depends on them.
    std::set<std::string, std::less<>> autoRelyAddLoad;

    // The queue (manager/Queue.cpp).

    /// Despite its name, the switch of the parallel mode. Off, one entry loads at a time.
    static bool isSyncLoadFile;

    /// Answers the requests for what was loaded already, before it returns, and starts on the others.
    void loadStart();
    /// `loadStart`, telling `onProgress(p)` 0 at once, then the share that is done, and 1 exactly once.
    void loadQueue(const Function& onProgress);
    /// Half-loaded libraries are freed; entries that had nothing yet are read again at the next start.
    void stopLoad();

    /// Every entry, pending or loaded, the newest first. Walk a copy if the walk can load or free.
    const std::vector<Ref<LoadEntry>>& loadv() const { return loadv_; }
    void removeLoadV(int index);
    /// The entry that the sequential mode is loading, or null.
    const Ref<LoadEntry>& currLoad() const { return currLoad_; }
    std::string getCurrLoadName() const;
    const Ref<LoadFile>& lf() const { return lf_; }

    // Look-ups (ZAssetManager.cpp). They load nothing but tables, and answer null for what is not there.

    Value getLibObj(std::string_view fileName, bool isGetReadJson = true);
    /// A clip record; the empty name means "root".
    Value getMCObject(const Value& lib, std::string_view mcName = {});
    /// A sub-texture, or else a whole page, of that name.
    Ref<Texture> getLibTexture(const Value& lib, Key textureName);
    /// The record {t, rect, src_t} of a sub-texture.
    Value getTextureObject(const Value& lib, Key tName);
    /// The file name under which the content is held. A name is given back as it is.
    MaybeText getLibName(const Value& content) const;

    /// A library under inspection, which answers to its name before any other.
    Value debugLib;

    void log(std::string_view text, Severity level = Severity::Plain);
    /// (text, level): hears what `log` writes.
    Function logFun;

    // Tables and other synchronous reads (manager/Tables.cpp). The cache folder is tried first.

    /// Every caller gets the same object, and so does any path that ends in the same file name.
    Value readJson(std::string_view path, bool isAbsPath = false);
    /// Whether `readJson` finds a table there without asking for a file that is not there, which would be
    /// logged as a fault: for tables that many games leave out.
    bool hasTable(std::string_view path);
    /// Decodes a table file of any of its forms; null when none fits.
    static Value getJobjFromeByteArray(std::string_view ba);
    Ref<Bytes> readByteArray(std::string_view path, bool isAddRes = true, bool isAbsPath = false);

    /// The tables read so far, each under its path and under its file name.
    const Value readJsonCatch = Value::record();

    // Clip libraries (manager/Libraries.cpp).

    /// A loaded library or else, read at once, its bare data: no pages, and its clips not expanded.
    Value readLibObj(std::string_view fileName, std::string_view dir);
    /// The dependencies of a queued library, loaded or not; nothing when it names none.
    std::optional<std::vector<Dependency>> getRely(std::string_view fileName, bool isAutoToPinin = true);
    /// Queues the dependencies that `str` lists.
    void parseRely(std::string_view str, const Value& libObj, const Ref<LoadEntry>& currLoad);
    /// Adds the effect libraries that a library's clips use to its `rely`.
    static void loadEffect(const Value& libObj, bool isCheckNoLoadEffect = true);
    /// The library whose clips a skin borrows. Throws when it cannot be read.
    Value loadSkinData(std::string_view fileName, std::string_view fileDir = {},
                       std::string_view resDir = "/res", const Ref<LoadEntry>& currLoad = nullptr);

    enum class LibrarySteps { PrepareAndAttach, Prepare, Attach };
    /// Takes a decoded library further. Preparing queues its dependencies, links its skin data, decodes its
    /// sounds and expands its clips; attaching makes it the entry's content and loads its pages.
    void zmcNext(const Value& zmcObj, LibrarySteps steps = LibrarySteps::PrepareAndAttach,
                 bool isLoadRely = true, Ref<LoadEntry> currLoad = nullptr);

    // Clip records (manager/Expansion.cpp).

    /// Expands a clip record's keyframes and spans into `frameLayer`, a list of one record for each frame.
    /// Does nothing the second time; throws for a record without layers.
    static void unMcObject(const Value& mcObj);
    /// What a keyframe item, not yet expanded, shows `frameI` frames into its run.
    static Value getFrameMovieObject(const Value& o, int frameI);

    // Pictures (manager/Pictures.cpp).

    /// Makes the textures of a library that carries its pictures as bytes, then calls `receFun(libObj, cs)`.
    void parseLib(const Value& libObj, const Function& receFun, const Value& cs = nullptr);
    /// Applies a colour adjustment such as "h:90;s:-20;r:10". It disposes `bitmap` when it gives a new one.
    static Ref<Picture> formatBitmapData(const Value& par, const Ref<Picture>& bitmap);

    // Giving back (manager/Disposal.cpp).

    /// Frees a library, table, texture, module or file, and the dependencies that only it brought in.
    /// Unless forced, the hold rules may keep it. `lib` may also be its queue entry.
    void disposeLib(const Value& lib, bool forceDispose = false);
    /// For when texture memory runs out: frees half, or all, of the libraries that a hold rule has kept.
    void disposeCatchLib(bool isDisposeAll = false);
    /// Frees all but what the list `overcome` holds or names.
    void disposeAll(const Value& overcome = nullptr, bool forceDispose = false);
    /// Frees the shadows and hit bitmaps kept on clip records; type 1, also the persons that nobody plays.
    void disposeAllCatch(int type = 0);

    // For the loaders of single entries.

    /// Starts an entry from a library that is loaded or was read ahead; false when its file must be read.
    bool startFromMemory(const Ref<LoadEntry>& entry);
    /// Decodes an entry's file. `result` is one of `LoadFile`'s.
    void loadRet(int result, const Ref<Bytes>& content, const Ref<LoadEntry>& entry);
    /// Counts one step of an entry's pictures as progress; null stands for the current entry.
    void addTextureLoad(const Ref<LoadEntry>& entry = nullptr);
    void currLoadFin(const Ref<LoadEntry>& entry);
    /// Finishes an entry without content.
    void failLoad(const Ref<LoadEntry>& entry);

private:
    /// A request that was satisfied when it was made.
    struct Answer {
        Function retFun;
        Value libObj;
        Value cs;
    };
    /// The run from `loadQueue` until nothing is pending.
    struct Progress {
        std::vector<Function> onProgressCatch;
        int totalLoadNum = 0;
        int currLoadNum = 0;
        int textureTotal = 0;
        int textureCurrLoad = 0;
    };
    /// What a caller's spelling of a name stands for, and what the queue held under it at `revision`.
    struct LookUp {
        std::string name;
        Weak<LoadEntry> entry;
        uint64_t revision = 0;
    };
    /// A library that was read ahead before the queue had an entry for it.
    struct LooseReadAhead {
        std::string path;
        Value library;
        bool isInApplication = false;
    };
    struct NameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    struct Found {
        Ref<Bytes> bytes;
        std::string fullPath;
        bool isInApplication = false;
    };

    // Look-ups.
    LookUp& lookUp(std::string_view fileName);
    Value findTwin(std::string_view moduleName);
    Value libraryOf(const Value& lib);
    /// The oldest entry of that file name, or null.
    Ref<LoadEntry> entryNamed(std::string_view fileName) const;
    std::vector<Ref<LoadEntry>> oldestFirst() const { return {loadv_.rbegin(), loadv_.rend()}; }
    void setContent(LoadEntry& entry, const Value& content);
    void removeEntry(const Ref<LoadEntry>& entry);

    // Requests.
    bool serveByTwin(std::string& twin, const Function& retFun, const Value& cs);
    void renewLibrary(const std::string& fileName, bool isLoadRely);
    void joinEntry(LoadEntry& entry, const Function& retFun, const Value& cs);

    // The queue.
    void loadContinue();
    void syncLoadStart();
    void startNext();
    void readCurrent();
    void readRet(int result, const Ref<Bytes>& content, const Ref<LoadEntry>& entry);
    void removeFailed();
    void endRunIfIdle();
    void reportProgress(double entriesDone);
    void planTextureSteps(const LoadEntry& entry);
    void callBack(const Ref<LoadEntry>& entry);
    bool isUnderWay(const Ref<LoadEntry>& entry) const;
    void dropLoader(const Ref<LoadEntry>& entry);

    // Decoding (manager/Decoding.cpp).
    void decodeData(const Ref<Bytes>& content, const Ref<LoadEntry>& entry);
    void finishWith(const Value& content, const Ref<LoadEntry>& entry, std::string_view reason = {});
    void loadPictureRet(const Ref<DisplayLoader>& loader, const Ref<LoadEntry>& entry);
    void finishTexture(const Ref<Texture>& texture, const Ref<LoadEntry>& entry);
    void loadModuleRet(const Ref<DisplayLoader>& loader, const Ref<LoadEntry>& entry);
    void fallBackToTwin(const Ref<LoadEntry>& entry);

    // Tables and libraries.
    static Found readFromFolders(std::string_view path);
    void cacheTable(std::string_view path, const Value& table);
    void forgetTable(const Value& table);
    Value readAhead(std::string_view path, bool isAbsPath, const Ref<LoadEntry>& entry,
                    std::string_view errorLabel);
    /// `isStarting`: the queue is taking the entry up now, before it asks for anything of it.
    void keepReadAhead(const Ref<LoadEntry>& entry, const Value& library, bool isInApplication,
                       bool isStarting);
    /// Hands the entry the library that was read ahead for its path before it existed, if any.
    bool adoptLooseReadAhead(const Ref<LoadEntry>& entry, bool isStarting);
    static void dropWorkerCopy(const Value& libObj);
    void decodeLibrary(const Ref<Bytes>& content, const Ref<LoadEntry>& entry);
    void workerRet(const Value& libObj, const Ref<LoadEntry>& entry);
    void failLibrary(const Ref<LoadEntry>& entry, std::string_view reason);
    void prepareLibrary(const Value& libObj, bool isLoadRely, const Ref<LoadEntry>& entry);
    void attachLibrary(const Value& libObj, const Ref<LoadEntry>& entry);
    void loadCurrTexture();

    // Giving back.
    void release(Value content, bool forceDispose);
    void releaseLibrary(const Value& libObj, bool forceDispose);
    void releaseEntries(const Value& content);
    void releaseDependencies(const Value& libObj, bool forceDispose);
    bool checkRelayName(const LoadEntry& entry, std::string_view fileName);
    void keepSkinData();

    std::vector<Ref<LoadEntry>> loadv_;
    Ref<LoadEntry> currLoad_;
    Ref<LoadFile> lf_;
    /// Loads the pictures of `currLoad_`.
    Ref<PageLoader> pageLoader_;
    std::vector<Answer> startLoadCatch_;
    Progress progress_;
    /// When the current entry was taken; NaN while idle.
    double parentLoadTime_ = kNaN;
    /// The timer that moves the queue on after an entry was freed in the middle of its load.
    int delayContinue_ = 0;

    std::unordered_map<std::string, LookUp, NameHash, std::equal_to<>> lookUps_;
    /// Grows whenever a look-up could come out differently.
    uint64_t revision_ = 1;

    /// The libraries that the request under way has renewed, and the skin data that is being prepared:
    /// either kind may name each other.
    std::set<const Counted*> renewed_;
    std::set<const Counted*> preparing_;

    /// The last library read ahead with no entry to keep it, until an entry takes it or the scene goes: a
    /// scene's set-up reads its stage before it queues the stage.
    LooseReadAhead looseReadAhead_;
};

}  // namespace quorin
