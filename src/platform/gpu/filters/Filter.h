#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

#include <string_view>

namespace quorin {

class FilterJob;
class Layer;

/// An effect on the finished picture of a display and all inside it. Its lengths are in the points of
/// the stage, whatever the display's own scale. A disposed filter has no effect.
class Filter : public Object {
public:
    /// A new filter with its defaults, or null when there is no such kind. Of a qualified name only
    /// the class name counts: "BlurFilter" and "any.package::BlurFilter" are the same.
    static Ref<Filter> create(std::string_view className);
    /// The name under which that kind is listed among the classes.
    static std::string qualifiedName(std::string_view className);

    /// A new filter of the same kind with the same values.
    Ref<Filter> clone();
    /// Takes over every value that `other` lists by name and that this filter has too.
    virtual void copyValuesFrom(Filter& other);

    /// The share of the screen's pixels that it works with; less is faster and coarser.
    double resolution = 1;

    /// The resolution at which the display is drawn for it.
    virtual double workingResolution() const { return resolution; }

    /// Whether it changes anything as it is set now. One that does not costs nothing.
    virtual bool hasEffect() const { return !isDisposed(); }
    /// How far, across and down, it moves or spreads a pixel.
    virtual Point reach() const { return {}; }
    /// The filtered picture, over the same area as `input`.
    virtual Layer apply(const FilterJob& job, Layer input) = 0;
};

}  // namespace quorin
