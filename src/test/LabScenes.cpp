// The test scenes that try out one piece of the engine: sorting, a screen, a video, a map clip played
// backwards, a shock wave, lights and blend modes, particles and the displacement filter.

#include <cmath>
#include <numbers>

#include "game/debug/BlendModeDebug.h"
#include "game/effect/ZDisplacementMapEffect.h"
#include "game/ui/ZUI.h"
#include "game/world/FloorSprite.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "movie/particle/ZParticle.h"
#include "movie/video/ZVideoDisplay.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/gpu/BlendMode.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/DisplacementMapFilter.h"
#include "platform/input/Touch.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Noise.h"
#include "platform/picture/Picture.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "test/SceneKit.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using namespace SceneKit;

/// Sorts a few records, negatives first and otherwise the larger first, and logs them.
class TestSort : public Object {
public:
    // Builds seven one-field records, sorts them in place and logs the result as JSON, so the
    // order can be read straight from the log.
    void construct() {
        const Value list = Value::list();
        for (const int num : {1, -10, 100, 530, -30, -300, 320}) list.push(Value::record({{"num", num}}));
        // A pair of mixed sign is settled by sign, a pair of one sign by size, so the list becomes
        // -10, -30, -300, 530, 320, 100, 1. Zero would sort with the positives. Equal numbers give
        // false both ways round, as a strict ordering needs.
        list.peek<List>()->sort([](const Value& a, const Value& b) {
            const double x = a["num"].toNumber();
            const double y = b["num"].toNumber();
            if ((x < 0) != (y < 0)) return x < 0;
            return x > y;
        });
        Log::debug(json::stringify(list));
    }
};

/// The screen "UIBug".
class TestDebugUI : public Object {
public:
    void construct() {
        // The library has to be queued before loadAll, which starts whatever is waiting in the
        // queue.
        queue("UIBug.zmc", "ui");
        loadAll([] {
            // The library is looked up inside the callback because it is there only once the queue
            // has finished.
            const auto screen = make<ZUI>(library("UIBug.zmc"), "UIBug");
            Util::root()->addChild(screen);
            shownUntilNextScene(screen);
        });
    }
};

/// A video played with additive blending over a black stage.
class TestMP4Player : public Object {
public:
    void construct() {
        // Additive blending adds the video's colours to what lies behind them. Black adds nothing,
        // so over the black stage the picture keeps its own colours.
        blackenStage();
        const auto video = make<ZVideoDisplay>();
        video->setBlendMode(BlendMode::ADD);
        Util::root()->addChild(video);
        // The video hangs on the root and not in a world, so replacing the world would not take it
        // away. It needs its own teardown.
        shownUntilNextScene(video);
        video->playFromPath(Util::applicationDirectoryPath + "/res/lsb.mp4");
    }
};

/// One clip of the world-map screen, played backwards from its label "yincang1".
class TestMap : public Sprite {
public:
    /// The record of the world map's library that the scene shows.
    static constexpr std::string_view kShownRecord = "元件60";

    // The empty sprite goes on the root at once and is registered for removal before the load
    // starts. The clip joins it when the library arrives.
    void construct() {
        Util::root()->addChild(this);
        shownUntilNextScene(this);
        // The callback belongs to this one library and receives it as an argument, so no lookup by
        // name is needed. The captured Ref keeps the scene alive until the load calls back.
        queue("UIdaditu.zmc", "ui", Function([self = Ref(this)](const Value& library) {
                  const auto clip = make<ZClip>(library, std::string(kShownRecord));
                  self->addChild(clip);
                  clip->gotoPlayLabel("yincang1", false, true);
              }));
        // Queueing alone loads nothing. This starts the queue without SceneKit::loadAll, since the
        // callback above already does the work.
        ZAssetManager::getInstance()->loadStart();
    }
};

/// A double tap on the catacomb sends a shock wave out from where it fell.
class TestMapEffect : public Object {
public:
    // The gap between two touches must be below this: 199 ms makes a double tap, while 200 ms
    // counts as a new first touch.
    static constexpr double kDoubleTapMs = 200;
    // Side of the red square that marks the spot of the double tap.
    static constexpr double kMarker = 10;

    void construct() {
        queue("demo地下墓穴.zmc", "stage");
        loadAll([self = Ref(this)] { self->build(); });
    }

    // Runs after the load. It makes the world, lets the camera be dragged, and listens for touches
    // on the stage until the next scene starts.
    void build() {
        world_ = makeWorld("demo地下墓穴.zmc");
        dragCamera(world_);
        // The bound listener is kept in a variable so that the teardown removes the very one that
        // was added.
        const Function listener = bind(&TestMapEffect::touchHandle);
        Util::stage()->addEventListener(TouchEvent::TOUCH, listener);
        atNextScene([listener] {
            // The stage is fetched again at teardown and may be gone by then, hence the test.
            if (const auto stage = Util::stage()) stage->removeEventListener(TouchEvent::TOUCH, listener);
        });
    }

    // A touch that acts does not count as the last one, so a third quick tap acts again.
    void touchHandle(const Event& event) {
        // The cast holds because this handler is registered for TouchEvent::TOUCH alone.
        const auto touch = static_cast<const TouchEvent&>(event).touch();
        // Only the start of a touch counts, so moves and releases are not taken for taps. The
        // world is tested as well, because a touch can arrive after the world was disposed.
        if (touch->phase != TouchPhase::began || !world_ || world_->isDisposed()) return;
        const double now = Clock::now();
        // A slow touch is only remembered. With touches at 1000, 1150 and 1300 ms the second acts
        // (150 ms), and the third is measured against 1000, not 1150, so at 300 ms it becomes a
        // new first touch.
        if (now - lastTouch_ >= kDoubleTapMs) {
            lastTouch_ = now;
            return;
        }
        const auto layer = world_->mosterSp;
        // The point is taken in the layer's own coordinates, so the marker, a child of that layer,
        // lands under the finger wherever the camera has moved the layer.
        const Point at = touch->getLocation(layer);
        const auto marker = make<Quad>(kMarker, kMarker, 0xFF0000);
        // Shifts the square by half its side to centre it on the tap: a tap at (300, 200) puts its
        // corner at (295, 195).
        marker->setPosition(at.x - kMarker / 2, at.y - kMarker / 2);
        layer->addChild(marker);
        ZDisplacementMapEffect::getInstance()->show(at);
    }

private:
    Ref<ZWorld> world_;
    // So far in the past that the first touch can never pass for the second half of a double tap.
    double lastTouch_ = -1e300;
};

/// A cave of light type 5 with a white square that steps through the blend modes.
class TestLight : public Object {
public:
    static constexpr double kSquare = 500;
    static constexpr int kLightType = 5;

    // The light type is set on the new world before the first flush, and flush must come after
    // world_ is assigned, as it does nothing without a world.
    void construct() {
        queue("yijidongxue.zmc", "stage");
        loadAll([self = Ref(this)] {
            self->world_ = makeWorld("yijidongxue.zmc");
            self->world_->setLightType(kLightType);
            dragCamera(self->world_);
            self->flush();
        });
    }

    // Applies `al` and `color` to the square. It is also registered under its name below, so it
    // can be called again after those fields change, and a call before the load has finished is
    // ignored.
    void flush() {
        if (!world_) return;
        // The square is made on the first call only. Later calls restyle the same one, so squares
        // do not pile up and the teardown and the blend-mode debugger are hooked up once.
        if (!square_) {
            square_ = make<Quad>(kSquare, kSquare, 0xFFFFFF);
            // The square is a child of the stage, not of the world, and therefore needs its own
            // teardown.
            Util::stage()->addChild(square_);
            shownUntilNextScene(square_);
            BlendModeDebug::debug(square_);
        }
        square_->setAlpha(al);
        square_->setColor(toUint(color));
    }

    // The settings that flush reads. Writing them changes nothing on screen until flush is called.
    double al = 1;
    double color = 0xFFFFFF;
    // The values are decimal colours: 16777215 is 0xFFFFFF and 16711680 is 0xFF0000.
    const Value color_arr = json::parse(
        R"([{"label": "白", "value": 16777215}, {"label": "黑", "value": 0}, {"label": "红", "value": 16711680}])");
    const Value addNum = Value::record({{"al", 0.05}});

private:
    Ref<ZWorld> world_;
    Ref<Quad> square_;
};

/// The particle editor: a burst of the engine's sprite particles in the middle of a black stage, tuned by
/// settings that an outside editor writes before it calls `flush`.
class TestZParticle : public Object {
public:
    // Prepares the emitter but starts no burst; that waits for the first flush.
    void construct() {
        particles_ = make<ZParticle>();
        // The plugin is optional. Without it, or when it returns nothing, pictures_ stays absent
        // and flush hands the particles a null library.
        if (const Function exported = Util::plugin("getExportObject")) {
            const Value library = exported();
            if (library.isPresent()) {
                ZAssetManager::getInstance()->parseLib(
                    library, Function([self = Ref(this)](const Value& parsed) { self->pictures_ = parsed; }));
            }
        }
        blackenStage();
        Util::root()->addChild(particles_);
        shownUntilNextScene(particles_);
        // Rounding down keeps the centre on whole units: a stage 1135 wide gives 567.
        particles_->setPosition(std::floor(Util::stageW / 2), std::floor(Util::stageH / 2));
    }

    // Flattens the settings into one plain record and starts the particles with it. The record is
    // new on each call, so the settings themselves stay as the editor wrote them.
    void flush() {
        const Value record = Value::record();
        const Value names = Value::list();
        // The picture names come as one text parted by semicolons: "a:b;c:d" gives the two names
        // "a:b" and "c:d".
        for (const std::string& name : text::split(textures["val"].str(), ";")) names.push(name);
        record.set("tarr", names);
        record.set("libObj", pictures_.isPresent() ? pictures_ : Value(nullptr));
        for (const auto& [name, member] : kFields) {
            // The picture names have already gone in as "tarr", and the two "_arr" lists only
            // offer choices, so 21 of the 24 fields are copied.
            if (text::contains(name.view(), "_arr") || name == "textures") continue;
            const Value setting = this->*member;
            // A setting may be a whole descriptor or a bare value. The descriptor of `num` yields
            // its "val", 100, while a plain 100 written in its place is taken as it is.
            record.set(name, setting.isRecord() ? setting["val"] : setting);
        }
        // Angles are edited in degrees and passed on in radians, so 360 becomes about 6.283. The
        // conversion touches only the new record; done on the settings, it would shrink the angles
        // again at every flush.
        for (const Key angle : {Key("rmax"), Key("rmin")}) {
            record.set(angle, record[angle].toNumber() * std::numbers::pi / 180);
        }
        // The emitter's current position goes in with the settings, so the record must be complete
        // before start is called.
        record.set("x", particles_->x());
        record.set("y", particles_->y());
        particles_->start(record);
    }

    // Builds one descriptor: a label, a value and, where given, a range and a step as text. A null
    // argument leaves its key out altogether, so `xmax` has just "l" and "val", while `fmax` also
    // has "rang" "0_1" and "addNum" "0.01".
    static Value setting(std::string_view label, const Value& val, const char* rang = nullptr,
                         const char* addNum = nullptr) {
        const Value descriptor = Value::record({{"l", label}, {"val", val}});
        if (rang) descriptor.set("rang", rang);
        if (addNum) descriptor.set("addNum", addNum);
        return descriptor;
    }

    // The const fixes the member, not the record behind it: "val" can still be set through it,
    // which is how tuning reaches flush.
    const Value textures =
        Value::record({{"l", "粒子图片名:"},
                       {"val", ""},
                       {"alt", "eg:libName:mcName;libName:mcName... or mcName;mcName..."}});
    const Value num = setting("粒子个数:", 100, "0_100000");
    const Value xmax = setting("x最大力度:", 100);
    const Value ymax = setting("y最大力度:", -50);
    const Value xmin = setting("x最小力度:", 0);
    const Value ymin = setting("y最小力度:", 0);
    const Value gmax = setting("最大重力:", 3);
    const Value gmin = setting("最小重力:", 1);
    const Value fmax = setting("最大摩擦力:", 0.99, "0_1", "0.01");
    const Value fmin = setting("最小摩擦力:", 0.5, "0_1", "0.01");
    const Value xrand = setting("横向随机:", true);
    const Value yrand = setting("纵向随机:", false);
    const Value smax = setting("初始最大缩放:", 1, "0_1000", "0.1");
    const Value smin = setting("初始最小缩放:", 0.3, "0_1000", "0.1");
    const Value xnmax = setting("初始最大x:", 100);
    const Value xnmin = setting("初始最小x:", 0);
    const Value ynmax = setting("初始最大y:", 100);
    const Value ynmin = setting("初始最小y:", 0);
    // In degrees, like `rmin` below; flush converts both.
    const Value rmax = setting("初始最大角度:", 360, "-360_360");
    const Value rmin = setting("初始最小角度:", 0, "-360_360");
    const Value lmax = setting("最大生命周期(毫秒):", 1000, "0_1000000000000");
    const Value lmin = setting("最小生命周期(毫秒):", 500, "0_1000000000000");
    // The two choices for `xrand`, no and yes, with the boolean that each stands for.
    const Value xrand_arr = json::parse(R"([{"l": "否", "val": false}, {"l": "是", "val": true}])");
    const Value yrand_arr = json::parse(R"([{"l": "否", "val": false}, {"l": "是", "val": true}])");

    /// Every public setting, in its order, as the outside editor sees it.
    struct Field {
        Key name;
        // A pointer to the member and not to a value, so one static table serves every instance:
        // flush reads through it and the class registration exposes the same fields.
        const Value TestZParticle::*member;
    };
    // The bound here and in the definition must agree. A new setting needs a row there and both
    // bounds raised, or it is neither registered nor passed to the particles.
    static const Field kFields[24];

private:
    Ref<ZParticle> particles_;
    Value pictures_;
};

// The names are the keys that the particles receive and also the names under which the fields are
// registered, so renaming one changes both sides.
const TestZParticle::Field TestZParticle::kFields[24] = {
    {"textures", &TestZParticle::textures},   {"num", &TestZParticle::num},
    {"xmax", &TestZParticle::xmax},           {"ymax", &TestZParticle::ymax},
    {"xmin", &TestZParticle::xmin},           {"ymin", &TestZParticle::ymin},
    {"gmax", &TestZParticle::gmax},           {"gmin", &TestZParticle::gmin},
    {"fmax", &TestZParticle::fmax},           {"fmin", &TestZParticle::fmin},
    {"xrand", &TestZParticle::xrand},         {"yrand", &TestZParticle::yrand},
    {"smax", &TestZParticle::smax},           {"smin", &TestZParticle::smin},
    {"xnmax", &TestZParticle::xnmax},         {"xnmin", &TestZParticle::xnmin},
    {"ynmax", &TestZParticle::ynmax},         {"ynmin", &TestZParticle::ynmin},
    {"rmax", &TestZParticle::rmax},           {"rmin", &TestZParticle::rmin},
    {"lmax", &TestZParticle::lmax},           {"lmin", &TestZParticle::lmin},
    {"xrand_arr", &TestZParticle::xrand_arr}, {"yrand_arr", &TestZParticle::yrand_arr}};

/// The displacement-map lab: a map drawn from its settings distorts the tavern, still or in waves.
class TestFilter : public Object {
public:
    // Side of the square map, shared by the placeholder, the picture and the shapes drawn on it.
    static constexpr int kMapSide = 300;

    // All set-up happens in the library's callback, since the world is built from what it
    // delivers.
    void construct() {
        queue("酒馆.zmc", "stage", Function([self = Ref(this)](const Value& library) {
                  self->world_ = makeWorld(library);
                  dragCamera(self->world_);
                  // A clear texture of the map's size lets the preview exist before the first map
                  // is drawn; flush then swaps in the real one.
                  self->preview_ = make<Image>(Texture::fromColor(kMapSide, kMapSide, 0, 0));
                  // The preview sits on the native stage, outside the filtered world, so it shows
                  // the map itself undistorted.
                  NativeStage::instance()->addChild(self->preview_);
                  shownUntilNextScene(self->preview_);
                  // A running wave holds both the scene and its filter and renews itself through
                  // flush, so it has to be stopped when the scene ends.
                  atNextScene([self] { Tween::cancel(self->wave_); });
                  self->flush();
                  // Puts the preview against the right edge: on a stage 1000 wide, a preview 300
                  // wide stands at x 700.
                  self->preview_->setX(NativeStage::instance()->stageWidth() - self->preview_->width());
              }));
        ZAssetManager::getInstance()->loadStart();
    }

    // Redraws the map and applies the current settings. It runs after loading, on request from
    // outside, and at the end of each wave, which is how the next wave begins.
    void flush() {
        if (!world_ || world_->isDisposed()) return;
        // The old wave must stop first, or two tweens would write the same scales.
        Tween::cancel(wave_);
        const auto map = drawMap();
        const auto texture = Texture::fromPicture(*map);
        preview_->setTexture(texture);
        // The previous texture is released only once the preview shows the new one. The filter
        // that still refers to it is replaced or given the new texture before this call returns.
        if (mapTexture_) mapTexture_->dispose();
        mapTexture_ = texture;

        auto filter = world_->filter().as<DisplacementMapFilter>();
        // A still picture gets a new filter at full scale. So does a first call that finds no
        // displacement filter, even with a time set; waves then start from the next flush, which
        // reuses that filter.
        if (time == 0 || !filter) {
            if (world_->filter()) world_->filter()->dispose();
            filter = make<DisplacementMapFilter>(texture, toInt(cx), toInt(cy), sx, sy);
            filter->resolution = resolution;
            world_->setFilter(filter);
        } else {
            filter->mapTexture = texture;
            startWave(filter);
        }
        // These four are set in both cases, since a reused filter would otherwise keep the
        // channels and offsets of the flush before.
        filter->channelX = toInt(cx);
        filter->channelY = toInt(cy);
        filter->mapX = mapX;
        filter->mapY = mapY;
    }

    // With both scales at 0 the map shows in the preview but moves nothing in the world.
    double sx = 0;
    double sy = 0;
    // Channel numbers as listed in `cx_arr`: 1 red, 2 green, 4 blue, 8 alpha.
    double cx = 1;
    double cy = 1;
    std::string gradientType = "radial";
    double color1 = 0xFF0000;
    double color2 = 0xFF0000;
    double color3 = 0xFF0000;
    double color4 = 0xFF0000;
    // With these defaults the gradient is opaque up to its second stop and fades to clear by its
    // third.
    double al1 = 1;
    double al2 = 1;
    double al3 = 0;
    double al4 = 0;
    double mapX = 0;
    double mapY = 0;
    double resolution = 1;
    // Zero means a still distortion; a larger value is the length of one half of a wave.
    double time = 0;
    std::string drawType = "drawCircle";
    // Rotation of the gradient in degrees.
    double r = 0;
    const Value cx_arr = json::parse(R"([{"label": "RED", "value": 1}, {"label": "ALPHA", "value": 8},
        {"label": "BLUE", "value": 4}, {"label": "GREEN", "value": 2}])");
    // Members are initialised in the order of their declaration, so `cx_arr` must stay above this
    // line. The same holds for `color1_arr` and the three lists that copy from it.
    const Value cy_arr = cx_arr;
    const Value gradientType_arr =
        json::parse(R"([{"label": "RADIAL", "value": "radial"}, {"label": "LINEAR", "value": "linear"}])");
    const Value drawType_arr = json::parse(R"(["drawCircle", "drawRect", "noise"])");
    const Value color1_arr = json::parse(
        R"([{"label": "RED", "value": 16711680}, {"label": "GREEN", "value": 65280}, {"label": "BLUE", "value": 255}])");
    const Value color2_arr = color1_arr;
    const Value color3_arr = color1_arr;
    const Value color4_arr = color1_arr;
    const Value addNum =
        Value::record({{"al1", 0.1}, {"al2", 0.1}, {"al3", 0.1}, {"al4", 0.1}, {"resolution", 0.1}});

private:
    // Paints the map into a new picture and changes nothing in the scene; flush turns the result
    // into a texture.
    Ref<Picture> drawMap() const {
        auto picture = make<Picture>(kMapSide, kMapSide);
        // Noise ignores the gradient settings, and its fixed seed gives the same map at each
        // flush.
        if (drawType == "noise") {
            Noise noise;
            noise.baseX = 100;
            noise.baseY = 20;
            noise.octaves = 5;
            noise.seed = 5;
            noise.isStitched = true;
            noise.fill(*picture);
            return picture;
        }
        Gradient gradient;
        // Text other than "linear" falls back to a radial gradient.
        gradient.shape = gradientType == "linear" ? Gradient::Shape::Linear : Gradient::Shape::Radial;
        const double colours[] = {color1, color2, color3, color4};
        const double alphas[] = {al1, al2, al3, al4};
        // Spreads the four stops evenly over 0 to 255, at 0, 85, 170 and 255.
        for (int i = 0; i < 4; ++i) gradient.stops.push_back({toUint(colours[i]), alphas[i], i * 85.0});
        // The gradient's box covers the whole map, turned by `r`: 90 degrees become about 1.571
        // radians.
        gradient.matrix = Gradient::box({0, 0, kMapSide, kMapSide}, r * std::numbers::pi / 180);
        Drawing drawing;
        drawing.beginGradientFill(gradient);
        if (drawType == "drawRect") {
            drawing.drawRect({0, 0, kMapSide, kMapSide});
        } else {
            // Also the fallback for an unknown `drawType`. The circle has radius 150 around (150,
            // 150), so it touches the edges and leaves the corners unpainted.
            drawing.drawCircle({kMapSide / 2.0, kMapSide / 2.0}, kMapSide / 2.0);
        }
        drawing.endFill();
        drawing.paint(*picture);
        return picture;
    }

    /// The scales swell from 0 to theirs and back in `time` seconds each way, and then the wave begins again.
    void startWave(const Ref<DisplacementMapFilter>& filter) {
        // Starts the wave from no distortion, so a reused filter does not show its last scale
        // until the tween first reports.
        filter->scaleX = 0;
        filter->scaleY = 0;
        const auto self = Ref(this);
        // The scales are read from the scene at each step, so a new `sx` shows in mid-wave: with
        // `sx` 40, a share of 0.5 gives 20.
        wave_ = Tween::number(0, 1, time,
                              [filter, self](double share) {
                                  filter->scaleX = self->sx * share;
                                  filter->scaleY = self->sy * share;
                              },
                              {.onComplete = Function([self, filter] {
                                   // The falling half replaces the rising one in wave_, so a
                                   // cancel reaches whichever half is running. At its end flush
                                   // draws the map afresh, and a `time` set to 0 meanwhile ends
                                   // the waves there.
                                   self->wave_ =
                                       Tween::number(1, 0, self->time,
                                                     [filter, self](double share) {
                                                         filter->scaleX = self->sx * share;
                                                         filter->scaleY = self->sy * share;
                                                     },
                                                     {.onComplete = Function([self] { self->flush(); })});
                               })});
    }

    Ref<ZWorld> world_;
    Ref<Image> preview_;
    // The texture of the latest map, kept so that the next flush can dispose it.
    Ref<Texture> mapTexture_;
    Ref<Tween> wave_;
};

// The lambda is called on the spot, so the classes are registered during static initialisation;
// the 0 it returns only gives the constant a value.
const auto kClasses = [] {
    defineClass<TestSort>("test.TestSort").constructor<>();
    defineClass<TestDebugUI>("test.TestDebugUI").constructor<>();
    defineClass<TestMP4Player>("test.TestMP4Player").constructor<>();
    defineClass<TestMap, Sprite>("test.TestMap").constructor<>();
    defineClass<TestMapEffect>("test.TestMapEffect").constructor<>();
    defineClass<TestLight>("test.TestLight")
        .constructor<>()
        .method("flush", &TestLight::flush)
        .field("al", &TestLight::al)
        .field("color", &TestLight::color)
        .field("color_arr", &TestLight::color_arr)
        .field("addNum", &TestLight::addNum);
    auto particle = defineClass<TestZParticle>("test.TestZParticle")
                        .constructor<>()
                        .method("flush", &TestZParticle::flush);
    // The table is defined above this constant in the same source, so it is already initialised
    // when this loop reads it.
    for (const auto& [name, member] : TestZParticle::kFields) particle.field(name, member);
    defineClass<TestFilter>("test.TestFilter")
        .constructor<>()
        .method("flush", &TestFilter::flush)
        .field("sx", &TestFilter::sx)
        .field("sy", &TestFilter::sy)
        .field("cx", &TestFilter::cx)
        .field("cy", &TestFilter::cy)
        .field("gradientType", &TestFilter::gradientType)
        .field("color1", &TestFilter::color1)
        .field("color2", &TestFilter::color2)
        .field("color3", &TestFilter::color3)
        .field("color4", &TestFilter::color4)
        .field("al1", &TestFilter::al1)
        .field("al2", &TestFilter::al2)
        .field("al3", &TestFilter::al3)
        .field("al4", &TestFilter::al4)
        .field("mapX", &TestFilter::mapX)
        .field("mapY", &TestFilter::mapY)
        .field("resolution", &TestFilter::resolution)
        .field("time", &TestFilter::time)
        .field("drawType", &TestFilter::drawType)
        .field("r", &TestFilter::r)
        .field("cx_arr", &TestFilter::cx_arr)
        .field("cy_arr", &TestFilter::cy_arr)
        .field("gradientType_arr", &TestFilter::gradientType_arr)
        .field("drawType_arr", &TestFilter::drawType_arr)
        .field("color1_arr", &TestFilter::color1_arr)
        .field("color2_arr", &TestFilter::color2_arr)
        .field("color3_arr", &TestFilter::color3_arr)
        .field("color4_arr", &TestFilter::color4_arr)
        .field("addNum", &TestFilter::addNum);
    return 0;
}();

}  // namespace
}  // namespace quorin
