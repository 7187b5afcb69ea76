#include "game/actor/ZGameSprite.h"
#include "game/debug/BlendModeDebug.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/commands/ConsoleCommands.h"
#include "game/effect/EffectLogic.h"
#include "game/effect/ZBookEffect.h"
#include "movie/clip/ZClip.h"
#include "movie/video/ZPlaneVideo.h"
#include "movie/video/ZStreamVideo.h"
#include "movie/video/ZVideoDisplay.h"
#include "movie/video/ZVideoImage.h"
#include "platform/font/Fonts.h"
#include "platform/gpu/GpuContext.h"
#include "platform/storage/File.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/SafePath.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/debug/ViewTexture.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/TextureRestores.h"

namespace quorin::ConsoleCommands {
namespace {

constexpr std::string_view kVideoFolder = "/res/video/";
constexpr std::string_view kWebScheme = "http";
constexpr Key kAutoSkipKey = "isAutoSkip";

/// Where the video of a command plays from: a web address as it is, else the file of that name in the
/// writable resources. Null when there is no such file.
MaybeText videoPath(std::string_view parameter) {
    const std::string name = Words(parameter).at(0);
    if (name.starts_with(kWebScheme)) {
        Log::debug(name);
        return name;
    }
    const std::string folder = Util::tmpDirectoryPath + std::string(kVideoFolder);
    const MaybeText path = tryJoinSafely(folder, PinYinUtil::toPinyin(name));
    if (!path || !File(*path).exists()) {
        Log::debug("没有找到文件:" + path.value_or(folder + name));
        return std::nullopt;
    }
    Log::debug(*path);
    return path;
}

void showdebugarea(std::string_view, const MaybeText& name) {
    ZGameSprite::isDebugArea = true;
    reply("显示成功", name);
}

void viewtexture(std::string_view, const MaybeText&) {
    ViewTexture::getInstance()->show();
}

void imglevel(std::string_view parameter, const MaybeText&) {
    Util::setImglevel(Words(parameter).integer(0));
}

// A stored value keeps skipping off at the next start too.
void autoskipclip(std::string_view parameter, const MaybeText&) {
    const auto config = LocalStore::open("config");
    ZClip::isAutoSkip = parameter.empty() || parameter == "true";
    ZClip::isAutoSkip ? void(config->remove(kAutoSkipKey)) : config->set(kAutoSkipKey, false);
    guard("saveFlushErr:", [&] { config->flush(); });
}

void appendFonts(std::string& text, const std::vector<FontInfo>& fonts) {
    for (const FontInfo& font : fonts) {
        text += fmt::format("fontName:{} fontType:{} fontStyle:{}\n", font.name, font.type, font.style);
    }
}

void showfonts(std::string_view, const MaybeText& name) {
    const std::vector<FontInfo> embedded = Fonts::registered();
    std::vector<FontInfo> all = embedded;
    const std::vector<FontInfo> installed = Fonts::installed();
    all.insert(all.end(), installed.begin(), installed.end());

    std::string text = "内嵌所有字体:\n\n";
    appendFonts(text, embedded);
    text += "\n\n\n系统所有字体:\n\n";
    appendFonts(text, all);
    reply(text, name);
}

void screen(std::string_view, const MaybeText& name) {
    reply(fmt::format("当前分辨率:{} {}", Value(Util::stageW).toText(), Value(Util::stageH).toText()), name);
}

void showvtype(std::string_view, const MaybeText& name) {
    reply("vtype:" + Value(Util::vtype).toText(), name);
}

void vibrate(std::string_view parameter, const MaybeText&) {
    guardQuietly([&] { Util::vibrate(Words(parameter).number(0)); });
}

/// The trial shows the video over the screen and cycles its blend modes by touch.
void startTrial(const Ref<DisplayObject>& display, const MaybeText& path, const Function& play) {
    Util::root()->addChild(display);
    if (path) play(*path);
    display->setTouchable(true);
    BlendModeDebug::debug(display, display);
}

/// Scales the display to the screen once its first picture shows.
template <class T>
void fitOnFirstPicture(const Ref<T>& display) {
    const Weak<T> weak(display);
    display->addEventListener(ZVideoDisplay::EVENT_INIT_FIN, Function([weak] {
                                  const Ref<T> shown = weak.lock();
                                  if (!shown) return;
                                  shown->setWidth(Util::stageW);
                                  shown->setHeight(Util::stageH);
                              }));
}

void showvideo(std::string_view parameter, const MaybeText&) {
    const auto console = DebugUDP::getInstance();
    if (console->zvd) console->zvd->dispose();
    const auto display = make<ZVideoDisplay>();
    console->zvd = display;
    display->playCompleteDispose = Words(parameter).at(1) == "0";
    fitOnFirstPicture(display);
    startTrial(display, videoPath(parameter),
               Function([display = display.get()](std::string_view path) { display->playFromPath(path); }));
}

void showvideoimage(std::string_view parameter, const MaybeText&) {
    const auto console = DebugUDP::getInstance();
    if (console->zvi) console->zvi->dispose();
    const auto image = make<ZVideoImage>();
    console->zvi = image;
    fitOnFirstPicture(image);
    startTrial(image, videoPath(parameter),
               Function([image = image.get()](std::string_view path) { image->playFromPath(path); }));
}

void stopvideodebug(std::string_view, const MaybeText&) {
    if (const auto display = DebugUDP::getInstance()->zvd) display->setTouchable(false);
}

void showplanevideo(std::string_view parameter, const MaybeText&) {
    if (const MaybeText path = videoPath(parameter)) ZPlaneVideo::getInstance()->playFromPath(*path);
}

void showstreamvideo(std::string_view parameter, const MaybeText&) {
    const MaybeText path = videoPath(parameter);
    if (!path) return;
    const auto video = make<ZStreamVideo>();
    Util::root()->addChild(video);
    video->playFromPath(*path);
}

void showpapereffect(std::string_view, const MaybeText&) {
    ZBookEffect::getInstance()->start();
}

void showshuaeffect(std::string_view, const MaybeText&) {
    const auto effect = EffectLogic::getInstance();
    effect->show(0);
    effect->start();
}

void loseTextures(std::string_view, const MaybeText&) {
    guardQuietly([] { GpuContext::loseAndRestore(); });
}

void checkTextureRestore(std::string_view, const MaybeText&) {
    Util::checkTextureRestore();
}

}  // namespace

void addDisplay() {
    add("showdebugarea", showdebugarea, "显示调试区域信息");
    add("viewtexture", viewtexture, "显示全部Texture图片，调试用");
    add("imglevel", imglevel, "画质等级");
    add("autoskipclip", autoskipclip, "自动帧率跳过动画");
    add("showfonts", showfonts, "显示系统所有字体");
    add("screen", screen, "显示当前屏幕的分辨率");
    add("showvtype", showvtype, nullptr);
    add("vibrate", vibrate, "手机上的震动测试");
    add("showvideo", showvideo,
        "显示视频，第一个参数为视频的文件名，第二个参数代表是否循环播放默认是循环，如果第二个参数为0代表不循"
        "环");
    add("showvideoimage", showvideoimage, "显示视频，第一个参数为视频的文件名");
    add("stopvideodebug", stopvideodebug, "");
    add("showplanevideo", showplanevideo, "");
    add("showstreamvideo", showstreamvideo, nullptr);
    add("showpapereffect", showpapereffect, nullptr);
    add("showshuaeffect", showshuaeffect, nullptr);
    add("模拟纹理丢失", loseTextures, "模拟纹理丢失事件");
    add("checkTextureRestore", checkTextureRestore, "检测纹理恢复逻辑");
}

}  // namespace quorin::ConsoleCommands
