#pragma once

#include "runtime/Object.h"

namespace quorin {

/// A moment inside untyped data, as AMF3 carries one: `make<DateValue>(time)`.
class DateValue final : public Object {
public:
    explicit DateValue(double time) : Object(Freed::AtOnce), time(time) {}

    /// The time as a number.
    std::string toText() const override;

    /// Milliseconds since 1970 UTC.
    double time;
};

}  // namespace quorin
