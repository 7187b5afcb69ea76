/*
 * Shows the camera's picture with a dimmed frame on the native stage and, on a repeating timer,
 * enlarges its middle square and looks for a QR code in it. Decoding happens either at once on the
 * game thread or on a background thread that hands its text back through the event loop. Both
 * routes end in the same method, which closes the scanner before passing the text on. The open
 * flag ties this together: it refuses a second opening and drops samples and answers that come
 * after closing. The instance, the frame mask and the thread outlive a single opening.
 */
#include "logic/debug/QRCodeSearch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "game/debug/DebugClientConn.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Shape.h"
#include "platform/gpu/Texture.h"
#include "platform/input/System.h"
#include "platform/input/Touch.h"
#include "platform/picture/QrCode.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "platform/video/Camera.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kCameraWidthShare = 0.5;
constexpr double kCameraFps = 30;
constexpr double kMaskAlpha = 0.6;
constexpr double kWorkerSide = 500;
constexpr double kSide = 300;

double stageWidth() {
    return Util::stage() ? Util::stage()->stageWidth() : Util::stageW;
}

double stageHeight() {
    return Util::stage() ? Util::stage()->stageHeight() : Util::stageH;
}

/// The worker's two channels: samples go in, texts come back to the game thread. They share no engine
/// object with it, only pixels and text.
struct Worker {
    struct Sample {
        std::vector<uint32_t> ba;
        int w = 0;
        int h = 0;
    };

    void start() {
        // The thread is detached and keeps using this object, so the object must never be
        // destroyed.
        std::thread([this] { run(); }).detach();
    }

    void mainToWorker(Sample sample) {
        {
            const std::lock_guard lock(mutex);
            samples.push_back(std::move(sample));
        }
        // Notifying after the lock is released lets the woken thread take the mutex without
        // waiting for this one.
        ready.notify_one();
    }

    void run() {
        for (;;) {
            Sample sample;
            {
                std::unique_lock lock(mutex);
                // The condition is tested under the lock, so a spurious wake-up, or a sample
                // queued before the wait began, is handled correctly.
                ready.wait(lock, [this] { return !samples.empty(); });
                sample = std::move(samples.front());
                samples.pop_front();
            }
            // Decoding runs outside the lock, so the game thread can queue its next sample without
            // waiting for a slow decode.
            const MaybeText text = decodeQrCode(sample.ba, sample.w, sample.h);
            // Only a code that was found is answered.
            if (!text) continue;
            // The text is copied into the task because the local one is gone by the time the task
            // runs.
            EventLoop::post([workerToMain = *text] {
                if (QRCodeSearch::instance) QRCodeSearch::instance->found(workerToMain);
            });
        }
    }

    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Sample> samples;
};

/// Started once, it lives for the whole run.
Worker& worker() {
    // Allocated and deliberately not freed: the detached thread may still be waiting on the mutex
    // while static objects are torn down at exit.
    static Worker* const running = new Worker;
    return *running;
}

bool isWebAddress(const std::string& text) {
    const std::string lower = text::toLower(text);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

Ref<QRCodeSearch> QRCodeSearch::instance;

Ref<QRCodeSearch> QRCodeSearch::getInstance() {
    if (!instance) instance = make<QRCodeSearch>();
    return instance;
}

void QRCodeSearch::construct() {
    isWorker_ = Util::localWorkerType == 1;
    if (isWorker_) worker().start();
}

void QRCodeSearch::show(const Function& receHandle) {
    if (isOpen_) return;
    camera = Camera::getDefault();
    if (!camera) return;
    receHandle_ = receHandle;
    openCamera();
}

void QRCodeSearch::openCamera() {
    // The mode is set before the first frame is taken and before the size is read, since the
    // centring below and the mask both depend on the size the camera then reports.
    camera->setMode(stageWidth() * kCameraWidthShare, stageHeight(), kCameraFps);
    video = make<Image>(Texture::fromPicture(*camera->frame()));
    video->name = "qrCamera";
    video->setX(std::floor((stageWidth() - camera->width()) / 2));
    video->setY(std::floor((stageHeight() - camera->height()) / 2));
    if (!mask) buildMask();
    mask->setX(video->x());
    mask->setY(video->y());

    const auto native = NativeStage::instance();
    native->addChild(video);
    native->addChild(mask);
    native->addEventListener(TouchEvent::TOUCH, bind(&QRCodeSearch::touchHandle));
    timer_ = Timer::setInterval(bind(&QRCodeSearch::sample), kSampleMs);
    isOpen_ = true;
}

void QRCodeSearch::buildMask() {
    // The window is a centred square half as high as the picture. For 640 by 480 the side is 240,
    // cutX is 200 and cutY is 120; the bands are then 120 high above and below, and 200 wide at
    // the left and right.
    const int side = camera->height() / 2;
    cutW = side;
    cutH = side;
    cutX = (camera->width() - side) / 2;
    cutY = (camera->height() - side) / 2;
    const double w = camera->width();
    const double h = camera->height();
    // Four bands around the square window.
    mask = make<Shape>();
    mask->beginFill(0x000000, kMaskAlpha);
    mask->drawRect(0, 0, w, cutY);
    mask->drawRect(0, cutY + side, w, h - cutY - side);
    mask->drawRect(0, cutY, cutX, side);
    mask->drawRect(cutX + side, cutY, w - cutX - side, side);
    mask->endFill();
    mask->setTouchable(false);
}

void QRCodeSearch::touchHandle(const TouchEvent& event) {
    const auto& touch = event.touch();
    if (!touch || touch->phase != TouchPhase::began) return;
    const double now = Clock::now();
    // A press that comes too late to close the scanner becomes the first of a new pair: presses at
    // 1000 and 1400 do nothing, but one more at 1600 closes it.
    if (now - lastPress_ <= kDoublePressMs) {
        dispose();
        return;
    }
    lastPress_ = now;
}

void QRCodeSearch::sample() {
    if (!isOpen_ || !camera || cutW <= 0) return;
    // Scales the window to a fixed side whatever the camera's resolution: a window of 240 gives
    // 300 / 240 = 1.25 here, and about 2.08 for the worker's 500.
    const double scale = (isWorker_ ? kWorkerSide : kSide) / cutW;
    const int side = static_cast<int>(std::round(cutW * scale));
    const auto picture = make<Picture>(side, side, 0xFFFFFFFF);
    // The shift brings the window's corner to the origin before scaling, so the window alone fills
    // the picture.
    picture->draw(*camera->frame(), Matrix{}.translated(-cutX, -cutY).scaled(scale, scale));
    if (isWorker_) {
        const auto pixels = picture->pixels();
        // The pixels are copied into the sample, because the picture is disposed of right after
        // while the thread may still be reading.
        worker().mainToWorker({{pixels.begin(), pixels.end()}, side, side});
        picture->dispose();
        return;
    }
    const MaybeText text = Util::getQRStr(*picture);
    picture->dispose();
    if (text) found(*text);
}

void QRCodeSearch::found(const std::string& text) {
    // A worker's answer for a scanner that has closed meanwhile is dropped.
    if (!isOpen_) return;
    // Copied first, since closing clears the stored handler. Closing before the call also lets the
    // handler open the scanner again.
    const Function handler = receHandle_;
    dispose();
    if (handler) {
        guardQuietly([&] { handler(text); });
        return;
    }
    // Tested before the colon count, because a web address without a port also holds exactly one
    // colon.
    if (isWebAddress(text)) {
        System::openInBrowser(text);
    } else if (std::ranges::count(text, ':') == 1) {
        DebugClientConn::getInstance()->start(text);
    }
}

void QRCodeSearch::dispose() {
    // The singleton stays for the next opening; only the scanner closes.
    isOpen_ = false;
    receHandle_ = nullptr;
    // The id is swapped for 0, so closing twice does not clear the same timer again.
    Timer::clear(std::exchange(timer_, 0));
    const auto native = NativeStage::instance();
    native->removeEventListener(TouchEvent::TOUCH, bind(&QRCodeSearch::touchHandle));
    if (video) video->removeFromParent();
    if (mask) mask->removeFromParent();
    video = nullptr;
    camera = nullptr;
}

}  // namespace quorin
