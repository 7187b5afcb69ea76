#include "tooles/assets/BytearrayToDisplay.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/module/Module.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/BackgroundIo.h"
#include "platform/time/EventLoop.h"
#include "platform/time/Timer.h"
#include "tooles/Log.h"
#include "tooles/assets/LoadEntry.h"

namespace quorin {
namespace {

using namespace std::string_view_literals;

constexpr double kModuleTimeoutMs = 3000;
constexpr double kHandOverMs = 10;
/// A picture of fewer pixels decodes in a fraction of a millisecond.
constexpr size_t kDecodeApartPixels = 128 * 128;

struct Decode : Object {
    Function finFun;
    Value o;
    Timer::Id tid = 0;
};

std::vector<Ref<Decode>> loadDataArr;

bool isFont(std::string_view bytes) {
    constexpr std::array kMarks{"\0\1\0\0"sv, "OTTO"sv, "true"sv, "ttcf"sv};
    return std::ranges::count(kMarks, bytes.substr(0, 4)) > 0;
}

void handOver(const Ref<Decode>& decode, const Ref<DisplayLoader>& loader) {
    try {
        decode->finFun(loader, decode->o);
    } catch (const std::exception& error) {
        const auto entry = decode->o.as<LoadEntry>();
        Log::debug(fmt::format("BytearrayToDisplayRetErr:{} {}", error.what(), entry ? entry->path : ""),
                   Log::ERROR);
    }
}

void finish(const Ref<Decode>& decode, const Ref<DisplayLoader>& loader) {
    std::erase(loadDataArr, decode);
    Timer::clear(decode->tid);
    Timer::setTimeout(handOver, kHandOverMs, decode, loader);
}

void timeOut(const Ref<Decode>& decode) {
    Log::debug("转换二进制文件为显示对象超时", Log::ERROR);
    finish(decode, nullptr);
}

/// Only the reason of a failure is logged here. Whoever asked knows the file's name, and reports it.
void logFailure(std::string_view reason) {
    Log::debug(fmt::format("BytearrayToDisplayErr:{}", reason), Log::TIP);
}

bool isPending(const Ref<Decode>& decode) {
    return std::ranges::count(loadDataArr, decode) > 0;
}

/// A module, and a picture too small to be worth handing to another thread and back, is made on the game
/// thread in the next turn.
void decodeNextTurn(const Ref<Decode>& decode, const Ref<Bytes>& data, bool isModule) {
    EventLoop::post([decode, data, isModule] {
        if (!isPending(decode)) return;
        try {
            finish(decode, isModule ? BytearrayToDisplay::decodeModule(data)
                                    : make<DisplayLoader>(decodePicture(data->view())));
        } catch (const std::exception& error) {
            logFailure(error.what());
            finish(decode, nullptr);
        }
    });
}

/// A large picture, an atlas of a stage or a fighter or a screen's panel, is decoded on a worker, where it
/// holds up no frame.
void decodePictureApart(const Ref<Decode>& decode, const Ref<Bytes>& data) {
    const auto decoded = std::make_shared<DecodedPixels>();
    auto work = [bytes = std::string(data->view()), decoded] { *decoded = decodePixels(bytes); };
    BackgroundIo::run(std::move(work), [decode, decoded](BackgroundIo::Result& result) {
        if (!isPending(decode)) return;
        if (!result.ok()) logFailure(result.error);
        finish(decode, result.ok() ? make<DisplayLoader>(std::move(*decoded).toPicture()) : nullptr);
    });
}

}  // namespace

void BytearrayToDisplay::loadBinaryData(const Ref<Bytes>& data, const Function& finFun, const Value& o,
                                        int loadScriptType) {
    const auto decode = loadDataArr.emplace_back(make<Decode>());
    decode->finFun = finFun;
    decode->o = o;
    const bool isModule = loadScriptType != kPicture;
    if (isModule) decode->tid = Timer::setTimeout(timeOut, kModuleTimeoutMs, decode);

    if (!data) {
        trace("加载BytearrayToDisplay错误");
        if (!isModule) finish(decode, nullptr);
        return;
    }
    if (isModule || promisedPixels(data->view()) < kDecodeApartPixels) {
        return decodeNextTurn(decode, data, isModule);
    }
    decodePictureApart(decode, data);
}

void BytearrayToDisplay::cancelLoad() {
    for (const auto& decode : std::exchange(loadDataArr, {})) Timer::clear(decode->tid);
}

Ref<DisplayLoader> BytearrayToDisplay::decodeModule(const Ref<Bytes>& data) {
    // A font runs no code, so it needs no signature.
    if (isFont(data->view())) return make<DisplayLoader>(make<Bytes>(data->data));
    return make<DisplayLoader>(Module::load(data->view()).createRoot());
}

}  // namespace quorin
