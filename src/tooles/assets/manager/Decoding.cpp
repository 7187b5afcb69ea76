/*
 * Turns the bytes read for one queue entry into its content and ends the entry as loaded or
 * failed. The entry's type picks the route: tables and plain bytes are decoded on the spot,
 * pictures and modules go through BytearrayToDisplay and come back in a callback, and clip
 * libraries are handed on to decodeLibrary. The other routes meet in finishWith, which sets the
 * content before the entry is reported finished. A sound module that could not be read is
 * rewritten in place as a clip library entry, and the queue moves on.
 */
#include "movie/ZTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/module/Module.h"
#include "platform/picture/Picture.h"
#include "platform/time/Clock.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/LibrarySounds.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {

using namespace AssetNames;

void ZAssetManager::loadRet(int result, const Ref<Bytes>& content, const Ref<LoadEntry>& entry) {
    if (result != LoadFile::READ_SUCCESS) {
        // This test comes before the error is logged, so a sound module that has a fallback is not
        // reported as a missing file.
        if (isModule(entry->path) && text::contains(entry->path, "sound")) return fallBackToTwin(entry);
        log("加载资源错误,没有找到文件:" + entry->path, Severity::Error);
        return failLoad(entry);
    }

    const std::string& type = entry->type;
    if (entry->isLibrary()) {
        decodeLibrary(content, entry);
    } else if (type == "png" || type == "jpg") {
        // Kept on the entry because the callback, which logs the elapsed time, gets nothing else
        // from this call.
        entry->decodeStartTime = Clock::now();
        BytearrayToDisplay::loadBinaryData(content, bind(&ZAssetManager::loadPictureRet), entry);
    } else if (type == "atf") {
        finishTexture(ZTexture::fromAtfData(content), entry);
    } else if (type == Module::kExtension.substr(1) && !text::contains(entry->fileName, "Thread")) {
        // A worker thread's module stays bytes, for the worker to load.
        BytearrayToDisplay::loadBinaryData(content, bind(&ZAssetManager::loadModuleRet), entry,
                                           BytearrayToDisplay::kModule);
    } else {
        decodeData(content, entry);
    }
}

void ZAssetManager::decodeData(const Ref<Bytes>& content, const Ref<LoadEntry>& entry) {
    // Stays absent when a decoder throws, so finishWith fails the entry and logs the message kept
    // in reason. A jobj file that fits no known form also ends there, with no reason to show.
    Value data;
    std::string reason;
    try {
        if (entry->type == "json") {
            data = json::parse(content->view());
        } else if (entry->type == "obj" || entry->type == "zbook") {
            data = amf3::decode(content->view());
        } else if (entry->type == "jobj") {
            data = getJobjFromeByteArray(content->view());
        } else {
            data = content;
        }
    } catch (const std::exception& error) {
        reason = error.what();
    }
    finishWith(data, entry, reason);
}

/// An entry that ends without content has failed, or the queue would take it again for ever.
void ZAssetManager::finishWith(const Value& content, const Ref<LoadEntry>& entry, std::string_view reason) {
    if (content.isAbsent()) {
        log(text::trim(fmt::format("读取文件错误!:{} {}", entry->path, reason)), Severity::Error);
        return failLoad(entry);
    }
    setContent(*entry, content);
    currLoadFin(entry);
}

void ZAssetManager::loadPictureRet(const Ref<DisplayLoader>& loader, const Ref<LoadEntry>& entry) {
    // The queue may have moved on while the picture was being decoded; a result for an entry no
    // longer under way must not become its content.
    if (!isUnderWay(entry)) return;

    // Without a loader this stays null, and finishWith then fails the entry.
    Ref<Texture> texture;
    if (loader) {
        texture = ZTexture::fromBitmapData(loader->picture());
        loader->dispose();
    }
    log(fmt::format("{}{}",
                    loader ? "图片转换耗时2:" : "图片转换耗时1:", Clock::now() - entry->decodeStartTime));
    finishTexture(texture, entry);
}

void ZAssetManager::finishTexture(const Ref<Texture>& texture, const Ref<LoadEntry>& entry) {
    if (texture) {
        // Set before finishWith, so the entry is complete when it is reported finished.
        // releaseEntries disposes it together with the entry.
        entry->tr =
            make<TextureRestore>(texture, entry->path, lf_, entry->isInCache(), entry->isAbsPath, entry->par);
    }
    finishWith(texture, entry);
}

void ZAssetManager::loadModuleRet(const Ref<DisplayLoader>& loader, const Ref<LoadEntry>& entry) {
    if (!isUnderWay(entry)) return;

    if (loader) LibrarySounds::decode(loader, entry->fileName);
    finishWith(loader, entry);
}

/// A sound module that is missing may have come as a clip library: the entry starts over as that.
void ZAssetManager::fallBackToTwin(const Ref<LoadEntry>& entry) {
    // Requests are recorded by path, and the path changes below, so the record is taken out here
    // and put back under the new one.
    const Value request = loadCatch[entry->path];
    loadCatch.remove(entry->path);

    const std::string file = text::afterLast(entry->path, "/");
    std::string twin = twinOf(file);
    // The prefix keeps this entry apart from one already queued or loaded under the twin's name,
    // since look-ups go by file name.
    if (entryNamed(twin)) twin.insert(0, kTwinPrefix);

    entry->srcFileName = entry->fileName;
    // Only the file part at the end changes: in a path of 20 characters with a file name of 8, the
    // replacement starts at 12 and the folder stays.
    entry->path.replace(entry->path.size() - file.size(), file.size(), twin);
    entry->fileName = twin;
    entry->type = kLibraryExtension.substr(1);
    entry->loadType = LoadEntry::kEitherFolder;
    entry->srcType = kModuleMarker;
    if (request) loadCatch.set(entry->path, request);

    dropLoader(entry);
    loadContinue();
}

}  // namespace quorin
