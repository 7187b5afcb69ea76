#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "movie/IDisplay.h"
#include "movie/IMovieDisplay.h"
#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class ExecZScript;
class SoundChannel;
class Texture;
class ZClip;
class ZImage;
class ZParticle;
class ClipFrames;
struct ClipLayer;

/// What a clip can be made with besides its library and name:
/// `make<ZClip>("effect", "火花", ClipOptions{.set_libScale = kNaN})`.
struct ClipOptions {
    double scale = 1;
    /// Shows the first frame at the first step, and not at once.
    bool delayInit = false;
    bool isInSkeleton = false;
    bool set_blendMode = true;
    /// NaN fits the record's design height to the stage.
    double set_libScale = 1;
    Value srcLibObj;
    Value aliasEffectLib;
    bool isAutoSetFilters = false;
    /// The clip that makes this one for a layer, and hands its skins, tints and rules down to it.
    Ref<ZClip> parentZM;
    Value hiddenEffect;
    bool isPlaySound = true;
    /// Members by name, assigned before the record is bound.
    Value initObj;
};

/// A layered frame animation out of a clip library, and the base of everything in the game that moves by
/// frames: actors, effects, screens. "mc" (movie clip) in a name stands for a clip or its record.
///
/// Frames count from 0. A `libObj` parameter takes a library object or the name of a loaded library. Where a
/// label or name is a `std::string`, "" stands for none.
class ZClip : public ZSprite, public Animatable, public IDisplay, public IMovieDisplay {
public:
    // Events, none of which bubbles; the comments give their data.

    /// A pass of the playing range has ended; the label, or null.
    static constexpr Key EVENT_FRAME_COMPLETE = "zframeComplete";
    /// A finished label is about to be followed by its end label; that label.
    static constexpr Key EVENT_GOTOENDLABEL = "EVENT_GOTOENDLABEL";
    /// The label that was asked for.
    static constexpr Key EVENT_GOTOPLAYLABEL = "gotoPlayLabel";
    /// The frame's scaled move record {x, y, moveType}.
    static constexpr Key EVENT_MOVE = "move";
    /// The frame's actions are done.
    static constexpr Key EVENT_ENTER_FRAME = "zenterFrame";
    /// A display with an instance name was shown, here or in a nested clip; the display.
    static constexpr Key EVENT_MC_NAME = "mcName";
    /// A display that carries a font was shown; the display.
    static constexpr Key EVENT_MC_FONT = "mcFont";
    /// The frame's list of areas.
    static constexpr Key EVENT_AREA = "area";
    /// A clip inside has announced areas; that clip.
    static constexpr Key EVENT_EFFECT_AREA = "EVENT_EFFECT_AREA";
    /// The effect or trail that belongs on the floor.
    static constexpr Key EVENT_ADD_EFFECT_FLOOR = "addEffectFloor";
    /// An object for the actor to spawn: {libObj, cfo}, with {m, dc} from a nested clip or {e_o} from an
    /// effect.
    static constexpr Key EVENT_MC_PROP = "mcProp";
    static constexpr Key EVENT_MC_DISPOSE = "EVENT_MC_DISPOSE";
    /// The first frame after binding has been shown.
    static constexpr Key EVENT_MC_INIT = "EVENT_MC_INIT";
    /// A frame that the clip was waiting for has been shown.
    static constexpr Key EVENT_MC_FRAME_GET_WORKER_FIN = "EVENT_MC_FRAME_GET_WORKER_FIN";
    /// {arr: the ambient sound points, d: the clip}.
    static constexpr Key EVENT_ADD_AROUND_SOUND = "EVENT_ADD_AROUND_SOUND";
    /// The frame's info record.
    static constexpr Key EVENT_FRAME_INFO = "EVENT_FRAME_INFO";
    /// The nested or effect clip that was added.
    static constexpr Key EVENT_ADD_CLIP = "EVENT_ADD_CLIP";
    /// `scale` was set.
    static constexpr Key EVENT_RESIZE = "EVENT_RESIZE";
    /// {mc: the effect, p: its record}.
    static constexpr Key EVENT_KILL_EFFECT = "EVENT_KILL_EFFECT";
    /// The frame has named points.
    static constexpr Key EVENT_POSITION = "EVENT_POSITION";
    /// {dape: an effect text, mc: the effect}.
    static constexpr Key EVENT_PROP_KEEP = "EVENT_PROP_KEEP";
    /// A script variable has changed; its key.
    static constexpr Key EVENT_VALUE_CHANGE = "EVENT_VALUE_CHANGE";

    /// The `cn` of a plain clip.
    static constexpr std::string_view kClassName = "ZMC";
    static constexpr uint32_t kNoTint = 0xFFFFFF;
    /// The instance name of an effect that an actor carries about.
    static constexpr std::string_view kAttachedEffectName = "zgame_effect";

    // ---- Making, binding and disposing (ZClip.cpp) ----

    ZClip();
    ~ZClip() override;
    /// Without a library the clip stays empty. No name means "root".
    void construct(const Value& libObj = {}, std::string_view mcName = {}, double scale = 1);
    void construct(const Value& libObj, std::string_view mcName, const ClipOptions& options);
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    /// Every live clip, oldest first.
    static std::vector<Ref<ZClip>> memoryDebugCatch();
    static void disposeAll();
    /// What a keyframe item shows `frameI` frames into its run.
    static Value getFrameMovieObject(const Value& o, int frameI);

    /// Binds another record. Unless given, the library scale is 1; an actor's is NaN.
    virtual void setMovieObject(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                                bool delayInit = false, std::optional<double> set_libScale = {});
    /// Shows the next frame from the record of the same name in another library.
    void setSameMovieObject(const Value& libObj);
    bool isSame(const Value& libObj, std::string_view mcName = "root") const;
    /// For a clip bound through a skin, the library that holds the clip data.
    const Value& libObj() const { return libObj_; }
    /// The clip record, shared by all clips that show it; absent while unbound.
    const Value& mcObj() const { return mcObj_; }
    const std::string& mcName() const override { return mcName_; }

    /// True lets the clip and all that it holds outlive scene changes.
    void setRemoveTurnStageDispose(bool remove);
    bool isAddTurnStageDispose() const { return isAddTurnStageDispose_; }

    /// The class tag; subclasses put their own here.
    std::string cn;
    /// `Clock::now()` at construction.
    double createTime = kNaN;
    /// A second library in which pictures and nested clips are looked for.
    Value srcLibObj;
    /// The skin library through which the clip was bound.
    Value defSkinObj;
    /// Free for the owner. An effect has its property record here.
    Value obj;
    bool isEffect() const { return obj.opt("mcType") == "effect"; }
    /// The options of the layer item that made this clip.
    Value op;
    /// Areas whose ids name an animation show that animation.
    bool isInSkeleton = false;
    /// Opaque pictures may be drawn without blending.
    bool set_blendMode = true;
    /// The filters of layer items are applied.
    bool isAutoSetFilters = false;

    // ---- Scale, size and place (Geometry.cpp) ----

    /// The caller's factor. What shows is `realScale`: that times the library's and the lane's.
    double scale() const override { return scaleNum_; }
    void setScale(double scale) override;
    double realScale() const { return realScale_; }
    double getLibScale() const { return libScale_; }
    void setLibScale(double scale);
    /// The depth factor of an actor's lane.
    double jScale() const { return jScale_; }
    virtual void setJScale(double scale);
    void cloneScale(const Ref<ZClip>& zm);
    /// 1 as drawn, -1 mirrored.
    int direction() const { return direction_; }
    virtual void setDirection(int direction);
    void turnDirection(bool isForce = false) override;

    void setScaleX(double scale) override;
    void setScaleY(double scale) override;
    /// Ignores a matrix equal to the one that was set last, even if the clip was moved since.
    void setTransformationMatrix(const Matrix& matrix) override;
    /// Measured only after a change; see `flushWH`.
    double width() const override;
    double height() const override;
    /// Has this clip and those around it measure themselves again.
    void flushWH();
    /// The heading, in radians.
    double moveR();
    /// Design pixels in the library's units.
    double formatPix(double num) const;

    /// The largest scale of the effects that this clip makes, and with `forceMaxScale` of the clip itself.
    double maxEffectScale = kNaN;
    bool forceMaxScale = false;
    /// What the clip hands on to the clips that it makes, as their `initObj`.
    Value inheritedMembers() const;

    // ---- Labels and playing (Playback.cpp) ----

    void play() override;
    void stop(bool isStopChild = true) override;
    /// The playing state alone, as it cascades to nested clips; these leave `isStop` as it is.
    void playClip();
    void stopClip(bool isStopChild = true);
    /// Play or stop, and from then on ignore everything else that would start or stop the clip.
    void childPlay();
    void childStop();
    void flatten() override;
    virtual bool isPlay() const { return isPlay_; }
    /// A range that does not repeat has run out.
    bool isLoopStop() const { return isLoopStop_; }
    /// Whether `mc` is on the clock itself or was stopped by a caller, so that no parent steps it.
    static bool isMCPlay(const Ref<ZClip>& mc) { return mc->isPlayPower_ || mc->isStop; }
    /// Only the parent steps it, never the clock.
    bool isSyncParentFrame() const { return isSyncParentFrame_; }
    void setIsSyncParentFrame(bool isSync);
    /// Holds the frames; sounds, particles and effects beside the clip go on.
    void pause(bool pause) { isPause_ = pause; }
    bool isPause() const { return isPause_; }

    int totalFrame() const override { return totalFrame_; }
    int currentFrame() const override { return currFrame; }
    /// A frame outside the clip stands for the nearest one inside.
    void gotoPlay(int frame) override;
    void gotoStop(int frame, bool isStopChild = true) override;
    /// The same jumps, leaving `isStop` as it is.
    virtual void gotoPlay2(int frame);
    void gotoStop2(int frame, bool isStopChild = true);
    void nextFrame(bool isStop = true) override;
    void prevFrame() override;

    /// A label that the clip lacks plays the whole clip, and gives null.
    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    Value gotoStopLabel(std::string label, bool isStopChild = true) override;
    Value getLabels() const override;
    Value getLabelObj(Key label) const override;
    /// From the label map in use, bound or not.
    Value getLabelObject(Key label) const;
    virtual bool getIsExistLabel(Key label) const;
    const std::string& getCurrLabel() const override { return currPlayLabel_; }
    /// The record of the label that holds the shown frame.
    Value getCurrLabelObj() const override;
    const std::string& currPlayLabel() const { return currPlayLabel_; }
    void setCurrPlayLabel(std::string label);
    /// The label before the current one.
    const std::string& getParentPlayLabel() const { return parentPlayLabel_; }

    /// The caller's factor, without the label's. Setting it starts a clip that nobody has stopped.
    virtual double timeScale() const { return srcTimeScale_; }
    virtual void setTimeScale(double scale);

    /// -1 before the first frame.
    int currFrame = -1;
    /// The playing range, both ends included; an end of -1 is the last frame.
    int beginFrame = 0;
    int endFrame = -1;
    bool reverse = false;
    bool isLoop = false;
    /// Stopped by a caller.
    bool isStop = false;
    /// Keeps a finished label from being followed by `eLabel`.
    bool isNoEnd = false;
    /// Disposes the clip at the next completion.
    bool completeDispose = false;
    /// Keeps a clip of one frame off the clock.
    bool isAutoStop = false;
    /// While invisible, the clip neither starts nor steps.
    bool noHiddenPlay = false;
    /// Stopping also stops the effects inside that run by themselves.
    bool isStopEffect = false;
    /// The passes left of a counted label.
    double loopNum = kNaN;
    /// `timeScale` times the label's factor.
    double realTimeScale = 1;
    /// The label that follows the current one.
    std::string eLabel;
    /// The label that was asked for before the record arrived.
    std::string delayGotoLabel;
    /// The label records by name: the record's own map, or this clip's edited copy.
    Value mcLabelObj;

    // ---- Stepping (Stepping.cpp) ----

    /// On: frames fall due by the time that the animation clock reports. Off: by the wall clock.
    static bool isAutoSkip;

    /// A `time` of 0 forces a step.
    void advanceTime(double time) override;
    /// Calls `getRetFun(content, argas...)` as soon as that frame's content is there.
    virtual void getFrameObject(int frameIndex, const Function& getRetFun,
                                const std::vector<Value>& argas = {});

    /// The content of the shown frame: {frame, area, effect, fmo, scriptObj, soundObj}.
    Value currFrameObj;
    /// Milliseconds for each frame, at the present time scale.
    int frameTime = 0;
    /// `Clock::now()` at the last step.
    double parentPlayTime = kNaN;
    /// Frames that a slow device misses are dropped, and not made up for.
    bool noFastFrame = true;
    /// The clip waits for its record or for a frame.
    bool isGetWorkering = false;
    /// Its requests to the worker may wait for the next batch.
    bool isDelayGetWorker = false;

    // ---- Layers (Layers.cpp, and the pass over them in LayerPass.h) ----

    /// A still picture of the clip. `t` belongs to the caller when `isNew`, and else to the picture `img`.
    struct Snapshot {
        Ref<Texture> t;
        double x = 0;
        double y = 0;
        double s = 1;
        Ref<ZImage> img;
        bool isNew = false;
    };

    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index) override;
    Ref<DisplayObject> removeChildAt(int index, bool dispose = false) override;
    /// The children that are clips, topmost first.
    std::vector<Ref<ZClip>> childClips() const;
    /// The topmost child that shows that link name.
    Ref<DisplayObject> getLibNameDisplay(std::string_view libName) const;
    /// A layer item's placement.
    static Matrix getObjMatrix(const Value& o);
    /// At the scale `s`, and without its effects unless asked. Nothing for a clip that shows nothing.
    std::optional<Snapshot> getCurrTexture(double s = 0.5, bool isGetEffect = false);
    /// Gives a display a filter for the brightness, contrast, hue and saturation {bri, co, hu, sa} of a
    /// record, in place of the one that it has. Nothing happens for a record with none of them.
    static void applyColorAdjustment(DisplayObject& display, const Value& record);
    /// Disposes the displays that are kept for the layers.
    void disposeLayerImg();
    /// Announces every named display of the tree again, for listeners that came late.
    void flushMCNameListener();

    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }
    Text displayLibName() const override;
    Text displaySrcLibName() const override;
    void setDisplayLinkName(std::string_view mcName, const Value& libObj) override;

    /// A layer's picture keeps its size when its texture changes.
    bool isNoreadjustSize = false;

    // ---- What a frame holds and does (Queries.cpp, Actions.cpp) ----

    /// The frame's own list of areas, shared with the record, or null. With `isDG` (digui, recursive) a new
    /// list that takes in the nested clips' too, each area tagged with its clip as `zm`.
    virtual Value getCurrArea(bool isDG = false, bool isNoClone = false);
    /// The areas by id; of several with one id, the first.
    Value getCurrAreaObj();
    Value getCurrAreaById(const Value& id);
    /// All areas of that id, last first, or null.
    Value getCurrAreaByName(const Value& id);
    Value getCurrPaths() const;
    Value getCurrPathById(const Value& id) const;
    Value getCurrFrameInfo() const;
    /// A named point {x, y} of the frame, or null.
    Value getCurrPositionByName(Key name) const;
    /// Whether it, or a clip inside it, has more than one frame.
    bool isMovie() const;
    /// The same, and stops every clip of the tree that has nothing to show by playing.
    bool flattenIsMovie();

    /// Plays the frame's sounds that have the tag `p`; untagged ones play whenever their frame is shown.
    void playCurrSound(const Value& p = {});
    /// The variables of the clip's scripts.
    void setValue(Key key, const Value& val);
    Value getValue(Key key) const;
    /// A record that stage, story and mission logic attach to the clip.
    const Value& missionObj() const { return missionObj_; }
    virtual void setMissionObj(const Value& missionObj) { missionObj_ = missionObj; }

    /// The areas of the last shown frame that had any.
    Value currArea;
    /// The script host and the variables that it keeps here; made when first needed.
    Ref<ExecZScript> ecz;
    Value zobj;

    // ---- Merge libraries, skins and link rules (Skins.cpp) ----

    /// Lays the items of that library's clip of the same name over this clip's own, as a weapon is.
    void addMerge(const Value& libObj);
    void removeMerge(const Value& libObj);
    /// A skin: a library whose pictures are taken before the clip's own.
    void addMergeTextureLib(const Value& libObj, bool isFlush = true);
    void removeMergeTextureLib(const Value& libObj);
    void replaceLinkDisplay(Key srcLinkName, std::string_view newLinkName, const Value& newLinkObj = {});
    void scaleLinkDisplay(Key linkName, double s, int position = 1);
    void visibleLinkDisplay(Key linkName, bool visible);
    Ref<DisplayObject> getLinkDisplay(std::string_view linkName) const;
    Value getTextureGroupName(Key libName) const;
    Ref<ZImage> getChildByTextureGroupName(std::string_view name) const;

    /// The merge libraries and the skins, in the order in which they were added.
    std::vector<Value> mergeV;
    std::vector<Value> mergeLibV;
    /// The rules by link name, absent until the first: {linkName, libObj}; {s, p}; false.
    Value replaceLinkCatch;
    Value scaleLink;
    Value visibleLink;

    // ---- Tints, image groups and hidden pictures (Tints.cpp) ----

    uint32_t color() const override { return color_; }
    void setColor(uint32_t color) override;
    /// Tints the pictures whose link name contains the text. Gives the previous {imgLinkName, col, bm}.
    Value setImageColor(Key imgLinkName, uint32_t col, std::string_view b = {});
    /// "link text|hexadecimal colour|blend mode".
    Value setImageColorByStr(std::string_view tmpStr);
    Value getImageColor(Key imgLinkName) const;
    uint32_t getImgLinkColor(Key imgLinkName) const;
    void setImgGroupProperty(Key groupName, uint32_t col, double al = 1, const MaybeText& b = {});
    void setImgGroupFilter(Key groupName, const Ref<Filter>& ff);
    /// Hides the pictures whose link name contains the text: until the next label, or until told otherwise.
    void hiddenImgFromLabel(std::string_view linkName);
    void hiddenImg(std::string_view linkName);
    void removeHiddenImg(std::string_view linkName);
    void setAllVisible(bool visible);
    /// Also for its children, and for the displays that its layers make later.
    void setTouchable(bool touchable) override;

    // ---- Effects (Effects.cpp) ----

    /// Whether the frames' effects are placed inside the clip, or beside it in its parent.
    bool isInEffectMC() const { return isInEffectMC_; }
    virtual void setIsInEffectMC(bool isInside) { isInEffectMC_ = isInside; }
    /// Gives an effect the placement and looks of the property record `p`.
    void formatProperty(const Ref<ZClip>& effectMC, const Value& p, bool isFollow = false);
    /// Listeners that pass the areas of a clip inside on as `EVENT_EFFECT_AREA`.
    void effectAreaHandle(const Event& event);
    void childEffectAreaHandle(const Event& event);
    bool isInEmitter() const;

    /// On an effect: the property record that was applied last.
    Value effectP;
    /// The clip of the blade light (daoguang) that the current label showed last.
    std::string daoguangMcName;

    // ---- Particles and root motion (Particles.cpp) ----

    void setX(double x) override;
    void setY(double y) override;
    /// Adds a burst of a particle item ("peo") that belongs to moves or hits.
    Ref<ZParticle> showPEO(const Value& peo);
    Ref<ZParticle> getParticleByName(std::string_view name) const;
    void cancelMoveParticle(std::string_view name = {});
    /// Calls `getFrameMoveRet(scaled move record or null, argas...)` for that frame.
    void getFrameMoveObj(int frameIndex, const Function& getFrameMoveRet,
                         const std::vector<Value>& argas = {});

    /// The particle item to show where the clip is hit ("under attack").
    Value uattackP;

    // ---- Global effects, label editing and small controls (Adjustments.cpp) ----

    /// Draws a family of effects from another library; no library undoes that. Gives what it replaces, as
    /// {str, color}.
    Value setGlobalEffect(std::string_view geName, const MaybeText& libName);
    MaybeText getGlobalEffect(std::string_view geName) const { return getAliasEffectLib(geName); }
    MaybeText getAliasEffectLib(std::string_view geName) const;
    virtual void hiddenGlobalEffect(std::string_view geName, bool isHidden);
    bool isHiddenGlobalEffect(std::string_view geName) const;
    /// "hexadecimal colour|alpha|blend mode".
    void setGlobalEffectProperty(std::string_view geName, const MaybeText& value);
    Value getGlobalEffectProperty(std::string_view geName) const;

    /// On this clip alone, makes `newLabel` play the frames of `srcLabel`.
    void replaceLabel(Key srcLabel, Key newLabel);
    void removeLabel(Key label);
    /// Undoes the edits of one label, or of all.
    void recoverLabel(std::string_view label = {});

    double volumeScale() const { return volumeScale_; }
    void setVolumeScale(double scale);
    Ref<DisplayObject> findDisplayByName(std::string_view name);
    static bool isSameMatrix(const std::optional<Matrix>& m1, const std::optional<Matrix>& m2) {
        return m1 && m1 == m2;
    }

    /// By the pinyin of a global effect's name: its library; whether it is hidden. Nested clips share both.
    Value aliasEffectLib;
    Value hiddenEffect;
    /// A global effect's library is loaded when it is missing.
    bool isInitLoad = true;
    /// The label prefixes that an actor has in force.
    std::string autoReplace;
    std::string currTurnFrontLabel;

    // ---- Bound displays, sound and names (BoundDisplays.cpp) ----

    /// Keeps a display in the clip's parent at the offset `p` from the clip, just above it or just behind.
    /// With `isBindIndex` only its depth follows.
    virtual void bindDisplay(const Ref<DisplayObject>& d, std::optional<Point> p = {}, bool isBehind = false,
                             bool isBindIndex = false);
    void addBindDisplay(const Ref<DisplayObject>& d, std::optional<Point> p = {}, bool isBehind = false,
                        bool isBindIndex = false) {
        bindDisplay(d, p, isBehind, isBindIndex);
    }
    void removeBindDisplay(const Ref<DisplayObject>& d);
    Ref<DisplayObject> getBindDisplay(std::string_view name) const;
    virtual void flushBindDisplay();

    /// The switch for the frames' sounds.
    bool isPlaySound() const { return isPlaySound_; }
    void setIsPlaySound(bool isPlaySound);
    /// The channel of the sound that its frames, or its scripts, played last.
    void setCurrPlaySC(const Ref<SoundChannel>& channel) { currPlaySC_ = channel; }

    /// `fun(display, delay)` hears of every named display that any clip shows.
    static void addDisplayNameListener(const Function& fun);
    static void removeDisplayNameListener(const Function& fun);
    static bool hasDisplayNameListener();

    // ---- Binding points and area displays (BindingPoints.cpp) ----

    /// The point {x, y, r, al, w} of that name in a frame, by default the shown one; or null.
    Value getBindData(Key bind, int frameIndex = -1) const;
    /// Makes the displays of the areas with that id anew.
    void flushAreaClip(std::string_view aoID);

protected:
    /// An actor spawns the props that its frames name, and is exempt from the scale cap.
    virtual bool isActor() const { return false; }
    /// Tests the show condition of an effect, particle or ripple record.
    virtual bool checkIsShowEffect(const Value& /*cfo*/) { return true; }
    virtual void nameListener(const Ref<DisplayObject>& d, double delay = 0);
    void formatEffectColor(const Ref<DisplayObject>& d, const Value& p);
    /// The move record of a frame's content at the clip's real scale, or null.
    Value getScaleMo(const Value& frameObj);

    /// For a subclass that shows something else in place of a clip record.
    Value libObj_;
    Value mcObj_;
    std::string mcName_;
    double libScale_ = 1;

private:
    /// The clips that were stepped already for the frame being shown.
    using Stepped = std::vector<Ref<ZClip>>;

    // The state and the steps of one facet each, defined beside it. Null until the facet is first used, and
    // then the clip does not call on it.
    struct Tints;
    struct Effects;
    struct Particles;
    struct BoundDisplays;
    struct BindingPoints;
    struct AreaDisplays;
    class LayerPass;

    /// The entry for the shown frame in one of the record's maps by frame; undefined when there is none.
    Value ofCurrFrame(const Value& byFrame) const {
        return byFrame.isAbsent() ? Value() : byFrame[currFrame];
    }

    // ZClip.cpp
    static Value resolveLib(const Value& libObj);
    void inheritFrom(const ZClip& parentZM);
    void initLibObj();
    void checkSkeleton();
    void getMcObjRet(double set_libScale, double scale, bool delayInit);
    void stageHandle();
    void tearDown();

    // Geometry.cpp
    double checkScale(double scale) const;
    void measure() const;
    Ref<ZClip> parentClip() const;

    // Playback.cpp
    bool isHiddenFromPlay() const { return noHiddenPlay && !visible(); }
    bool checkParentPower() const;
    void stopChild(const Ref<DisplayObject>& child, bool isStopChild) const;
    void initLabel();
    void enterLabel(const std::string& label, const Value& record, bool isPlayToEnd);
    void placeBefore(int frame);
    void forceStep();
    void stepWhileStopped();
    bool countPass();
    void frameComplete();

    // Stepping.cpp
    /// Shows the frame again with every layer applied anew. Unless `isForce`, that waits for the clock when
    /// the clip has stepped in this millisecond already.
    void redraw(bool isForce);
    void playNext();
    bool stepForward();
    bool stepBackward();
    void runOut();
    void repeatOnlyFrame();
    void getContentFromWorker(Value content, const Value& mcObj, int frameIndex, const Function& getRetFun,
                              const std::vector<Value>& argas);
    void getCurrFrameArr(bool isInit);
    void getCurrFrameObjRet(const Value& content, bool isInit, int frameIndex);
    void getMcObjFromWorker(const Value& mcObj, double set_libScale, double scale, bool delayInit,
                            Key mcName);

    // Layers.cpp, LayerPass.cpp
    void showDisplayFun(bool isInit);
    /// Has the next pass apply every layer, changed or not.
    void forgetAppliedItems();
    void dropLayersFrom(size_t first);
    void addChildToDepth(const Ref<DisplayObject>& display);
    void mcNameHandle(const Value& event, const Value& display);

    // Actions.cpp
    void framePlay(Stepped& stepped);
    void dispatchMove();
    ExecZScript& scriptHost();
    void runFrameScript();
    bool isDrivenByParent() const { return !isPlayPower_ && !isStop && !isLoopStop_; }
    void stepChildClips(const Stepped& stepped);
    void enterFrameFun();
    void flushFrameInfo();
    void showRipples(const Value& meo);

    // Skins.cpp
    static void setDisplayScale(DisplayObject& d, double s, int p);

    // Tints.cpp
    Tints& tints();
    void inheritTints(const ZClip& parentZM);
    /// Records a display's colour before the clip's tint covers it.
    void colorCatch(const Ref<DisplayObject>& d);
    /// Before a picture shows a new item: gives back what a link colour took, and undoes its hiding.
    void restoreImageFormat(const Ref<ZImage>& img);
    void restoreImageVisible(const Ref<ZImage>& img);
    bool formatImageCol(const Ref<ZImage>& img);
    void formatImageVisible(const Ref<ZImage>& img);
    bool formatGroupFilterImg(const Ref<ZImage>& img);
    /// Takes the filter off a picture that is marked as carrying its group's.
    void dropGroupFilter(const Ref<ZImage>& img);
    bool formatGroupPropertyImg(const Ref<ZImage>& img);
    void dropLabelHiddenImgs();
    void disposeTints();

    // Effects.cpp
    Effects& effects();
    /// A library's `globalProperty`, parsed; absent when it has none.
    static Value globalPropertyOf(const Value& libObj);
    /// On an effect: whether the record asks for nothing but what was applied last.
    bool checkEffectP(const Value& p) const;
    void effectComplete(const Event& event);
    /// The hold time of the effect `zm`, made from the record `p`, is over.
    void delayDisposeEffect(const Ref<ZClip>& zm, const Value& p);
    void showEffects(const Value& entries, Stepped& stepped);
    /// Another label starts.
    void endLabelEffects();
    /// Moves the kept back effects that are children of this clip to the bottom.
    void lowerBackEffects();
    /// The same at the end of a frame, in whatever parent, for as long as `isCheckBack_` says so.
    void checkBackEffects();
    void disposeEffects();

    // Particles.cpp
    Particles& particles();
    void addAnnounced(const Ref<DisplayObject>& d);
    void delSplitCatchHandle(const Event& event);
    void followMove();
    void flushMovePeo();
    void showParticles(const Value& peo);
    void showEmitters(const Value& peo2);
    void disposeParticles();

    // Adjustments.cpp
    /// Applies the colour of a global effect's library, and gives the tint that it replaces, or null.
    Value loadGlobalEffectRet(const Value& lo);
    void cloneLabel();
    /// Null for a class that does not exist.
    static Ref<Filter> getFramentFilterByString(std::string_view nameStr, const Value& fo);

    // BoundDisplays.cpp
    void checkAroundSound();
    void disposeBindDisplays();

    // BindingPoints.cpp
    BindingPoints& bindingPoints();
    void bindEffect(const Ref<ZClip>& effect, const Value& p);
    void effectBindDispose(const Event& event);
    void flushBindEffect();
    void areaClipFlush();
    void disposeAreaDisplays();

    uint64_t serial_ = 0;
    bool isAddTurnStageDispose_ = false;
    Value scriptObj2_;
    Value dObj_;
    Value missionObj_;

    double scaleNum_ = 1;
    double jScale_ = 1;
    double realScale_ = kNaN;
    int direction_ = 1;
    double addMoveR_ = kNaN;
    std::optional<Matrix> catchMatrix_;
    mutable double measuredW_ = kNaN;
    mutable double measuredH_ = kNaN;
    mutable bool isModifyWH_ = false;

    bool isPlay_ = false;
    /// On the animation clock itself.
    bool isPlayPower_ = false;
    bool isLoopStop_ = false;
    bool isChildContral_ = false;
    bool isSyncParentFrame_ = false;
    bool isPause_ = false;
    bool isFirstPlay_ = false;
    bool isGoto_ = false;
    int totalFrame_ = 0;
    std::string currPlayLabel_;
    std::string parentPlayLabel_;
    /// The record's label map while `mcLabelObj` is an edited copy.
    Value srcLabelObj_;
    /// When `play` and `stop` were last accepted.
    double playedAt_ = kNaN;
    double stoppedAt_ = kNaN;
    double srcTimeScale_ = 1;
    /// The label's factor.
    double pTimeScale_ = 1;
    double delayTimeScale_ = kNaN;

    Ref<const ClipFrames> frames_;
    /// Milliseconds short of a frame, and whole frames that are owed.
    double residue_ = 0;
    int skipNum_ = 0;
    /// When `advanceTime` was last accepted, and when the last step was made.
    double parentAdvanceTime_ = kNaN;
    double pTime_ = kNaN;
    /// A frame is being fetched or assembled.
    bool isParentPlaying_ = false;
    bool isInitEvent_ = false;
    /// The steps under way: a frame's actions may jump, and so step again.
    int stepDepth_ = 0;

    std::vector<Ref<ClipLayer>> layerObj_;
    /// In no order. It spares each frame a search among the pictures.
    std::vector<Ref<ZClip>> childClips_;
    int depth_ = kNoDepth;
    Text srcDisPlayLibName_;

    uint32_t color_ = kNoTint;
    bool isInEffectMC_ = false;
    bool isCheckBack_ = false;
    bool isPlaySound_ = true;
    double volumeScale_ = 1;
    Ref<SoundChannel> currPlaySC_;
    Value aliasEffectProperty_;

    std::unique_ptr<Tints> tints_;
    std::unique_ptr<Effects> effects_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<BoundDisplays> boundDisplays_;
    std::unique_ptr<BindingPoints> bindingPoints_;
    std::unique_ptr<AreaDisplays> areaDisplays_;
};

/// Travels as a record of the same keys.
template <>
struct ValueTraits<ZClip::Snapshot> {
    static Value to(const ZClip::Snapshot& shot);
};

}  // namespace quorin
