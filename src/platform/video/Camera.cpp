/*
 * Serves one decoded picture as the camera's frames, scaled to fit inside the size last asked for
 * through setMode().
 */
#include "platform/video/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Settings.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<Camera> Camera::getDefault() {
    const std::string& path = Settings::current().cameraPicture;
    if (path.empty()) return nullptr;
    Ref<Picture> seen;
    if (!guard("cameraErr:", [&] { seen = decodePicture(File(path).read()); })) return nullptr;
    return make<Camera>(seen);
}

void Camera::construct(Ref<Picture> seen) {
    seen_ = std::move(seen);
    width_ = seen_->width();
    height_ = seen_->height();
}

void Camera::setMode(double width, double height, double fps) {
    fps_ = fps;
    // The largest frame of the picture's shape inside the size asked for.
    const double scale = std::min(width / seen_->width(), height / seen_->height());
    // A size of zero or less keeps the former frame size, though the new rate has already been
    // taken.
    if (!(scale > 0)) return;
    // A 400 by 300 picture asked for at 200 by 200 has the scale 0.5 and gives 200 by 150. The
    // lower bound of 1 keeps a very thin picture from rounding down to nothing.
    width_ = std::max(1, static_cast<int>(std::floor(seen_->width() * scale)));
    height_ = std::max(1, static_cast<int>(std::floor(seen_->height() * scale)));
}

Ref<Picture> Camera::frame() const {
    if (width_ == seen_->width() && height_ == seen_->height()) return seen_->clone();
    return seen_->resized(width_, height_);
}

}  // namespace quorin
