#include "movie/GetCurrFPS.h"

#include "runtime/Guard.h"

namespace quorin {

void GetCurrFPS::advanceTime(double) {
    notBuilt("GetCurrFPS::advanceTime");
}

}  // namespace quorin
