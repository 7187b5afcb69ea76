#include <algorithm>
#include <functional>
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
    /// The callback hears the names of the faces registered first, null when nothing was.
    void finish(const std::vector<FontInfo>* faces) const {
        if (!faces) Log::debug(fmt::format("加载字体文件路径:{} 错误", path), Log::ERROR);
        std::vector<Value> answer = arguments;
        if (faces) {
            const Value names = Value::list();
            for (const FontInfo& face : *faces) names.push(face.name);
            answer.front() = names;
        }
        if (callback) guardQuietly([&] { callback.apply(answer); });
    }

    /// Registers the faces of `bytes` as `add` does, and reports them; a failure reports none.
    void finish(const std::function<std::vector<FontInfo>()>& add) const {
        std::vector<FontInfo> faces;
        const bool isAdded = guardQuietly([&] { faces = add(); });
        finish(isAdded ? &faces : nullptr);
    }

    std::string path;
    Function callback;
    std::vector<Value> arguments;
};

/// The default font keeps its name, so the updated faces must answer to that as well as to their own.
std::vector<FontInfo> registerUpdatedCopy(std::string bytes) {
    auto faces = Fonts::add(bytes);
    if (std::ranges::count(faces, defFontName, &FontInfo::name) == 0)
        Fonts::add(std::move(bytes), defFontName);
    return faces;
}

/// The face that bears the default font's name stays the default; failing that, the first one becomes it.
std::vector<FontInfo> registerOwnCopy(std::string bytes) {
    auto faces = Fonts::add(std::move(bytes));
    if (std::ranges::count(faces, defFontName, &FontInfo::name) == 0) defFontName = faces.at(0).name;
    return faces;
}

void startLoading(const FontRequest& request) {
    // A developer's font test names a font file outright; its faces join the others and the default stays.
    if (const File named(request.path); request.path.starts_with("/") && named.exists()) {
        BackgroundIo::read(named, [request](BackgroundIo::Result& result) {
            request.finish([&] { return Fonts::add(std::move(result.bytes)); });
        });
        return;
    }
    // Having no updated copy is no error, which the reader would make of it.
    const std::string updatedPath = tmpDirectoryPath + request.path;
    const bool isUpdated = isLoadModule && getFileByteArray && File(updatedPath).exists();
    const Value updated = isUpdated ? getFileByteArray(updatedPath) : Value();
    if (const auto bytes = updated.as<Bytes>()) {
        EventLoop::post([=] { request.finish([&] { return registerUpdatedCopy(std::move(bytes->data)); }); });
        return;
    }
    const File own = File(Folders::application() + "/gameres").child(request.path);
    BackgroundIo::read(own, [request](BackgroundIo::Result& result) {
        request.finish([&] { return registerOwnCopy(std::move(result.bytes)); });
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
    if (!guardQuietly([&] { startLoading(request); })) request.finish(nullptr);
}

}  // namespace quorin::Util
