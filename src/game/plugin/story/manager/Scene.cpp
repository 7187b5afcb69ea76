/*
 * Runs the story rows that change what surrounds the actors: the world and its camera, overlay
 * clips, videos, sounds and one-shot effects. A pass enters through execTypeRow, which picks a
 * SceneSteps handler by the type word; execEffectRow follows later in the same pass, and
 * loadAnimationRet finishes an animation row once its library is there. The handlers answer
 * through pass.isDelay: 1 leaves the row holding until a callback steps the story, 0 lets runPass
 * step it. Overlays and in-scene videos stay in animatCatch, where later rows find them by name
 * and dispose listeners take them out.
 */
#include <filesystem>

#include "game/camera/CameraLogic.h"
#include "game/effect/EffectLogic.h"
#include "game/plugin/story/SubtitlesLogic.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/talk/TalkBubble.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "movie/clip/ZClip.h"
#include "movie/video/ZPlaneVideo.h"
#include "movie/video/ZVideoDisplay.h"
#include "movie/video/ZVideoImage.h"
#include "platform/display/Quad.h"
#include "platform/storage/File.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

// Scene, camera, animation, video, sound and effect rows.

namespace quorin {
namespace {

using story::isSet;
using story::isUnset;
using story::kDone;
using story::numberIn;
using story::numberOf;
using story::present;
using story::valueOf;
using RowPass = StoryManager::RowPass;

constexpr std::string_view kLibraryExtension = ".zmc";
constexpr std::string_view kAnimationFolder = "ui";
/// "other" and "其它" rows load from here, as the preload list does.
constexpr std::string_view kOtherFolder = "other";
// On a pad, a row that names the clip "a" is tried as "a_UIPad", and a row without a clip name as
// "UIPad".
constexpr std::string_view kPadClip = "UIPad";
constexpr std::string_view kPadSuffix = "_UIPad";
// The fade time, in milliseconds, when 隐藏销毁 is a bare key or holds no number.
constexpr double kHideMs = 1000;
constexpr std::string_view kVideoFolder = "/res/video/";
constexpr std::string_view kStartLabel = "初始化";
/// The caption beside an in-scene video: its width, its distance from the video, and its fades.
constexpr double kCaptionWidth = 400;
constexpr double kCaptionGap = 50;
constexpr double kCaptionInSeconds = 1;
constexpr double kCaptionOutSeconds = 0.5;
/// The wipe after a waited video that asks for one.
constexpr double kWipeMs = 500;

// "wood" and "wood.zmc" both give "wood.zmc", so a row may write either. An empty model would
// become a bare extension, so callers test for that first.
std::string libraryFile(std::string_view model) {
    std::string file(model);
    if (!file.ends_with(kLibraryExtension)) file += kLibraryExtension;
    return file;
}

bool isAnimationType(std::string_view type) {
    return type == "动画" || type == "other" || type == "其它";
}

/// Where an animation row's library lies: "动画" in "ui"; the others in "other", as the preload list has
/// them, or in the folder of the type word's pinyin when "other" does not hold the file.
std::string animationFolder(std::string_view type, const std::string& file) {
    if (type == "动画") return std::string(kAnimationFolder);
    const std::string path = "res/" + std::string(kOtherFolder) + "/" + file;
    // A library the asset manager already holds settles the question before the file system is
    // asked.
    const bool isInOther = ZAssetManager::getInstance()->getLibObj(file, false).isPresent() ||
                           File(AssetNames::fullPath(path, false, true)).exists() ||
                           File(AssetNames::fullPath(path, false, false)).exists();
    return isInOther ? std::string(kOtherFolder) : PinYinUtil::toPinyin(type);
}

// The tween counts in seconds, so 1000 ms becomes 1. The callback holds its own reference to the
// display until the fade has ended.
void fadeOutAndDispose(const Ref<DisplayObject>& d, double ms) {
    Tween::to(d, ms / 1000, {{"alpha", 0}}, {.onComplete = Function([d] { d->dispose(); })});
}

/// The clip of an animation row: the row's, or on a pad its pad variant when the library has one.
std::string animationClip(const Value& library, const Value& o) {
    const std::string clip = o.opt("mcName").str();
    if (!Util::isPad) return clip;
    const auto assets = ZAssetManager::getInstance();
    if (!clip.empty()) {
        // The pad name is used only when the library really has such a clip; otherwise the row's
        // own name stands.
        const std::string padClip = clip + std::string(kPadSuffix);
        return assets->getMCObject(library, padClip).isPresent() ? padClip : clip;
    }
    return assets->getMCObject(library, kPadClip).isPresent() ? std::string(kPadClip) : clip;
}

// A copy in the temporary directory wins over the one shipped with the application. The error-code
// form of exists() does not throw, and a failed check counts as no copy. The application path is
// returned without a check of its own.
std::string videoPath(std::string_view model) {
    const std::string file = std::string(kVideoFolder) + PinYinUtil::toPinyin(model);
    const std::string cached = Util::tmpDirectoryPath + file;
    std::error_code error;
    return std::filesystem::exists(cached, error) ? cached : Util::applicationDirectoryPath + file;
}

}  // namespace

// The handlers are static and keep nothing themselves: what must outlast the pass goes into the
// manager, and what the rest of the pass needs goes into `pass`.
struct StoryManager::SceneSteps {
    static void sceneRow(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        if (isSet(pass.p, "影子类型")) m.shadowType = toInt(numberOf(pass.p, "影子类型", 0));
        const std::string model = o.opt("model").str();
        if (!model.empty()) swapWorld(m, pass, model);

        // Read after the swap, so that the light and the camera of this row act on the new world.
        // Without a world, the same columns move the world map's camera.
        const auto world = ZWorld::instance;
        if (!world) {
            if (const auto map = story::shownMap()) mapCamera(m, pass, *map);
            return;
        }
        if (isSet(pass.p, "场景类型")) world->setLightType(toInt(numberOf(pass.p, "场景类型", 0)));
        // A y counts only when it is a number, while any filled x is handed to getZgsX. A row with
        // none of x, y and scale leaves the camera and its followers alone.
        const bool hasY = numberIn(o.opt("y")).has_value();
        if (isUnset(o.opt("x")) && !hasY && isUnset(o.opt("scale"))) return;

        // A missing x keeps the camera's present one; a missing y, scale or time is passed on as
        // NaN. Positions are in design units: a y of 100 at a powerScale of 2 becomes 200. The
        // scale is not multiplied.
        const double x = isUnset(o.opt("x")) ? world->cameraX : m.getZgsX(o["x"], nullptr);
        const double y = hasY ? *numberIn(o["y"]) * Util::powerScale : kNaN;
        const double scale = numberIn(o.opt("scale")).value_or(kNaN);
        const double time = numberOf(pass.p, "时间", kNaN);
        const double rate = m.isInit ? 1 : numberOf(pass.p, "速度", 1);
        const bool isDone = pass.delayAction == kDone;
        world->removeAllFollowCameraDisplay();
        if (m.isSkip) {
            world->cameraMoveToP(x, y, scale, 1);
            // No listener is set while skipping, so a row with "完成" must be released here. A pass
            // started by a delay timer has srcIsDelay 1: the story went on when that timer was
            // set, and releasing it would step the story twice.
            if (isDone && pass.srcIsDelay == 0) pass.isDelay = 0;
            return;
        }
        // A skip goes on at once only when no move is on the list. A move of the set-up pass
        // without "完成" has no listener to take it off again, and its camera is there at once:
        // on the list it swallowed the first press of 跳过 in every story that opens by placing
        // the camera.
        if (isDone || !m.isInit) m.moveingCatch.push_back({world, o});
        if (isDone) {
            // As with a plain pause, a tap must not cut the awaited move short.
            m.touchNext = false;
            world->cl->addEventListener(CameraLogic::EVENT_CAMERA_FIN,
                                        Function(&m, &StoryManager::cameraMoveFin));
        } else if (!m.isInit) {
            // Nobody waits for this move, but it still needs a listener to take its entry off the
            // moving list.
            world->cl->addEventListener(CameraLogic::EVENT_CAMERA_FIN,
                                        Function(&m, &StoryManager::cameraMoveFin2));
        }
        // Starts after the listeners are on, so that a move that ends at once is still noticed.
        world->cameraMoveToP(x, y, scale, rate, time);
        // In the set-up pass the camera is where it goes at once.
        if (isDone && m.isInit && pass.srcIsDelay == 0) pass.isDelay = 0;
    }

    // The map's version of the camera move. It needs both x and y: a row that gives only a scale
    // changes nothing here, unlike in a world.
    static void mapCamera(StoryManager& m, RowPass& pass, ShowMapLogic& map) {
        const Value& o = pass.o;
        if (isUnset(o.opt("x")) || isUnset(o.opt("y"))) return;
        const double x = story::mapPlace(map, o["x"], true);
        const double y = story::mapPlace(map, o["y"], false);
        // A text that names no map icon gives NaN, and then the whole move is dropped, its scale
        // included.
        if (isNaN(x) || isNaN(y)) return;
        const double scale = numberIn(o.opt("scale")).value_or(kNaN);
        if (!isSet(pass.p, "时间")) {
            // Without a scale the map keeps its zoom; the timed move below passes the NaN on
            // instead.
            if (!isNaN(scale)) map.setCameraScale(scale);
            map.cameraTo(x, y);
            // The camera is there at once: a row waiting for it goes on.
            if (pass.delayAction == kDone && pass.srcIsDelay == 0) pass.isDelay = 0;
            return;
        }
        const bool isDone = pass.delayAction == kDone;
        map.cameraTweenTo(x, y, numberOf(pass.p, "时间", 0), scale,
                          isDone ? Function(&m, &StoryManager::nextCG) : Function());
        // The end of the tween calls nextCG, so the pass must not step the story as well.
        if (isDone) pass.isDelay = 1;
    }

    // Puts the world of the named library in place of the current one. The library must already be
    // loaded, since nothing is fetched here.
    static void swapWorld(StoryManager& m, RowPass& pass, const std::string& model) {
        const Value& o = pass.o;
        const Value library = ZAssetManager::getInstance()->getLibObj(libraryFile(model), false);
        // The old world stays only if it was built from this very library. The clip name is not
        // compared, so another mcName of the same library keeps the world. A library that is not
        // loaded also takes the old world down, and the row then runs without one.
        if (const auto old = ZWorld::instance; old && !(library.isPresent() && old->libObj.same(library))) {
            old->dispose();
            ZWorld::instance = nullptr;
        }
        // The weather ends with every scene row that names a model, unless the row names the weather.
        if (!present(pass.p, "天气") && GameUtil::weather) {
            // A bare 天气 key is enough to keep the weather, because present() asks for the key and
            // not for its value.
            GameUtil::weather->dispose();
            GameUtil::weather = nullptr;
        }
        // Still set here only when the old world was kept.
        if (ZWorld::instance) return;
        if (library.isAbsent()) {
            Log::debug("剧情场景没有加载:" + model, Log::ERROR);
            return;
        }
        const auto world = make<ZWorld>(library, o.opt("mcName").str());
        // Index 0 puts the world behind everything else on the root, such as overlays, captions
        // and the black quad.
        Util::root()->addChildAt(world, 0);
        world->addEventListener(ZWorld::EVENT_DISPOSE, Function(&m, &StoryManager::turnStageHandle));
    }

    // Does one of two jobs: with a model it loads a clip to show, and without one it hides what
    // carries the row's name.
    static void animationRow(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        const std::string type = o.opt("type").str();
        const std::string model = o.opt("model").str();
        // A "动画" row may leave out mcName; the other types need it before anything is loaded.
        if (!model.empty() && (type == "动画" || isSet(o, "mcName"))) {
            // applyDelay has taken the word off the row. It is put back as a message to
            // loadAnimationRet, which gets the row and not the pass, and which removes it again.
            if (pass.delayAction == kDone) {
                // The clip's end steps the story, once it has loaded.
                o.set("delay", kDone);
                pass.isDelay = 1;
            }
            const std::string file = libraryFile(model);
            ZAssetManager::load(file, animationFolder(type, file),
                                Function(&m, &StoryManager::loadAnimationRet), o);
            return;
        }
        // Hiding needs a name and the key 隐藏销毁, with or without a time. Untyped rows that lack the
        // key end here unchanged.
        if (!model.empty() || isUnset(o.opt("name")) || !present(pass.p, "隐藏销毁")) return;
        const std::string name = o["name"].str();
        const double ms = numberOf(pass.p, "隐藏销毁", kHideMs);
        if (const auto d = m.getNameDisplay(name)) fadeOutAndDispose(d, ms);
        // Walks a copy, because both the erase below and the dispose listeners shorten the real
        // list. An overlay leaves the list when its fade begins, so a second hide row does not
        // find it again.
        for (const auto& shown : std::vector(m.animatCatch)) {
            if (shown->name != name) continue;
            std::erase(m.animatCatch, shown);
            // With blending off, a falling alpha would not be seen, so the clip goes at once.
            if (shown->blendMode() == BlendMode::NONE) {
                shown->dispose();
            } else {
                fadeOutAndDispose(shown, ms);
            }
        }
    }

    // Plays a video in one of two ways: a row without any placement hands it to the shared
    // full-screen player, and any other row gets its own image on the root.
    static void videoRow(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        const std::string path = videoPath(o.opt("model").str());
        // A bare 位置 already counts as a placement. So does a scale of "全屏", which takes the
        // in-scene way with a black quad behind the video.
        const bool isFullScreen =
            !present(pass.p, "位置") && isUnset(o.opt("scale")) && isUnset(o.opt("x")) && isUnset(o.opt("y"));
        if (isFullScreen) {
            m.isNoOutStart = true;
            ZPlaneVideo::getInstance()->playFromPath(
                path, toInt(numberOf(pass.p, "缩放方式", 1)), pass.p.opt("出现方式").maybeText(),
                pass.p.opt("结束方式").maybeText(), Function(&m, &StoryManager::outStart));
            return;
        }
        const std::string name = o.opt("name").str();
        // A named video replaces what is shown under the same name; videos without a name never
        // replace each other this way.
        for (const auto& shown : std::vector(m.animatCatch)) {
            if (shown->name != name || name.empty()) continue;
            std::erase(m.animatCatch, shown);
            shown->dispose();
        }
        const auto video = make<ZVideoImage>();
        video->name = name;
        if (present(pass.p, "位置")) {
            // A bare 位置 gives the empty key, so all such videos share one place.
            const std::string key = valueOf(pass.p, "位置");
            for (auto& placed : m.positionCatch) {
                if (placed.key == key && placed.video) placed.video->dispose();
            }
            std::erase_if(m.positionCatch, [&](const auto& placed) { return placed.key == key; });
            m.positionCatch.push_back({key, video});
        }
        m.animatCatch.push_back(video);
        video->setIsLoop(present(pass.p, "循环"));
        // The listeners run long after this call, so they capture counted references instead of
        // `m` and the local handle.
        const Ref<StoryManager> self(&m);
        const Ref<ZVideoImage> shown = video;
        // A caption shows beside the video, unless the row waits for the video's end.
        const bool isDone = pass.delayAction == kDone;
        const Ref<TalkBubble> caption = !isDone && isSet(o, "content") ? make<TalkBubble>(false) : nullptr;
        // The video's size is known only after this event, so placing it, and setting the caption
        // beside it, must wait until then.
        video->addEventListener(ZVideoDisplay::EVENT_INIT_FIN, Function([shown, o, caption] {
                                    placeVideo(shown, o);
                                    if (caption) showCaption(shown, caption, o["content"].str());
                                }));
        // Clean-up hangs on the dispose event, so it is the same whether the video was replaced,
        // hidden or taken down with its world. It also undoes the hiding of the world that "全屏"
        // causes below.
        video->addEventListener(ZVideoDisplay::EVENT_DISPOSE, Function([self, shown, caption] {
                                    if (const auto world = ZWorld::instance) {
                                        world->setVisible(true);
                                        world->play();
                                    }
                                    if (caption) hideCaption(caption);
                                    std::erase(self->animatCatch, Ref<DisplayObject>(shown));
                                    std::erase_if(self->positionCatch,
                                                  [&](const auto& placed) { return placed.video == shown; });
                                }));
        if (const auto world = ZWorld::instance) world->addWorldDispose(video);
        // "全屏" is no number, so placeVideo fits the video to the whole stage. The quad goes on the
        // root now and the video after it, which puts the video on top. The quad is kept between
        // videos, hence the alpha is set anew.
        if (o.opt("scale").equalsText("全屏")) {
            if (!m.maskQ) m.maskQ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
            m.maskQ->setTouchable(false);
            m.maskQ->setAlpha(1);
            Util::root()->addChild(m.maskQ);
            if (const auto world = ZWorld::instance) world->setVisible(false);
        }
        if (isDone) {
            // Set while the video plays and cleared at its end. execTypeRow ends the pass for such
            // a row, so the listener below is what steps the story.
            m.isSkipNext = true;
            pass.isDelay = 1;
            const bool isWiped = valueOf(pass.p, "结束效果") == "1";
            video->addEventListener(ZVideoDisplay::EVENT_PLAY_COMPLETE, Function([self, isWiped] {
                                        self->isSkipNext = false;
                                        if (!isWiped) {
                                            self->removeMaskQ();
                                            self->nextCG();
                                            return;
                                        }
                                        const auto effect = EffectLogic::getInstance();
                                        // The wipe is up before the black quad goes, so the scene
                                        // is not bared in between. nextCG is handed to the wipe
                                        // instead of being called here.
                                        effect->show();
                                        self->removeMaskQ();
                                        effect->start(Function(self.get(), &StoryManager::nextCG), kWipeMs);
                                    }));
        }
        // Comes last, when the listeners are on and the video is in its lists.
        video->playFromPath(path);
    }

    /// The caption rises into place beside the video's right edge.
    static void showCaption(const Ref<ZVideoImage>& video, const Ref<TalkBubble>& caption,
                            const std::string& text) {
        caption->showText(text, kCaptionWidth);
        const double s = Util::powerScale;
        caption->setX(video->x() + video->width() + kCaptionGap * s);
        // The caption starts one gap lower than it ends. With a powerScale of 2 and a video from y
        // 100 with height 300, bottom is 400: the caption starts at 500 and rises to 400, 100 to
        // the right of the video.
        const double bottom = video->y() + video->height();
        caption->setY(bottom + kCaptionGap * s);
        caption->setAlpha(0);
        Util::root()->addChild(caption);
        // A world torn down stops every fade, also the caption's last one: the caption goes with the world.
        if (const auto world = ZWorld::instance) world->addWorldDispose(caption);
        Tween::to(caption, kCaptionInSeconds, {{"y", bottom}, {"alpha", 1}}, {.transition = "easeOut"});
    }

    // Sinks by the same gap from wherever the caption is now, so it also works while the caption
    // is still rising. The caption is disposed only after the fade.
    static void hideCaption(const Ref<TalkBubble>& caption) {
        Tween::to(caption, kCaptionOutSeconds,
                  {{"y", caption->y() + kCaptionGap * Util::powerScale}, {"alpha", 0}},
                  {.transition = "easeOut", .onComplete = Function([caption] { caption->dispose(); })});
    }

    // Fits the video into an area of the stage's size times the row's scale, then adds it to the
    // root.
    static void placeVideo(const Ref<ZVideoImage>& video, const Value& o) {
        double areaW = Util::stageW;
        double areaH = Util::stageH;
        if (const auto factor = numberIn(o.opt("scale"))) {
            areaW *= *factor;
            areaH *= *factor;
        }
        const double w = video->width();
        const double h = video->height();
        // The longer side decides. On a 1000 by 600 stage with scale 0.5 the area is 500 by 300;
        // an 800 by 400 video is scaled by 0.625 to 500 by 250. The shorter side is not checked
        // and may exceed the area. A video without a size keeps its scale, which avoids a division
        // by zero.
        if (w > 0 && h > 0) video->setScale(w >= h ? areaW / w : areaH / h);
        const auto x = numberIn(o.opt("x"));
        const auto y = numberIn(o.opt("y"));
        // Each axis is centred on its own when the row gives no number for it. The centring is
        // within the area, which starts at the root's origin: in the example above x is 0 and y is
        // 25.
        video->setX(x ? *x * Util::powerScale : std::trunc((areaW - video->width()) / 2));
        video->setY(y ? *y * Util::powerScale : std::trunc((areaH - video->height()) / 2));
        Util::root()->addChild(video);
    }

    static void soundRow(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        const std::string type = o.opt("type").str();
        if (type == "音效") {
            // Skipping leaves out sound effects but not music, which has to be right for the rows
            // that follow.
            if (m.isSkip) return;
            const std::string model = o.opt("model").str();
            // A row without a clip name only loads its library ahead of use.
            if (!isSet(o, "mcName")) {
                ZAssetManager::load(model, "sound", {});
                return;
            }
            const bool hasGroup = isSet(o, "name");
            // A sound that cannot be played must not stop the story.
            guardQuietly([&] {
                Util::playSound(
                    o["mcName"].str(), model,
                    {.type = hasGroup ? 3 : 0, .group = hasGroup ? o["name"].maybeText() : std::nullopt});
            });
            return;
        }
        const auto stage = ShowStageLogic::instance;
        if (!stage) return;
        // srcmodel takes precedence over model. The volume is a percentage: 80 becomes 0.8, and a
        // row without one plays at 1.
        const std::string music = isSet(o, "srcmodel") ? o["srcmodel"].str() : o.opt("model").str();
        stage->setStageMusic(music, numberOf(pass.p, "音量", 100) / 100, numberOf(pass.p, "淡入", kNaN));
    }
};

// Returns true when the pass must end here, which happens only for a video row with "完成". The rows
// of other types, and those with no type it knows, go on to the later steps.
bool StoryManager::execTypeRow(RowPass& pass) {
    const Value& o = pass.o;
    const std::string type = o.opt("type").str();
    if (type == "场景") {
        SceneSteps::sceneRow(*this, pass);
    } else if (type == "物品") {
        const std::string model = o.opt("model").str();
        // Loads the item's library ahead of use; no callback is given, so nothing waits for it.
        if (!model.empty()) ZAssetManager::load(libraryFile(model), "prop", {});
    } else if (isAnimationType(type) || (type.empty() && isSet(o, "name") && isUnset(o.opt("model")))) {
        SceneSteps::animationRow(*this, pass);
    } else if (type == "视频") {
        SceneSteps::videoRow(*this, pass);
        // Going on would run the row's remaining effects and could step the story before the video
        // has ended.
        return pass.delayAction == kDone;
    } else if (type == "音效" || type == "音乐") {
        SceneSteps::soundRow(*this, pass);
    }
    return false;
}

void StoryManager::execEffectRow(RowPass& pass) {
    const Value& o = pass.o;
    // Only an effect row places its clip: a sound or person row names a library of another kind.
    if (!o.opt("type").equalsText("特效")) return;
    const std::string model = o.opt("model").str();
    if (model.empty()) return;
    guardQuietly([&] {
        // A full-screen effect needs neither a world nor a loaded library, so it is settled first.
        if (present(pass.p, "全屏特效")) {
            Util::showFullScreenEffect(PinYinUtil::toPinyin(model));
            return;
        }
        const auto world = ZWorld::instance;
        if (!world) return;
        const Value library = ZAssetManager::getInstance()->getLibObj(libraryFile(model), false);
        // An effect whose library is not loaded is left out, and the row goes on.
        if (library.isAbsent()) return;
        const auto effect = make<ZClip>(library, o.opt("mcName").str());
        if (const auto scale = numberIn(o.opt("scale"))) effect->setScale(*scale);
        // Must follow setScale, which would overwrite the sign: a scale of 2 becomes a horizontal
        // scale of -2.
        if (o.opt("dir").equalsText("右")) effect->setScaleX(-effect->scaleX());
        effect->setX(getZgsX(o.opt("x"), nullptr, true));
        // The y column yields both a height and the layer the clip belongs to, so the two are read
        // together.
        const Value place = getYByStr(o.opt("y"));
        effect->setY(place["y"].toNumber());
        if (const auto layer = place["dc"].as<Sprite>()) layer->addChild(effect);
        // An effect plays once and removes itself at the end; it is not entered in animatCatch, so
        // a hide row does not find it there.
        effect->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([effect] { effect->dispose(); }));
        if (effect->getIsExistLabel(kStartLabel)) {
            effect->gotoPlayLabel(std::string(kStartLabel));
        } else {
            effect->gotoPlay(0);
        }
    });
}

// Called when the library of an animation row has loaded. A clip without "完成" stays up after its
// last frame, until a hide row or the end of the world removes it.
void StoryManager::loadAnimationRet(const Value& libObj, const Value& o) {
    if (libObj.isAbsent()) return;
    const auto ui = make<ZUI>(libObj, animationClip(libObj, o));
    ui->setSize(Util::stageW, Util::stageH);
    ui->setTouchable(false);
    ui->name = o.opt("name").str();
    const std::string params = o.opt("params").str();
    // The whole params text must equal the mode word. In these two modes the clip stands still and
    // is handed to SubtitlesLogic below, once it is on the root.
    if (params == SubtitlesLogic::kCaptionMode || params == SubtitlesLogic::kPictureMode) {
        ui->stop();
    } else {
        ui->play();
    }
    animatCatch.push_back(ui);
    // An overlay of the scene goes with its world.
    if (const auto world = ZWorld::instance) world->addWorldDispose(ui);
    const Ref<StoryManager> self(this);
    const Ref<ZUI> shown = ui;
    ui->addEventListener(ZClip::EVENT_MC_DISPOSE, Function([self, shown] {
                             std::erase(self->animatCatch, Ref<DisplayObject>(shown));
                         }));
    const auto loading = ZLoading::instance;
    // A showing loading screen must stay on top. If it is at index 5, the clip goes in at 5 and
    // pushes it to 6; with -1 the clip simply goes on top.
    const int overlayAt = loading && loading->isShowing ? Util::root()->getChildIndex(loading) : -1;
    if (overlayAt >= 0) {
        Util::root()->addChildAt(ui, overlayAt);
    } else {
        Util::root()->addChild(ui);
    }
    if (params == SubtitlesLogic::kCaptionMode || params == SubtitlesLogic::kPictureMode)
        SubtitlesLogic::getInstance()->show(ui, params);
    // This is the word animationRow put back. It is removed so that it does not stay on the row as
    // a delay.
    if (o.opt("delay").equalsText(kDone)) {
        o.remove("delay");
        ui->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([self, shown] {
                                 // The clip is disposed first, so that the next row no longer
                                 // finds it in animatCatch.
                                 shown->dispose();
                                 self->nextCG();
                             }));
    }
}

}  // namespace quorin
