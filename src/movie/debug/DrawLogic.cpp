#include "movie/debug/DrawLogic.h"

#include <cmath>
#include <numbers>

#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "logic/debug/QRCodeSearch.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/font/TextInput.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/picture/RasterFilter.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/Text.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kEnter = 13;
constexpr double kFieldWidthShare = 0.8;
constexpr double kLabelWidthShare = 0.8;
constexpr double kFieldTextSize = 100;
constexpr double kFieldTop = 100;
constexpr double kMinStroke = 100;

/// The hidden label, reversed and with every unit raised by 3.
constexpr std::string_view kHiddenLabel = "\u70ea\u71c6\u572b\u4ed0\u706e\u708c\u7687\u8c3a\u7073";
constexpr int kHiddenShift = 3;

Value stroke(double r, double lr, double rr, std::initializer_list<double> folds = {}) {
    const Value descriptor = Value::record({{"r", r}, {"lr", lr}, {"rr", rr}});
    if (folds.size() != 0) {
        const Value zd = Value::list();
        for (const double fold : folds) zd.push(fold);
        descriptor.set("zd", zd);
    }
    return descriptor;
}

Value straight() {
    return stroke(0, 0, 0);
}

/// A stroke with one corner to the right, as from left to right and then down.
Value corner() {
    return stroke(1.5708, 0, 1.5708, {1.5708});
}

bool near(const Value& drawn, const Value& expected, Key key) {
    return std::abs(expected[key].toNumber() - drawn[key].toNumber()) <= DrawLogic::checkMinR2;
}

}  // namespace

Ref<DrawLogic> DrawLogic::instance;

Ref<DrawLogic> DrawLogic::getInstance() {
    if (!instance) instance = make<DrawLogic>();
    return instance;
}

void DrawLogic::construct() {
    addCheckArr(Value::list({corner(), corner(), straight(), corner(), straight(), straight(), corner()}),
                Function([this] { showLabelTf(encrypt(kHiddenLabel, -kHiddenShift)); }));
    addCheckArr(Value::list({corner(), straight(), corner(), straight()}),
                Function([this] { serverdebug(); }));
}

DrawLogic::~DrawLogic() = default;

void DrawLogic::start() {
    if (isStarting) return;
    isStarting = true;
    minCheckLen = kMinStroke * Util::powerScale;
    if (const auto stage = Util::stage())
        stage->addEventListener(TouchEvent::TOUCH, bind(&DrawLogic::touchHandle));
}

void DrawLogic::addCheckArr(const Value& arr, const Function& fun) {
    gestures_.push(Value::record({{"arr", arr}, {"cnum", 0}, {"len", arr.size()}, {"fun", fun}}));
}

// ---- Strokes

void DrawLogic::touchHandle(const TouchEvent& event) {
    const auto& touch = event.touch();
    if (!touch) return;
    const Point at = touch->global;
    if (touch->phase == TouchPhase::began) {
        strokeBegin(at);
    } else if (touch->phase == TouchPhase::moved) {
        strokeMove(at);
    } else if (touch->phase == TouchPhase::ended) {
        strokeEnd();
    }
}

void DrawLogic::strokeBegin(Point at) {
    isTouchMove_ = false;
    pr_ = kNaN;
    addR_ = addLR_ = addRR_ = zhedian_ = 0;
    zhedianArr_ = {};
    pp_ = at;
}

void DrawLogic::strokeMove(Point at) {
    if (!pp_) return;
    const double dx = at.x - pp_->x;
    const double dy = at.y - pp_->y;
    if (!isTouchMove_ && std::hypot(dx, dy) < minCheckLen) return;

    const double theta = std::atan2(dy, dx);
    if (!isNaN(pr_)) {
        double delta = theta - pr_;
        double m = std::abs(delta);
        // Not the usual wrap by 2π: the stored gestures were taken with this rule.
        if (m > std::numbers::pi) {
            m = std::abs(m - 3 * std::numbers::pi + std::abs(theta));
            delta = at.x < pp_->x ? -m : m;
        }
        addR_ += delta;
        if (delta < 0) {
            addLR_ += delta;
        } else {
            addRR_ += delta;
        }
        if (m > checkMinR) {
            zhedian_ += delta;
        } else if (zhedian_ != 0) {
            if (zhedianArr_.isAbsent()) zhedianArr_ = Value::list();
            zhedianArr_.push(zhedian_);
            zhedian_ = 0;
        }
    }
    pr_ = theta;
    pp_ = at;
    isTouchMove_ = true;
}

void DrawLogic::strokeEnd() {
    if (!isTouchMove_) {
        pp_.reset();
        return;
    }
    const double now = Clock::now();
    if (now - parentDrEndTime_ > kStrokeGapMs) {
        for (const Value& gesture : gestures_.items()) gesture.set("cnum", 0);
    }
    parentDrEndTime_ = now;
    pp_.reset();
    isTouchMove_ = false;
    const Value drawn = Value::record({{"r", addR_}, {"lr", addLR_}, {"rr", addRR_}, {"zd", zhedianArr_}});

    for (int i = gestures_.size() - 1; i >= 0; --i) {
        const Value gesture = gestures_[i];
        const int done = gesture["cnum"].toInt();
        if (!matches(drawn, gesture["arr"][done])) {
            gesture.set("cnum", 0);
            continue;
        }
        gesture.set("cnum", done + 1);
        if (done + 1 < gesture["len"].toInt()) continue;

        for (const Value& other : gestures_.items()) other.set("cnum", 0);
        guardQuietly([&] { gesture["fun"].asFunction()(); });
        return;
    }
}

bool DrawLogic::matches(const Value& drawn, const Value& expected) {
    if (!expected.isRecord()) return false;
    if (!near(drawn, expected, "r") || !near(drawn, expected, "rr") || !near(drawn, expected, "lr"))
        return false;
    const Value drawnFolds = drawn.opt("zd");
    const Value expectedFolds = expected.opt("zd");
    if (drawnFolds.isAbsent() || expectedFolds.isAbsent())
        return drawnFolds.isAbsent() && expectedFolds.isAbsent();
    if (drawnFolds.size() != expectedFolds.size()) return false;
    for (int i = 0; i < drawnFolds.size(); ++i) {
        if (std::abs(expectedFolds[i].toNumber() - drawnFolds[i].toNumber()) > checkMinR2) return false;
    }
    return true;
}

// ---- The developer field

void DrawLogic::serverdebug() {
    const auto native = NativeStage::instance();
    const double width = Util::stage() ? Util::stage()->stageWidth() : Util::stageW;
    if (!zinput) {
        const double size = std::floor(kFieldTextSize * Util::powerScale);
        zinput = make<TextInput>();
        zinput->name = "developerField";
        TextFormat format = zinput->defaultTextFormat();
        format.size = size;
        format.bold = true;
        format.color = 0x000000;
        zinput->setDefaultTextFormat(format);
        zinput->border = true;
        zinput->background = true;
        zinput->backgroundColor = 0xFFFFFF;
        zinput->setWidth(width * kFieldWidthShare);
        zinput->setHeight(size * 1.2);
        zinput->addEventListener(KeyEvent::KEY_DOWN, bind(&DrawLogic::enterHandle));

        // The built-in icon: a scanner's frame, as tall as the field.
        const double side = zinput->height();
        ico = make<Shape>();
        ico->beginFill(0x333333);
        ico->drawRect(0, 0, side, side);
        ico->beginFill(0xFFFFFF);
        ico->drawRect(side * 0.2, side * 0.2, side * 0.6, side * 0.6);
        ico->beginFill(0x333333);
        ico->drawRect(side * 0.35, side * 0.35, side * 0.3, side * 0.3);
        ico->endFill();
        ico->useHandCursor = true;
        ico->addEventListener(TouchEvent::TOUCH, bind(&DrawLogic::iconHandle));
    }
    const double left = std::floor((width - zinput->width() - ico->width()) / 2);
    const double top = kFieldTop * Util::powerScale;
    zinput->setX(left);
    zinput->setY(top);
    ico->setX(left + zinput->width());
    ico->setY(top);
    native->addChild(zinput);
    native->addChild(ico);
}

void DrawLogic::enterHandle(const Event& event) {
    const auto* key = dynamic_cast<const KeyEvent*>(&event);
    if (!key || key->keyCode != kEnter) return;
    typeLine(zinput->text());
}

void DrawLogic::typeLine(const std::string& line) {
    const std::string typed = text::trim(line);
    if (zinput) zinput->setText("");
    closeField();
    const std::string word = text::before(typed, " ");
    const std::string parameter = word.size() < typed.size() ? typed.substr(word.size() + 1) : "";
    if (word == "server") {
        SaveGlobalLogic::getInstance()->saveObject("server", parameter.empty() ? Value() : Value(parameter));
        return;
    }
    if (word.empty() || !Util::isDebugConfig()) return;
    const auto console = DebugUDP::getInstance();
    if (console->commends[word].isRecord()) {
        console->runCommend(word, parameter);
    } else {
        // The word is the address, "host:port"; what follows it is no part of it.
        DebugClientConn::getInstance()->start(word);
    }
}

void DrawLogic::iconHandle(const TouchEvent& event) {
    if (event.getTouch(ico, TouchPhase::ended)) pressIcon();
}

void DrawLogic::pressIcon() {
    const std::string typed = zinput ? zinput->text() : "";
    // Only the way out of an auto-started test scene needs no debugging setup.
    const bool isFree = typed == "removeautostartclass";
    const auto console = DebugUDP::getInstance();
    if (console->commends[typed].isRecord()) {
        if (isFree || Util::isDebugConfig()) console->runCommend(typed);
        return;
    }
    if (!Util::isDebugConfig()) return;
    closeField();
    QRCodeSearch::getInstance()->show();
}

void DrawLogic::closeField() {
    NativeStage::instance()->setFocus(nullptr);
    if (zinput) zinput->removeFromParent();
    if (ico) ico->removeFromParent();
}

// ---- The label

void DrawLogic::showLabelTf(std::string_view str, double hiddenTime) {
    const auto native = NativeStage::instance();
    const double width = Util::stage() ? Util::stage()->stageWidth() : Util::stageW;
    const double height = Util::stage() ? Util::stage()->stageHeight() : Util::stageH;
    if (!labelTf) {
        labelTf = make<TextField>();
        TextFormat format = labelTf->defaultTextFormat();
        format.bold = true;
        format.color = 0xFFFFFF;
        labelTf->setDefaultTextFormat(format);
        labelTf->setFilters({make<RasterGlow>(0x000000, 1, 2, 2)});
        labelTf->setAutoSize(true);
        labelTf->setTouchable(false);
    }
    labelTf->setScale(1);
    labelTf->setText(str);
    labelTf->setScale(width * kLabelWidthShare / std::max(1.0, labelTf->width()));
    labelTf->setX(std::floor((width - labelTf->width()) / 2));
    labelTf->setY(std::floor((height - labelTf->height()) / 2));
    native->addChild(labelTf);
    ZSetTimeout::setTimeout(bind(&DrawLogic::hideLabel), hiddenTime);
}

void DrawLogic::hideLabel() {
    if (labelTf) labelTf->removeFromParent();
}

std::string DrawLogic::encrypt(std::string_view str, int num) {
    const std::u16string units = text::toUtf16(str);
    std::u16string turned(units.rbegin(), units.rend());
    for (char16_t& unit : turned) unit = static_cast<char16_t>(unit + num);
    return text::fromUtf16(turned);
}

}  // namespace quorin
