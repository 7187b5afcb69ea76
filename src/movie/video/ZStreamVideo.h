#pragma once

#include "platform/display/Image.h"

namespace quorin {

class VideoStream;

/// A video file stretched over the whole window, on the native stage. The debug console uses it.
class ZStreamVideo : public Image {
public:
    void dispose() override;

    /// A missing file is logged, and nothing else happens.
    void playFromPath(std::string_view path);
    void stop();
    void play();
    bool isStop() const { return isStop_; }

private:
    void metadataHandle();
    void notFoundHandle();
    void completeHandle();

    std::string path_;
    Ref<VideoStream> stream_;
    bool isStop_ = false;
};

}  // namespace quorin
