#pragma once

#include "platform/gpu/filters/Filter.h"

#include <vector>

namespace quorin {

/// Several filters as one: each works on the result of the one before.
class FilterChain : public Filter {
public:
    explicit FilterChain(const std::vector<Ref<Filter>>& filters = {});

    const std::vector<Ref<Filter>>& filters() const { return filters_; }
    int numFilters() const { return static_cast<int>(filters_.size()); }
    /// Null is ignored. Throws for a chain that holds this one.
    void addFilter(const Ref<Filter>& filter);
    /// Takes it out without disposing it.
    void removeFilter(const Ref<Filter>& filter);

    /// From another chain it takes clones of the filters, in place of its own.
    void copyValuesFrom(Filter& other) override;
    /// The coarsest among the chain's own and its filters'.
    double workingResolution() const override;
    bool hasEffect() const override;
    Point reach() const override;
    Layer apply(const FilterJob& job, Layer input) override;
    /// Disposes its filters too.
    void dispose() override;

private:
    bool isPartOf(const Filter& filter) const;

    std::vector<Ref<Filter>> filters_;
};

}  // namespace quorin
