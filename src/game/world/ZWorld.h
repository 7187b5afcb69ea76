#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/FloorSprite.h"
#include "game/world/WorldFacet.h"
#include "platform/geometry/Rect.h"

namespace quorin {

class BasicPerson;
class CameraLogic;
class Filter;
class GameHitCheck;
class GotoCameraLogic;
class HitTextEffect;
class HitTextEffect2;
class MutilePersonCamera;
class Quad;
class ShakeLogic;
class StageLight;
class Texture;
class TouchEvent;
class ZBackground;
class ZClip;
class ZGameSprite;
class ZMoster;
class ZWorldBackground;
class ZWorldContent;

/// The one live scene: a container built from one scene clip, which holds in a fixed stack of layers the
/// scene's backdrops, the two lanes of actors, the floor, shadows, effects and lights. It works out the
/// metrics on which actors, camera, lights and areas rely, keeps the actors in depth order, and is the hub
/// through which actors, camera, touches, lights and sounds of the stage meet.
///
/// Positions are in world coordinates, those inside the content `zwc`, unless said. Times are ms; timers run
/// on the game clock unless said. NaN is "not given" or "unset".
///
/// Each facet has a source file and, where it keeps state of its own, a struct defined beside its code.
/// Scripts reach every member listed in the facets' tables under `kQualifiedName`.
class ZWorld : public Sprite {
public:
    // ---- Events; the comments give their data ----

    /// Never raised.
    static constexpr Key EVENT_CLICK_FLOOR = "clickFloor";
    /// The content; at most once a millisecond of the server clock.
    static constexpr Key EVENT_CAMERA_MOVE = "cameraMove";
    /// At every zoom step.
    static constexpr Key EVENT_CAMERA_SCALE = "EVENT_CAMERA_SCALE";
    /// The border record of the area.
    static constexpr Key EVENT_REMOVE_AREA = "removeArea";
    /// Never raised.
    static constexpr Key EVENT_LIGHT = "zLight";
    /// The id of an icon or portal area that a tap or key chose.
    static constexpr Key EVENT_IN = "eventIn";
    static constexpr Key EVENT_REMOVE_PERSON = "EVENT_REMOVE_PERSON";
    /// The fighter.
    static constexpr Key EVENT_ADD_PERSON = "EVENT_ADD_PERSON";
    /// Last step of the teardown, once the world is empty and no longer the `instance`.
    static constexpr Key EVENT_DISPOSE = "EVENT_DISPOSE";
    static constexpr Key EVENT_FLUSH_DEPTH = "EVENT_FLUSH_DEPTH";
    /// The actor, raised by its lane change.
    static constexpr Key EVENT_JUMPLINE_END = "EVENT_JUMPLINE_END";
    /// The actor, raised by itself.
    static constexpr Key EVENT_DIE_PERSON = "EVENT_DIE_PERSON";
    /// {prop: the struck prop, hitP: the actor that struck it}.
    static constexpr Key EVENT_HIT_PROP = "EVENT_HIT_PROP";
    static constexpr Key EVENT_STORY_LOCK_CAMERA_MODIFY = "EVENT_STORY_LOCK_CAMERA_MODIFY";

    /// Under this name every facet adds to the table of members.
    static constexpr std::string_view kQualifiedName = "game.ZWorld";

    /// The live world; set at the end of construction and cleared by its teardown.
    static inline Ref<ZWorld> instance;
    /// How many centimetres a body area as tall as its clip's design screen counts for.
    static constexpr double DEFAULT_HEIGHT_CM = 600;
    /// Unless 0, the lane that every lane assignment takes.
    static inline int forceLine = 0;
    /// The game rules' hook that starts a weather effect; the world only holds it.
    static inline Function playWeather;

    ~ZWorld() override;

    // ---- Scene and layer stack (world/ZWorld.cpp) ----

    /// `libObj` is a library record or the name of a loaded library, `mcName` the scene clip ("root" when
    /// empty). Both must exist. The third argument has no effect.
    void construct(const Value& libObj, std::string_view mcName = {}, bool isShowDark = true);
    /// Builds the scene layers of a clip, replacing those of the groups.
    void setMovieObject(const Value& libObj, std::string_view mcName = {});

    /// Each makes its layer at the first call.
    Ref<FloorSprite> getTopSp();
    Ref<FloorSprite> getTopSp2();
    Ref<FloorSprite> getAllTopSp();
    Ref<FloorSprite> getLightSp();
    /// A plain container inside the main group, at its index 1.
    Ref<Sprite> getMiddleBackgroundSp();

    /// The scene library, the clip's name in it and its record.
    Value libObj;
    std::string mcName;
    Value mcObj;

    /// The content, which the camera moves. Bottom to top it holds the groups and layers below; those
    /// without a word of making exist from construction on.
    Ref<ZWorldContent> zwc;
    /// The back group (layers with "后景"), and below it the back actor layer, which nothing fills.
    Ref<ZBackground> bBgSp;
    Ref<FloorSprite> mosterSp3;
    /// A white 1 by 1 quad sized to the scene: the surface that takes touches.
    Ref<Quad> touchQuad;
    /// The main group: every layer that no other group claims.
    Ref<ZBackground> bgSp;
    /// The actors' shadow images.
    Ref<FloorSprite> shadowSp;
    /// Effects laid on the floor, prop shadows, the colour overlay.
    Ref<FloorSprite> floorSp;
    /// The back lane's actors, and above them effects (`getTopSp2`).
    Ref<FloorSprite> mosterSp2;
    /// The middle group ("中景"), between the lanes.
    Ref<ZBackground> mBgSp;
    /// The front lane's actors, and above them effects, icons and marks (`getTopSp`).
    Ref<FloorSprite> mosterSp;
    /// The front group ("前景"), then the light layer (`getLightSp`), then the light-front group
    /// ("光前景"), then talk bubbles and debris (`getAllTopSp`).
    Ref<ZBackground> fBgSp;
    Ref<ZBackground> lfBgSp;

    /// The hit numbers, over the content.
    Ref<HitTextEffect> he;
    /// The display pop effect; made at first use.
    Ref<HitTextEffect2> he2;
    Ref<GameHitCheck> hitCheck;
    /// The place that the fight logic holds while it holds the screen.
    Value lockPosition;

private:
    struct Layers;
    WorldFacetOf<Layers> layers_{*this};

public:
    // ---- Metrics (world/Metrics.cpp) ----

    /// The viewport. NaN until set; the metrics are worked out once both are known.
    double width() const override { return w_; }
    void setWidth(double width) override;
    double height() const override { return h_; }
    void setHeight(double height) override;

    /// The view's height over the clip's `screenH`.
    double bgScale() const { return bgScale_; }
    /// How far the stage reaches above the top of the design view.
    double stageUp() const { return stageUp_; }
    double stageDown() const { return stageHeight - stageUp_; }
    double backgroundHeight() const { return backgroundHeight_; }
    double backgroundWidth() const { return backgroundWidth_; }
    /// The horizontal extent of the camera.
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    /// The floor band. Setting its top or height changes neither its bottom nor the lane lines.
    double floor() const { return floor_; }
    void setFloor(double floor) { floor_ = floor; }
    double floorHeight() const { return floorHeight_; }
    void setFloorHeight(double floorHeight) { floorHeight_ = floorHeight; }
    double floorBottom() const { return floorBottom_; }

    /// The stage: x `screenX`, from `stageUp` above the view's top, `contentWidth` by `stageHeight`; fixed at
    /// the first call.
    Rect getStageRect();
    /// A designer distance in pixels: times `powerScale`; NaN gives 0.
    double formatPower(double num) const;
    /// The origin of a display, measured in the floor layer.
    Point getWorldPosition(const Ref<DisplayObject>& d);

    /// The lanes' ground lines: the front lane at the floor band's bottom, the back lane at its top, and the
    /// one lane of a one-lane world at the top.
    double line1 = 0;
    double line2 = 0;
    double line = 0;
    double stageHeight = 0;
    /// The walkable width, in clip units.
    double floorWidth = 0;
    /// The layer groups' horizontal offset: 0 after every metrics pass.
    double positionBgX = 0;
    double gravity = 0;
    double force = 0;
    double powerScale = 1;
    /// The scatter of effect texts and sparks.
    double randMathNum = 0;
    /// How high above its ground an actor still leaves a fire trail (negative is up).
    double MIN_JUMP_FIRE = 0;
    /// The least zoom at which the stage still fills the view.
    double minCameraScale = 0;
    /// The bounds that actors keep to; NaN until the first metrics pass.
    double leftBorder = kNaN;
    double rightBorder = kNaN;
    bool isCheckLeftBorder = true;
    bool isCheckRightBorder = true;

private:
    void checkBgScale();

    double w_ = kNaN;
    double h_ = kNaN;
    double bgScale_ = kNaN;
    double stageUp_ = 0;
    double backgroundHeight_ = 0;
    double backgroundWidth_ = 0;
    double contentWidth_ = 0;
    double contentHeight_ = 0;
    double floor_ = 0;
    double floorHeight_ = 0;
    double floorBottom_ = 0;
    std::optional<Rect> stageRect_;

public:
    // ---- Actors and depth order (world/Registry.cpp) ----

    /// On a lane, with a depth rank, registered; a depth pass in 100 ms with `isFlushDepth`.
    void addGameSprite(const Ref<ZGameSprite>& gsp, int addLine = 1, bool isFlushDepth = true);
    void addPerson(const Ref<BasicPerson>& bp, int addLine = 1, bool isFlushDepth = true);
    /// Listed again when added again.
    void addMoster(const Ref<ZMoster>& zm, int addLine = 1, bool isFlushDepth = true);
    /// Out of the registers; the layers are the actor's business.
    void removeGameSprite(const Ref<ZGameSprite>& gsp);
    void addProp(const Ref<ZGameSprite>& prop);
    void removeProp(const Ref<ZGameSprite>& prop);
    /// Sorts the actors into their lanes' layers now, or asks for that in `flushTime` ms; one pass at most is
    /// pending, and the first request's delay wins.
    void flushDepth(double flushTime = 0);
    /// The layers of the main group re-apply their x, then every fighter its limits and areas.
    void checkWorldBorder();
    /// The main group's layers work out the area records bound to `zm` again, or all when it is null.
    void updateFloor(const Ref<ZClip>& zm = nullptr);
    /// The first actor of that name, else a child of that name of a lane.
    Ref<DisplayObject> getChildByGameSpriteName(std::string_view name) const;
    /// All actors and props of that name, oldest first; null for none.
    Value getChildByGameSpriteNameArr(std::string_view name) const;
    /// The actor, else the prop, that `zg` launched.
    Ref<ZGameSprite> getChildByGameSpritePropUser(const Ref<ZGameSprite>& zg) const;
    /// Any display of that name under the world.
    Ref<DisplayObject> getAllChildByName(std::string_view name) const;
    /// The fighters of that side, the dead among them.
    int getGroupNum(std::string_view group) const;
    /// The actors' area-check interval follows the number of fighters.
    void setAutoCheckAreaTime();

    /// Every actor, once; reordered by the sorted depth passes.
    std::vector<Ref<ZGameSprite>> worldSprites;
    /// The fighters among them, in the order of their arrival.
    std::vector<Ref<BasicPerson>> persons;
    /// The monsters of the free-moving kind, as often as they were added.
    std::vector<Ref<ZMoster>> mosters;
    /// Projectiles and item sprites; not depth-sorted.
    std::vector<Ref<ZGameSprite>> propV;
    /// Two lanes; false for a one-lane world such as a town.
    bool isJumpLine = true;
    /// False lays actors out in list order.
    bool flushDepthEnable = true;
    /// The area-check interval with fewer than 6 fighters, and with more.
    double minAreaMinTime = 10;
    double maxAreaMinTime = 20;
    bool isStopAutoCheckAreaTime = false;

private:
    /// Every scene layer of the main group, the topmost first.
    void forEachLayer(const std::function<void(ZWorldBackground&)>& work) const;

    struct Registry;
    WorldFacetOf<Registry> registry_{*this};

public:
    // ---- Lifecycle (world/Lifecycle.cpp) ----

    /// Freeze and resume every registered actor and prop.
    void stop();
    void play();
    /// Each step of the teardown is guarded on its own.
    void dispose() override;
    /// What is disposed first in the teardown; each once.
    void addWorldDispose(const Ref<Object>& o);
    void removeWorldDispose(const Ref<Object>& o);

    bool isDispose = false;
    bool isStop = false;

private:
    struct Lifecycle;
    WorldFacetOf<Lifecycle> lifecycle_{*this};

public:
    // ---- Services (world/Services.cpp) ----

    /// An actor asks for a music, or drops its request. A new request never cuts a music that another one
    /// still holds.
    void addBGMusic(std::string_view music, const Ref<ZGameSprite>& zg);
    void removeBGMusic(std::string_view music, const Ref<ZGameSprite>& zg);
    /// Experience for the summoned partners; the soul records that gained, or null.
    Value addZhaohuanEXP(double exp);
    /// The last display registered under a name wins.
    void addDisplayName(const Ref<DisplayObject>& d);
    Ref<DisplayObject> getDisplayByName(std::string_view name) const;
    /// Plays the library's clip "StageTip" once in the middle of the view.
    void showStageTip();
    void showEffectText(std::string_view text, double x, double y, uint32_t color = 0xFFFFFF,
                        double scale = 1, bool isRandP = true);
    void showEffectTextByDisplay(const Ref<DisplayObject>& d, int dir = 1, int moveType = 0);
    /// An echo at `p` with the whole game frozen for `time` ms of wall clock.
    void soundWave(Point p, double time, double scale = 1.2, double option = 0.03);
    /// Shows or takes away the stage's colour overlay.
    void fanxiang(bool b, uint32_t color = 0xFF0000, double al = 0.5, double autoBackTime = 1000);
    void addFilter(const Ref<Filter>& ff);
    void removeFilter(const Ref<Filter>& ff);
    /// The copy of a motion record made for a scale, or null; nothing is kept once the world is disposed.
    Value getPOScale(const Value& source, double scale) const;
    void setPOScale(const Value& source, double scale, const Value& scaled);

    /// No effect texts.
    bool isNotShowHitTip = false;
    bool noShowSoundWave = false;
    /// No distortion waves.
    bool noShowMapEffect = false;
    /// The margin of effect texts at the view's edges; set at the first text.
    double paddingX = kNaN;

private:
    /// Hands a text to the hit numbers.
    void showHitText(std::string_view text, double x, double y, uint32_t color, double scale);
    /// Teardown steps of this facet.
    void dropMotionCache();
    void disposeOverlay();

    struct Services;
    WorldFacetOf<Services> services_{*this};

public:
    // ---- Camera front end (world/camera/Camera.cpp) ----

    /// The camera's centre to a world point.
    void moveTo(double x, double y = kNaN, double moveSpeed = 0.2, double moveTime = kNaN);
    /// The usual entry: stops a camera tween, then moves, or zooms when a scale is given.
    void cameraMoveToP(double x, double y = kNaN, double scale = kNaN, double moveSpeed = 1,
                       double moveTime = kNaN);
    /// To the display's place; the second argument has no effect.
    void cameraMoveTo(const Ref<DisplayObject>& d, double time = 0.2);
    /// Over `time` ms with a named transition; a NaN time goes there at once and calls nothing.
    void cameraMoveToTween(double tx, double ty, double ts, double time, std::string_view tra = "easeOut",
                           const Function& finRet = nullptr);
    void cameraDeviation(double x = kNaN, double y = kNaN);

    /// Zooms about a world point and centres it. A negative `moveSpeed` zooms without moving.
    void cameraScale(double _cs, double tx = kNaN, double ty = kNaN, double time = 0.05,
                     double moveSpeed = 0.2, double moveTime = kNaN);
    /// A momentary zoom on the follow camera's point; back to the base scale after `delayBack` ms when given.
    void cameraScale2(double scale, double time = 0.05, double moveTime = 0.2, double delayBack = kNaN,
                      bool isAutoCameraY = true);
    /// Zooms so that a world height fills the view.
    void cameraScaleFromHeight(double _h, double tx, double ty, double time = 0.05, double moveTime = 0.2);
    /// Raised to the scene's least zoom.
    double checkScale(double _cs) const;
    /// True keeps every zoom at the present one.
    void cameraScaleLock(bool b);
    double cameraScaleNum() const { return cameraScaleNum_; }
    void setCameraScaleNum(double num) { cameraScaleNum_ = num; }

    /// The scene's default scale, and the base scale to which momentary zooms return.
    void setSrcCameraScale(double num, double time = 1);
    double defaultCameraScale() const { return srcCamera; }
    /// The second argument has no effect.
    void setSrcCamerScale(double num, bool isSetMutileCamera = true);
    double getSrcCamerScale() const { return srcCameraScale; }
    void backCamerScale(double time = 0.01, double x = kNaN, double y = kNaN, double delayTime = 0);

    /// The view, in world coordinates.
    double getCameraX() const;
    double getCameraY() const;
    double getCameraWidth() const;
    double getCameraHeight() const;
    double getCameraLeft() const;
    double getCameraRight() const;
    double getCameraTop() const;
    double getCameraBottom() const;
    double getCameraScale() const;
    /// The viewport's width at the content's present zoom.
    double cameraWidth() const;
    /// Whether it overlaps the view horizontally.
    bool isCameraIn(const Ref<DisplayObject>& d) const;

    /// Follows a display; the follow camera is made at first use.
    void addFollowCameraDisplay(const Ref<DisplayObject>& d, double followSpeed = 0.2, double tween = 2,
                                bool isSetDefault = false);
    void removeFollowCameraDisplay(const Ref<DisplayObject>& d);
    /// Drops the follow camera; gives its records [{zg, isMainFollow}], or null when there was none.
    Value removeAllFollowCameraDisplay();
    void setAllFollowCameraDisplay(const Value& arr);
    /// The follow camera frames its targets again.
    void flushCamera();
    bool getIsMainFollow(const Ref<DisplayObject>& d) const;

    Ref<CameraLogic> cl;
    /// The follow camera, while something is followed.
    Ref<MutilePersonCamera> followDisplay;
    /// The centre last asked for, without the lift.
    double cameraX = 0;
    double cameraY = 0;
    /// Added to every centre asked for; set by `cameraScale2`.
    double addCameraY = 0;
    /// The scene's default scale (`dcs`), and the base scale.
    double srcCamera = 1;
    double srcCameraScale = 1;
    /// A locked scale replaces every scale asked for.
    double lockScaleNum = kNaN;
    /// The closest and the widest zoom of the follow camera's group framing.
    double minMutileCameraScale = kNaN;
    double maxMutileCameraScale = kNaN;
    /// The pending delayed return to the base scale, and the one that `cameraScale2` scheduled.
    double delayBackCamera = kNaN;
    double autoDelayBackCamera = kNaN;
    /// The story tweens the zoom; actors leave the camera alone.
    bool isStoryCameraScale = false;

private:
    /// The camera logic's reports of moves and zoom steps.
    void cameraMoveHandle(const Event& event);
    void cameraScaleHandle(const Event& event);
    /// Teardown step: the camera tween leaves the clock.
    void stopCameraTween();

    struct Camera;
    WorldFacetOf<Camera> camera_{*this};
    double cameraScaleNum_ = 1;

public:
    // ---- Camera boxes and labels (world/camera/CameraBoxes.cpp) ----

    /// The box {x, w, h} of a label in the scene's `cameraObj`, or null.
    Value getCameraObj(std::string_view cameraLabel) const;
    void gotoCameraObj(const Value& obj, const Function& finFun, const Value& cs = nullptr, double time = 1,
                       bool isGotoBorder = true, double toX = kNaN, double toY = kNaN);
    /// Locks camera and borders on a box; null goes back to the whole scene.
    void gotoCamera(const Value& cameraLabel, const Function& finFun, const Value& cs = nullptr,
                    double time = 1, bool isGotoBorder = true, double toX = kNaN, double toY = kNaN);
    /// Fits the camera to the whole scene at the base scale.
    void cameraBack(const Function& finFun = nullptr, const Value& cs = nullptr, double time = 1,
                    bool isGotoBorder = true, double toX = kNaN, double toY = kNaN);
    void cameraUnlock(const Function& finFun = nullptr, const Value& cs = nullptr, double time = 1,
                      bool isGotoBorder = true, double toX = kNaN, double toY = kNaN);
    void isLockCurrCamera(bool b);
    /// Moves only the borders, to a box.
    void gotoCameraBorder(std::string_view cameraLabel);
    void gotoBorderObj(const Value& co);

    /// The locked label; null while the whole scene shows.
    const Value& currCameraLabel() const { return currCameraLabel_; }
    void setCurrCameraLabel(const Value& label);
    /// A scripted lock holds; the stage flow leaves the camera locked meanwhile.
    bool storyLockCamera() const { return storyLockCamera_; }
    void setStoryLockCamera(bool isLocked);

    /// Fits the camera to boxes; made at first use.
    Ref<GotoCameraLogic> gcl;

private:
    Value currCameraLabel_ = nullptr;
    bool storyLockCamera_ = false;

public:
    // ---- Shake (world/camera/Shake.cpp) ----

    /// Jolts ground and backdrop `num` more times; `sp` is the amplitude in scene units (0: the default),
    /// `s` a punch zoom.
    void shake(double num, double timeScale = 1, double sp = 0, double s = kNaN, int shakeType = 0);
    int currShakeNum() const;
    /// In designer units.
    double currShakePowerNum() const;
    /// A punch zoom of the groups and of the floor and shadow layers.
    void shakeScale(double scale, double time = 200);
    /// Stone pillars fall in a cave scene.
    void fallHit(const Ref<ZGameSprite>& zg = nullptr, int num = 4);

    bool noShake = false;

private:
    Ref<ShakeLogic> shakeLogic_;

public:
    // ---- Automatic zoom and camera sections (world/camera/AutoCamera.cpp) ----

    /// Boxes whose label holds "自动缩放" zoom the camera while the follow point stands in them.
    void addAutoCameraScale(std::string_view camerLabel);
    void removeAutoCameraScale(std::string_view camerLabel);
    void addAllAutoCameraScale();
    void removeAllAutoCameraScale();
    bool stopAutoCameraScale() const { return stopAutoCameraScale_; }
    void setStopAutoCameraScale(bool isStopped);
    /// The follow camera's move listener.
    void moveCameraHandle(const Value& e = nullptr, double time = 0.01);

    /// `autoCameraRet(section record, cs)` once the camera reaches a box, and at every move while it stays
    /// so.
    void addAutoCameraListener(std::string_view cameraLabel, const Function& autoCameraRet,
                               const Value& cs = nullptr);
    /// Without a function, the label's whole record; with one, only that listener.
    void removeAutoCameraListener(std::string_view cameraLabel, const Function& autoCameraRet = nullptr);

    /// Actors thrown high, which the camera zooms out to keep in view.
    void addCheckCamera(const Ref<ZGameSprite>& d);
    void removeCheckCamera(const Ref<ZGameSprite>& d);
    void checkCameraScale();
    /// Makes the base scale that at which a world height fills the view, when that zooms out.
    void setMinCamerHeight(double _h, double time = 0.05, double moveTime = 0.2);

    /// Box zooms change at once.
    bool noAutoCameraScaleMove = false;

private:
    /// The sections' part of every processed camera move.
    void checkCameraSections();

    struct AutoCamera;
    WorldFacetOf<AutoCamera> autoCamera_{*this};
    bool stopAutoCameraScale_ = false;

public:
    // ---- Scene areas (world/scene/Areas.cpp) ----

    /// A layer's area table: id -> list of border records; each table once.
    void addBorderAreaObject(const Value& table);
    Value getAreaBorderArrById(const Value& id) const;
    Value getAreaBorderObjectById(const Value& id) const;
    void removeArea(const Value& o);
    /// The fighters check the table, or all of them, again.
    void updateBorderObject(const Value& table = nullptr);
    /// Type 0 switches the main group's areas of that id off, any other on; whether a layer had it.
    bool setAreaState(const Value& id, int type);
    /// The area-point table: name -> {zm, o}.
    void addBgAreaPoint(const Ref<ZClip>& zm, const Value& o, std::string_view name);
    Value getBgAreaByName(std::string_view name) const;
    Value getBgAreaPoint(std::string_view name) const;
    /// The frozen layer clips.
    void addBackageFlatten(const Ref<ZClip>& zm);
    Ref<ZClip> getBackageFlatten(std::string_view name) const;

    /// Groups of areas, each a record of id -> list of border records.
    std::vector<Value> areaBorders;

private:
    struct Areas;
    WorldFacetOf<Areas> areas_{*this};

public:
    // ---- Touch and icons (world/scene/Touch.cpp) ----

    /// True when the world took the touch.
    bool touchHandle(const Ref<TouchEvent>& e);
    /// Routes one point: `p` in the front lane's layer, `gp` on the stage. `checkType` 1 skips the touch
    /// registrations.
    bool setTouchPoint(Point p, Point gp, int checkType = 0, bool isTouch = false);
    /// `retFun` runs with `argas` when `d` is touched; the registration ends when `d` leaves the stage.
    void addTouchDisplay(const Ref<DisplayObject>& d, const Function& retFun, const Value& argas = nullptr);
    void removeTouchDisplay(const Ref<DisplayObject>& d);
    /// Its most recent registration record {d, retFun, argas}, or null.
    Value getTouchDisplay(const Ref<DisplayObject>& d) const;
    /// As if `d` were touched; whether it is registered.
    bool touchDisplayFun(const Ref<DisplayObject>& d);
    /// The main follower checks its icon and portal areas after a touch.
    void touchDisplayCheck();
    /// Entering and leaving one icon or portal area at the main follower's x.
    void checkIco(const Value& o2, double x);

    /// The world looks at touches at all.
    bool checkTouch = true;
    /// Touches may enter areas.
    bool isTouchIn = true;
    /// Areas may be entered at all.
    bool isTouchEventIn = false;

private:
    /// A removed area can no longer be entered.
    void dropTouchEntry(const Value& o);

    struct Touch;
    WorldFacetOf<Touch> touch_{*this};

public:
    // ---- Ambient and floor sounds (world/scene/Sounds.cpp) ----

    /// The clips' hook for the ambient points of the frames that they show.
    void addAroundSound(const Value& points, const Ref<ZClip>& clip);
    /// Asks for the ambient sound to be brought up to date.
    void modityAroundSound(double delayTime = 1, bool isPlayModifyObject = false);
    /// False for a point that it does not know.
    bool modifyAroundSoundObj(const Value& o);
    void stopAroundSound(const Value& soundID);
    void addFloorSoundArea(const Value& o);
    /// A step of some kind by a clip.
    void playFloorSound(const Value& type, const Ref<ZClip>& zmc);
    void playFloorSoundFun(std::string_view floorSound, const Value& type, const Ref<ZGameSprite>& zg);

private:
    /// Teardown steps: the ambient player goes, and then every ambient channel.
    void disposeAroundSoundPlayer();
    void stopAroundSounds();

    struct Sounds;
    WorldFacetOf<Sounds> sounds_{*this};

public:
    // ---- Lights (world/scene/Lights.cpp) ----

    /// 0 to 2 the plain darkness, 3 to 5 the tint mask, 6 and 7 the render mask; ignored at image level 0.
    int lightType() const { return lightType_; }
    void setLightType(int type);
    void lightAlphaTo(double num, double time = 1000);
    void currFlushLight();
    /// Registers `d`, which stands in the space of `p`, as a light, or updates it. Gives its record.
    Value addLight(const Ref<DisplayObject>& d, const Ref<Sprite>& p,
                   const Ref<DisplayObject>& srcD = nullptr, bool isCheckP = true);
    void removeLight(const Ref<DisplayObject>& d);
    void removeLightByName(std::string_view name);
    Ref<DisplayObject> getLightByName(std::string_view lightName) const;
    /// Where a display shows above the darkness; null for the plain mask.
    Ref<Sprite> getLightDisplayObjectContainer() const;

    /// The scene light, from the first light type on.
    Ref<StageLight> slight;
    /// The light records, in order of registration.
    std::vector<Value> lightV;

private:
    /// The clip engine's handler of named displays: erase lights become lights.
    void displayNameHandle(const Ref<DisplayObject>& d, double delay = 0);
    /// Teardown step: the light displays and the scene light go.
    void disposeLights();

    struct Lights;
    WorldFacetOf<Lights> lights_{*this};
    int lightType_ = 0;

public:
    // ---- Light shadows (world/scene/LightShadows.cpp) ----

    /// Watches a clip and its nested clips for light shadows.
    void checkLightShadow(const Ref<ZClip>& zm);
    void flushShadowPosition(const Value& e = nullptr, double fluahTime = 10);
    Value getLightShadowById(const Value& id) const;
    /// Disposes the pictures of one of them.
    void removeLightShadow(const Value& o);
    /// A null texture keeps the present one.
    void setShadowTexture(const Ref<Texture>& t, const Ref<Texture>& t2);
    void flushShadows(double time = 0);

    /// The light-shadow records {o, zm, x, y, lr, sd}; null until the first.
    Value lightShadowV;
    /// The ellipse shadow, and the one under light shadows.
    Ref<Texture> shadowT;
    Ref<Texture> shadowT2;

private:
    struct LightShadows;
    WorldFacetOf<LightShadows> lightShadows_{*this};
};

}  // namespace quorin
