/*
 * Starts the stage's background music and switches it on request, loading a missing library first.
 * initMusic takes the name and volume from the stage and passes them to setStageMusic, which plays
 * the sound or queues a load that comes back through musicLoadRet. In music_, stageMusic is the
 * music in place and currMusic the last one requested.
 */
#include "logic/session/GameConnect.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/video/ZPlaneVideo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Sounds.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

constexpr std::string_view kMusicGroup = "bg";
/// The music plays with one sound per group; the group's other sound fades out.
constexpr int kCrossFade = 3;
/// A music library's sound has its name without the extension, a dot and three letters.
constexpr size_t kExtensionLength = 4;

}  // namespace

void ShowStageLogic::initMusic() {
    // The method removes itself as the video's finish listener, so a video that ends later does
    // not start the music again.
    if (ZPlaneVideo::instance) ZPlaneVideo::instance->removeFinListener(bind(&C::initMusic));
    const Value volume = stageObj.opt("volume");
    // The stage gives volume in percent: 60 becomes 0.6, and an absent value means full volume.
    music_.stageVolume = volume.isPresent() ? volume.toNumber() / 100 : 1;
    music_.srcStageMusic = stageObj.opt("srcmusic").maybeText();
    setStageMusic(music_.srcStageMusic, music_.stageVolume, stageObj.opt("eIn").toNumber());
}

void ShowStageLogic::setStageMusic(const MaybeText& musicStr, double volume, double eIn) {
    // An empty name means a return to the stage's own music; the volume passed in is then replaced
    // by the stage's.
    MaybeText name = musicStr;
    if (!name || name->empty()) {
        name = music_.srcStageMusic;
        volume = music_.stageVolume;
    }
    if (!name || name->empty()) return;

    const MaybeText previous = music_.stageMusic;
    if (name != previous) {
        if (const auto connect = GameConnect::instance) {
            if (previous) connect->removeHoldLibArr(*previous);
            connect->addHoldLibArr(*name);
        }
    }
    music_.stageMusic = name;
    music_.currMusic = name;

    const auto assets = ZAssetManager::getInstance();
    if (assets->getLibObj(*name).isAbsent()) {
        // The first miss requests a load and sets isMusicLoad, which initLoad clears. A miss while
        // it is set is only logged, which prevents an endless cycle of loads.
        if (music_.isMusicLoad) {
            Log::debug(fmt::format("没有找到要播放的背景音乐:{}", *name), Log::ERROR);
            return;
        }
        music_.isMusicLoad = true;
        // The old music stays in place until the library arrives, while currMusic keeps the
        // requested name.
        music_.stageMusic = previous;
        assets->addLoad(*name, "sound", bind(&C::musicLoadRet), *name);
        assets->loadStart();
        return;
    }
    // "theme.zmc" plays the sound "theme"; a name of four characters or fewer is used whole.
    const std::string sound =
        name->size() > kExtensionLength ? name->substr(0, name->size() - kExtensionLength) : *name;
    Util::playSound(
        sound, *name,
        {.type = kCrossFade, .position = 0, .volume = volume, .group = std::string(kMusicGroup), .eIn = eIn});
}

void ShowStageLogic::musicLoadRet(const Value& lib, const Value& name) {
    // A load that finishes after other music was requested no longer matches currMusic and is
    // ignored.
    if (lib.isPresent() && music_.currMusic == name.str()) setStageMusic(name.str(), 1, kNaN);
}

}  // namespace quorin
