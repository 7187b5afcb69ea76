/*
 * Registers the blur under its class name and leaves the work to FilterJob, giving it the same two
 * deviations for the reach as for the blur itself, so the two must change together.
 */
#include "platform/gpu/filters/BlurFilter.h"

#include "platform/gpu/filters/FilterJob.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<BlurFilter, Filter>("platform.filters.BlurFilter")
                        .constructor<double, double>({1, 1})
                        .field("blurX", &BlurFilter::blurX)
                        .field("blurY", &BlurFilter::blurY);

}  // namespace

Point BlurFilter::reach() const {
    return {FilterJob::blurReach(blurX), FilterJob::blurReach(blurY)};
}

Layer BlurFilter::apply(const FilterJob& job, Layer input) {
    return job.blur(input, blurX, blurY);
}

}  // namespace quorin
