#include "update/LoadFile.h"

#include "platform/module/Module.h"
#include "platform/storage/Folders.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "update/Update.h"

namespace quorin::launcher {
namespace {

Ref<Bytes> readFrom(const File& folder, std::string_view path) {
    Ref<Bytes> bytes;
    guard("加载错误", [&] {
        const File file = folder.child(path);
        trace("加载:" + file.nativePath());
        if (auto content = file.readIfExists()) bytes = make<Bytes>(std::move(*content));
    });
    return bytes;
}

}  // namespace

File LoadFile::applicationResources() {
    return File(Folders::application()).child("gameres");
}

void LoadFile::load(std::string_view path, BytesRet loadRet, const std::optional<File>& loadPath) {
    const auto answer = [loadRet = std::move(loadRet)](const Ref<Bytes>& bytes) {
        guard("loadRetErr:", [&] { loadRet(bytes); });
    };
    if (const auto bytes = readFrom(loadPath.value_or(File(Update::tmpDirectoryPath())), path))
        return answer(bytes);

    EventLoop::post([answer, path = std::string(path), hasFallback = !loadPath] {
        answer(hasFallback ? readFrom(applicationResources(), path) : nullptr);
    });
}

void LoadFile::loadModule(std::string_view path, ModuleRet loadRet) {
    load(path, [loadRet = std::move(loadRet)](const Ref<Bytes>& bytes) {
        EventLoop::post([loadRet, bytes] {
            Ref<Object> entry;
            if (bytes) guard("加载错误", [&] { entry = Module::load(bytes->view()).createRoot(); });
            loadRet(entry);
        });
    });
}

}  // namespace quorin::launcher
