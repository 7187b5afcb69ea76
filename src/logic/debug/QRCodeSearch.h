#pragma once

#include <string>

#include "platform/time/Timer.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class Camera;
class Image;
class Shape;
class TouchEvent;

/// The camera's scanner for a QR code, such as the address of another device's debug server. It samples the
/// middle of the picture once a second. A device without a camera has no scanner.
class QRCodeSearch : public Object {
public:
    static Ref<QRCodeSearch> instance;
    /// In worker mode the decoding runs on a thread of its own, started here.
    static Ref<QRCodeSearch> getInstance();

    /// Two presses closer together than this close the scanner.
    static constexpr double kDoublePressMs = 300;
    static constexpr double kSampleMs = 1000;

    void construct();

    /// Opens the scanner unless it is open already, or the device has no camera. `receHandle` takes the text
    /// read; without one a web address opens in the browser, "host:port" connects the debug client, and any
    /// other text is ignored.
    void show(const Function& receHandle = {});
    /// Closes the scanner.
    void dispose() override;

    bool isOpen() const { return isOpen_; }

    /// Samples the square window once, as the timer does.
    void sample();
    /// What happens with a text read: the scanner closes, then the text goes where `show` said.
    void found(const std::string& text);

    /// The square window of the video that is read, in video pixels.
    int cutX = 0;
    int cutY = 0;
    int cutW = 0;
    int cutH = 0;

    Ref<Camera> camera;
    Ref<Image> video;
    Ref<Shape> mask;

private:
    void openCamera();
    void buildMask();
    void touchHandle(const TouchEvent& event);

    Function receHandle_;
    bool isOpen_ = false;
    Timer::Id timer_ = 0;
    double lastPress_ = -1e9;
    bool isWorker_ = false;
};

}  // namespace quorin
