#pragma once

#include "platform/display/MeshBatch.h"

namespace quorin {

/// The developer's read-out of frames a second, main and texture memory in megabytes, and draw calls.
/// It has its own dot lettering, so it works before any font does and uses no texture.
class StatisticsBox : public MeshBatch {
public:
    void construct();

    void countFrame(double seconds);

private:
    void refresh(double framesPerSecond);
    void writeLine(int line, std::string_view text);

    int frames_ = 0;
    double seconds_ = 0;
};

}  // namespace quorin
