/*
 * Turns downloaded or pushed bytes into files of the cache folder, and takes such files away
 * again. `saveFileFun` wraps `install`, which checks, decompresses and re-encodes the bytes and
 * then lets a hook, the table route or a plain write finish the job. Tables run through
 * `updateJobj`, `installTable` and then either a post-processor or `storeTable`; those outside the
 * table folder are only written and noted for later. Install records are kept in the bookkeeping
 * file after a success, so a failed install leaves none.
 */
#include <algorithm>

#include "logic/boot/MainLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/SaveToTmpLogic.h"
#include "logic/tables/DerivedFiles.h"
#include "logic/tables/ParseChengzhenNPCBiao.h"
#include "logic/tables/ParseDaojuLogic.h"
#include "logic/tables/ParseDitupeizhibiao.h"
#include "logic/tables/ParseDuihua.h"
#include "logic/tables/ParseGuaiwuNPC.h"
#include "logic/tables/ParseJinengbiao.h"
#include "logic/tables/ParseJuqingbiao.h"
#include "logic/tables/ParseTiejiangpu.h"
#include "logic/tables/ParseWuqiZhuangbei.h"
#include "logic/tables/ParseZBook.h"
#include "logic/update/CacheFiles.h"
#include "logic/update/ClipPackage.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/module/Module.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin {

using CacheFiles::Path;

namespace {

constexpr std::string_view kTableMark = ".jobj";
constexpr std::string_view kLibraryMark = ".zmc";
constexpr std::string_view kBookMark = ".zbook";
constexpr std::string_view kSkillTable = "jinengbiao";

struct PostProcessor {
    /// How the file name begins or, for an extension, what it holds.
    std::string_view mark;
    // Takes the place of storing the table: whatever should remain of it must be written by this
    // routine.
    void (*run)(const Value& table, std::string_view fileName);
};

// Fits a parser that needs no file name to the signature of `run`. The parser is a template
// argument, so each use is a plain function pointer without captured state.
template <auto parse>
void withoutName(const Value& table, std::string_view) {
    parse(table);
}

/// The first that matches counts.
constexpr PostProcessor kPostProcessors[] = {
    {"guaiwuNPCbiao", ParseGuaiwuNPC::parse},
    {"jinengdongzuobiao", withoutName<ParseJinengbiao::parse>},
    {kSkillTable, withoutName<ParseJinengbiao::parse>},
    {"tiejiangpushujubiao", withoutName<ParseTiejiangpu::parse>},
    {kBookMark, ParseZBook::parse},
    {"gongnengxuanxiangbiao",
     [](const Value& table, std::string_view) { UpdateVersionLogic::parse(table["Sheet1"], "select"); }},
    {"chengzhenNPC", withoutName<ParseChengzhenNPCBiao::parse>},
    {"ditupeizhibiao", withoutName<ParseDitupeizhibiao::parse>},
    {"NPCrichangduihua", withoutName<ParseDuihua::parse>},
    {"juqingbiao", withoutName<ParseJuqingbiao::parse>},
    {"wuqizhuangbeibiao", withoutName<ParseWuqiZhuangbei::parse>},
    {"daojubiao.jobj", withoutName<ParseDaojuLogic::parseSrcDaoju>},
};

// A mark with a leading dot may stand anywhere after the first character; any other must open the
// name. So "a.zbook" matches ".zbook" at index 1, and "jinengbiao_x.jobj" matches "jinengbiao" at
// index 0. Null means that the table is stored as it is.
const PostProcessor* postProcessorOf(std::string_view fileName) {
    const auto found = std::ranges::find_if(kPostProcessors, [&](const PostProcessor& one) {
        return one.mark.starts_with('.') ? text::indexOf(fileName, one.mark) > 0
                                         : fileName.starts_with(one.mark);
    });
    return found == std::end(kPostProcessors) ? nullptr : found;
}

/// Changes one record of the bookkeeping file, which is made when it is missing.
void editBookkeeping(Key name, const std::function<void(const Value&)>& edit) {
    // The edit works on the record in place, and the save afterwards makes it last. If the edit
    // throws, nothing is saved. A stored value that is no record is replaced by a new, empty one.
    const auto bookkeeping = SaveLogicToTmp::getInstance();
    const Value stored = bookkeeping->getObject(name);
    const Value record = stored.isRecord() ? stored : Value::record();
    edit(record);
    bookkeeping->save(name, record);
}

/// It is post-processed when its folder becomes the current one.
void deferTable(const Path& path) {
    // The key is the last part of the folder: a table in "maps/town" is listed under "town", and
    // one without a folder under its own name. The check for the name keeps a table that is
    // installed twice from being listed twice.
    editBookkeeping("jobjCatch", [&](const Value& byFolder) {
        const std::string folder = path.folder.empty() ? path.name : text::afterLast(path.folder, "/");
        if (!byFolder[folder].isList()) byFolder.set(folder, Value::list());
        if (!byFolder[folder].as<List>()->contains(path.name)) byFolder[folder].push(path.name);
    });
}

/// False, with the bytes left as they are, when they hold no table.
bool recodeTable(Bytes& bytes) {
    // `bytes.data` is assigned in the last step, so a fault in decoding or encoding leaves it
    // untouched.
    return guard("jobjParseErr:", [&] {
        const Value table = ZAssetManager::getJobjFromeByteArray(bytes.view());
        if (table.isAbsent()) fail("the bytes hold no table");
        bytes.data = amf3::encode(table);
    });
}

// Rebuilds the overlay from the library that was just replaced. The hold on the old library goes
// first, then the library, then the overlay that was made from it. A fault while dropping the
// library does not keep the overlay from being renewed.
void reloadLoadingOverlay() {
    const auto overlay = ZLoading::instance;
    if (!overlay) return;

    // Read before `dispose`, as it decides whether a new overlay is shown.
    const bool wasShowing = overlay->isShowing;
    guardQuietly([] {
        if (Util::removeHoldLib) Util::removeHoldLib(ZLoading::kLibraryName);
        ZAssetManager::getInstance()->disposeLib(ZLoading::kLibraryName);
    });
    overlay->dispose();
    if (wasShowing) ZLoading::getInstance()->show();
}

void logFault(std::string_view fileName, const std::exception& error) {
    Log::debug(fmt::format("fileName:{} err:{}", fileName, error.what()), Log::ERROR);
}

/// Deletes the file, and the folder that came with it. `isAnyGone` is right even after a failure.
void removeWithFolder(const Path& path, bool& isAnyGone) {
    // `isAnyGone` is set right after each deletion, since a later step may throw. The caller then
    // still learns that something went.
    if (path.file.exists() && !path.file.isDirectory()) {
        Log::debug("删除文件:" + path.file.nativePath());
        path.file.remove();
        isAnyGone = true;
    }
    const auto removeBeside = [&](const std::string& name) {
        if (CacheFiles::removeFolder(path.file.parent().child(name))) isAnyGone = true;
    };
    // "wolf.zmc" takes the folder "wolf" beside it along, and "tale.zbook" takes
    // "tale.zbook_pages".
    if (path.is(kLibraryMark)) removeBeside(path.name.substr(0, path.name.size() - kLibraryMark.size()));
    if (path.is(kBookMark)) removeBeside(path.name + "_pages");
}

}  // namespace

std::optional<File> UpdateVersionLogic::saveFileFun(const Ref<Bytes>& bytes, std::string_view fileName,
                                                    const MaybeText& key) {
    std::optional<File> written;
    std::string name;
    // The path is built inside the block, so that a refused name is logged like any other failure.
    // `name` is declared outside because it is needed after the path is gone.
    try {
        const Path path(fileName);
        name = path.name;
        written = install(bytes, path);
    } catch (const Error& error) {
        logFault(fileName, error);
        throw;
    }
    // The caller shares this buffer, and it is emptied only after a success. After a failure it
    // holds whatever `install` had made of it.
    bytes->data = {};

    // An absent key differs from `kNoRecord` too, so a file saved without one is recorded as
    // `kPushed`. The record stands under the full name as given, not under the bare `name`.
    if (key != kNoRecord) {
        editBookkeeping("downloadConfig",
                        [&](const Value& records) { records.set(fileName, key.value_or(kPushed)); });
    }
    // Comes last, when the new library has been installed. Case does not matter: "Loading.zmc"
    // counts as well.
    if (text::toLower(name).starts_with("loading.zmc")) reloadLoadingOverlay();
    return written;
}

// The order of the steps matters: a module is verified on the bytes as they arrived, before
// anything is created on disk, and a clip package is unpacked only after the outer compression is
// off. No file is returned when a hook or the table route took the bytes.
std::optional<File> UpdateVersionLogic::install(const Ref<Bytes>& bytes, const Path& path) {
    if (path.is(Module::kExtension)) Module::verify(bytes->view());
    path.file.parent().createDirectory();

    // Bytes that do not decompress as LZMA are taken to be plain and go on unchanged.
    if (auto plain = tryUncompress(bytes->view(), Compression::Lzma)) bytes->data = std::move(*plain);
    if (path.is(kLibraryMark)) bytes->data = ClipPackage::unpack(bytes->view(), path.folder);
    // Done before the hooks are asked, so they get a table in its AMF3 form. Bytes that hold no
    // table are still passed on, as they came.
    const bool isSoundTable = path.is(kTableMark) && recodeTable(*bytes);

    // A table outside the table folder skips the hooks here; it is written and listed by
    // `deferTable` instead.
    const bool isDeferred = path.is(kTableMark) && !path.isInTableFolder();
    if (!isDeferred && updateFile(path.name, bytes)) return std::nullopt;
    if (path.isInTableFolder()) {
        // Passing the folder keeps `updateJobj` from asking the hooks a second time. The failure
        // raised here reaches `saveFileFun`, which then keeps no install record.
        if (!updateJobj(bytes, path.name, path.folder)) fail("the table could not be stored");
        return std::nullopt;
    }

    Log::debug("写入缓存数据:" + path.file.nativePath());
    path.file.write((isSoundTable ? SaveToTmpLogic::formatJobjByteArray(*bytes) : bytes)->view(),
                    File::Survives::Kill);
    // Listed only after the write, so a failed write adds no entry.
    if (isDeferred) deferTable(path);
    return path.file;
}

bool UpdateVersionLogic::updateJobj(const Ref<Bytes>& bytes, std::string_view fileName,
                                    const MaybeText& dirPath) {
    if (!dirPath && updateFile(fileName, bytes)) return true;

    try {
        // A table that waited for its folder comes back in the stored form.
        const Value table = ZAssetManager::getJobjFromeByteArray(bytes->view());
        if (table.isAbsent()) fail("the bytes hold no table");
        installTable(table, CacheFiles::plainName(std::string(fileName)),
                     dirPath.value_or(DerivedFiles::tableFolder()));
    } catch (const Error& error) {
        logFault(fileName, error);
        // Only a failed write gives false. A table that cannot be read or processed gives true, so
        // `install` does not fail and the file gets its install record all the same.
        return dynamic_cast<const DerivedFiles::WriteError*>(&error) == nullptr;
    }
    return true;
}

void UpdateVersionLogic::installTable(Value table, std::string fileName, std::string_view dirPath) {
    // A variant is merged with its siblings and goes on under the name of the usual table. The
    // choice of post-processor and the stored name below therefore depend on the merged table, not
    // on the variant's file.
    if (const auto variant = branches_.checkBranch(fileName)) {
        fileName = variant->table + std::string(kTableMark);
        table = BranchTables::merge(BranchTables::getBranch(*variant, table));
    }
    if (const PostProcessor* processor = postProcessorOf(fileName)) return processor->run(table, fileName);
    storeTable(table, fileName, dirPath);
}

void UpdateVersionLogic::storeTable(Value table, const std::string& fileName, std::string_view dirPath) {
    // Of this table only "Sheet1" is stored, reshaped in place before the write.
    if (fileName.starts_with("guaiwujinengbiao")) {
        table = table["Sheet1"];
        ParseDaojuLogic::formatArrayToObject(table);
    }
    DerivedFiles::write(dirPath, fileName, table);

    // These refreshes follow the write, so that they run with the new global table already in
    // place.
    if (fileName.starts_with("quanjujingtaibianliang")) {
        MainLogic::updateGlobalJson();
        branches_.forgetList();
    }
}

void UpdateVersionLogic::parse(const Value& o, std::string_view parseKey) {
    for (const auto& [key, value] : o.entries()) {
        // With `parseKey` "select", each entry becomes "<pinyin of its key>_select.jobj" in the
        // sub-folder "select".
        const std::string name = fmt::format("{}_{}.jobj", PinYinUtil::toPinyin(key), parseKey);
        DerivedFiles::write(DerivedFiles::tableFolder(parseKey), name, value);
    }
}

bool UpdateVersionLogic::removeFile(const Value& entry) {
    // Lives outside the guarded block, so a fault halfway still reports what was deleted before
    // it.
    bool isAnyGone = false;
    guard("删除错误:", [&] {
        const Path path(entry["fileName"].str());
        // A table that belongs to a folder other than the current one is simply deleted; neither
        // its branches nor the hooks are involved.
        const bool isOfAnotherFolder =
            text::contains(path.name, kTableMark) && path.file.parent().name() != Util::vmDir;
        if (!isOfAnotherFolder) {
            removeVariant(path.name);
            isAnyGone = updateFile(path.name, nullptr);
        }
        // Reached only if no hook took the deletion, so a hook that answers true must remove the
        // file itself.
        if (!isAnyGone) removeWithFolder(path, isAnyGone);
    });
    return isAnyGone;
}

// The record is dropped even if nothing could be deleted. With "0" stored and a package "1.2.3",
// `getVersion` reports "1.2.0".
void UpdateVersionLogic::forgetFile(std::string_view fileName) {
    removeFile(Value::record({{"fileName", fileName}}));
    editBookkeeping("downloadConfig", [&](const Value& records) { records.remove(fileName); });
    // With its version, the server would list no file.
    SaveLogicToTmp::getInstance()->save("version", "0");
}

bool UpdateVersionLogic::isInstallable(std::string_view fileName) {
    // The constructor of `Path` does the checking by throwing; the object itself is not used.
    return guard(fmt::format("fileName:{} err:", fileName), [&] { Path{fileName}; });
}

// Puts the usual table back when a variant goes. The default branch is encoded again because
// `updateJobj` reads bytes, and without a folder it asks the hooks first and then falls back to
// the default table folder.
void UpdateVersionLogic::removeVariant(std::string_view fileName) {
    const auto variant = branches_.checkBranch(fileName);
    if (!variant) return;

    const Value usual = BranchTables::getBranch(*variant, nullptr)[BranchTables::kDefaultVariant];
    if (usual.isPresent())
        updateJobj(make<Bytes>(amf3::encode(usual)), variant->table + std::string(kTableMark));
}

void UpdateVersionLogic::addUpdateFileListener(const Function& fun) {
    // A null function is ignored, and one that is already listed keeps its place in the order.
    if (fun && std::ranges::find(updateFileListeners_, fun) == updateFileListeners_.end()) {
        updateFileListeners_.push_back(fun);
    }
}

void UpdateVersionLogic::removeUpdateFileListener(const Function& fun) {
    std::erase(updateFileListeners_, fun);
}

bool UpdateVersionLogic::updateFile(std::string_view fileName, const Ref<Bytes>& bytes) {
    // Walks a reversed copy, so a hook may add or remove listeners while it runs. A hook that
    // throws counts as not having handled the file, and the next one is asked.
    for (const Function& hook : std::vector(updateFileListeners_.rbegin(), updateFileListeners_.rend())) {
        bool isHandled = false;
        guard("UpdateVersionLogic逻辑中的updateFile函数报错:",
              [&] { isHandled = hook(fileName, bytes).truthy(); });
        if (isHandled) return true;
    }
    // The file of this name holds the sheets of the skill-action table too.
    return !bytes && fileName.starts_with(kSkillTable);
}

}  // namespace quorin
