#include <algorithm>
#include <set>

#include "platform/font/Fonts.h"
#include "platform/storage/BackgroundIo.h"
#include "platform/storage/Folders.h"
#include "platform/time/EventLoop.h"
#include "tooles/Log.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

// A font file is a plain TrueType or OpenType font or collection, so nothing in an updated one can run.
namespace quorin::Util {
namespace {

std::set<std::string> embedFontCatch;

struct FontRequest {
    void finish(bool isLoaded) const {
        if (!isLoaded) Log::debug(fmt::format("加载字体文件路径:{} 错误", path), Log::ERROR);
        if (callback) guardQuietly([&] { callback.apply(arguments); });
    }

    std::string path;
    Function callback;
    std::vector<Value> arguments;
};

/// The default font keeps its name, so the updated faces must answer to that as well as to their own.
void registerUpdatedCopy(std::string bytes) {
    const auto faces = Fonts::add(bytes);
    if (std::ranges::count(faces, defFontName, &FontInfo::name) == 0)
        Fonts::add(std::move(bytes), defFontName);
}

/// The face that bears the default font's name stays the default; failing that, the first one becomes it.
void registerOwnCopy(std::string bytes) {
    const auto faces = Fonts::add(std::move(bytes));
    if (std::ranges::count(faces, defFontName, &FontInfo::name) == 0) defFontName = faces.at(0).name;
}

void startLoading(const FontRequest& request) {
    // Having no updated copy is no error, which the reader would make of it.
    const std::string updatedPath = tmpDirectoryPath + request.path;
    const bool isUpdated = isLoadModule && getFileByteArray && File(updatedPath).exists();
    const Value updated = isUpdated ? getFileByteArray(updatedPath) : Value();
    if (const auto bytes = updated.as<Bytes>()) {
        EventLoop::post(
            [=] { request.finish(guardQuietly([&] { registerUpdatedCopy(std::move(bytes->data)); })); });
        return;
    }
    const File own = File(Folders::application() + "/gameres").child(request.path);
    BackgroundIo::read(own, [request](BackgroundIo::Result& result) {
        request.finish(guardQuietly([&] { registerOwnCopy(std::move(result.bytes)); }));
    });
}

}  // namespace

void embedFont(std::string_view path, const Function& callback, std::vector<Value> args) {
    if (!embedFontCatch.emplace(path).second) {
        Log::debug(fmt::format("embedFont:{} 已经加载，不需要重复加载", path));
        return;
    }
    args.insert(args.begin(), nullptr);
    const FontRequest request{std::string(path), callback, std::move(args)};
    if (!guardQuietly([&] { startLoading(request); })) request.finish(false);
}

}  // namespace quorin::Util
