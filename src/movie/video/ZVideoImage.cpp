#include "movie/video/ZVideoImage.h"

#include "runtime/Guard.h"

namespace quorin {

void ZVideoImage::closeStreams() {
    notBuilt("ZVideoImage::closeStreams");
}

}  // namespace quorin
