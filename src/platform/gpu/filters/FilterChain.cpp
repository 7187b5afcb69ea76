/*
 * Runs several filters as one, each working on the layer that the one before it returned.
 * Resolution, reach and apply leave out links without effect, so that an idle filter neither
 * coarsens nor enlarges the picture. The chain owns its links in that disposing it disposes them
 * too.
 */
#include "platform/gpu/filters/FilterChain.h"

#include "platform/gpu/filters/FilterJob.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

#include <algorithm>
#include <utility>

namespace quorin {
namespace {

const auto kClass = defineClass<FilterChain, Filter>("platform.filters.FilterChain")
                        .constructor<>()
                        .property("numFilters", &FilterChain::numFilters)
                        .method("addFilter", &FilterChain::addFilter)
                        .method("removeFilter", &FilterChain::removeFilter);

}  // namespace

FilterChain::FilterChain(const std::vector<Ref<Filter>>& filters) {
    for (const auto& filter : filters) addFilter(filter);
}

void FilterChain::addFilter(const Ref<Filter>& filter) {
    if (!filter) return;
    if (isPartOf(*filter)) fail("a filter chain cannot hold itself");
    filters_.push_back(filter);
}

// Takes out the first match only, so a filter that was added twice stays once. One that is not
// there is ignored.
void FilterChain::removeFilter(const Ref<Filter>& filter) {
    const auto found = std::find(filters_.begin(), filters_.end(), filter);
    if (found != filters_.end()) filters_.erase(found);
}

// Searches nested chains to any depth. It comes to an end because addFilter refuses each link that
// would close a circle.
bool FilterChain::isPartOf(const Filter& filter) const {
    if (&filter == this) return true;
    const auto* chain = dynamic_cast<const FilterChain*>(&filter);
    return chain &&
           std::ranges::any_of(chain->filters_, [this](const auto& link) { return isPartOf(*link); });
}

void FilterChain::copyValuesFrom(Filter& other) {
    Filter::copyValuesFrom(other);
    const auto* chain = dynamic_cast<const FilterChain*>(&other);
    if (!chain) return;

    // The links are not a listed value, so they are cloned here; nested chains clone theirs in
    // turn. The old links stay until all the clones are made.
    std::vector<Ref<Filter>> clones;
    for (const auto& filter : chain->filters_) {
        if (!filter->isDisposed()) clones.push_back(filter->clone());
    }
    filters_ = std::move(clones);
}

double FilterChain::workingResolution() const {
    double coarsest = resolution;
    for (const auto& filter : filters_) {
        if (filter->hasEffect()) coarsest = std::min(coarsest, filter->workingResolution());
    }
    return coarsest;
}

bool FilterChain::hasEffect() const {
    return Filter::hasEffect() &&
           std::ranges::any_of(filters_, [](const auto& filter) { return filter->hasEffect(); });
}

Point FilterChain::reach() const {
    Point sum;
    for (const auto& filter : filters_) {
        if (filter->hasEffect()) sum += filter->reach();
    }
    // Reaches add up because each filter spreads what the last has already spread: 6 and then 4
    // need 10.
    return sum;
}

Layer FilterChain::apply(const FilterJob& job, Layer input) {
    for (const auto& filter : filters_) {
        if (filter->hasEffect()) input = filter->apply(job, std::move(input));
    }
    return input;
}

void FilterChain::dispose() {
    // The list is emptied first, so a link's dispose that comes back to this chain cannot disturb
    // the loop.
    for (const auto& filter : std::exchange(filters_, {})) filter->dispose();
    Filter::dispose();
}

}  // namespace quorin
