/*
 * Times the stages that turn a clip library file and one picture into usable data. load starts a
 * chain of callbacks: libraryRead decodes and expands the library, pictureRead passes the
 * picture's bytes on for decoding, and pictureDecoded builds a texture and then hands the library
 * to the caller. All stages share the mark stepStart, so the times hold for one run at a time. A
 * null result at a stage ends the chain without calling retFun.
 */
#include "tooles/debug/ZLoadZMC.h"

#include "movie/ZTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// The picture that every measurement reads after the library.
constexpr std::string_view kPicture = "/res/zui/qipao/0.png";

/// The time of the step that is being timed, from the end of the one before.
double stepStart = 0;

// Gives the time since the mark and moves the mark to now: with the mark at 100 and the watch at
// 130 it returns 30 and leaves 130.
double lap() {
    const double now = Clock::stopwatch();
    return now - std::exchange(stepStart, now);
}

// The steps of one measurement, in their order.

void pictureDecoded(const Ref<DisplayLoader>& loader, const Value& library, const Function& retFun) {
    if (!loader) return;
    const auto picture = loader->picture();
    loader->dispose();
    // Moves the mark without logging, so that reading and decoding the picture stay out of the
    // texture time logged below.
    lap();
    const auto texture = ZTexture::fromBitmapData(picture, library.opt("scale").numberOr(1));
    ZLoadZMC::log(fmt::format("转换Texture用时:{}", toInt(lap())));
    if (texture) texture->dispose();
    guard("ZLoadZMC:", [&] { retFun(library); });
}

void pictureRead(const Ref<Bytes>& bytes, const Value& library, const Function& retFun) {
    if (!bytes) return;
    BytearrayToDisplay::loadBinaryData(bytes, Function([library, retFun](const Ref<DisplayLoader>& loader) {
                                           pictureDecoded(loader, library, retFun);
                                       }));
}

// The picture is asked for before the decoding is logged, so that this step's time covers the decoding.
void libraryRead(const Ref<Bytes>& bytes, const Function& retFun) {
    if (!bytes) return;
    ZLoadZMC::log(fmt::format("加载二进制文件用时:{}", toInt(lap())));
    const Value library = amf3::decode(bytes->data);
    ZLoadZMC::expand(library);
    Util::getFileByteArraySync(
        Util::tmpDirectoryPath + std::string(kPicture),
        Function([library, retFun](const Ref<Bytes>& picture) { pictureRead(picture, library, retFun); }));
    ZLoadZMC::log(fmt::format("转换成Object用时:{}", toInt(lap())));
}

}  // namespace

void ZLoadZMC::log(std::string_view str, int type) {
    trace(str);
    if (debugLogFun) guardQuietly([&] { debugLogFun(str, type); });
}

void ZLoadZMC::expand(const Value& library) {
    // A library without a clip record gets an empty one, so that mcObjs is a record afterwards in
    // either case.
    if (!library.opt("mcObjs").isRecord()) return library.set("mcObjs", Value::record());
    for (const auto& [name, clip] : library["mcObjs"].entries()) {
        // A clip with floorHeight or a truthy init counts as expanded and is left as it is.
        if (clip.opt("floorHeight").isAbsent() && !clip.opt("init").truthy()) ZAssetManager::unMcObject(clip);
    }
}

void ZLoadZMC::load(std::string_view name, std::string_view dir, const Function& retFun) {
    // The suffix is looked for anywhere in the name: "hero" becomes "hero.zmc", while "hero.zmc"
    // stays.
    const std::string file = text::contains(name, ".zmc") ? std::string(name) : std::string(name) + ".zmc";
    stepStart = Clock::stopwatch();
    Util::getFileByteArraySync(fmt::format("{}/res/{}/{}", Util::tmpDirectoryPath, dir, file),
                               Function([retFun](const Ref<Bytes>& bytes) { libraryRead(bytes, retFun); }));
}

}  // namespace quorin
