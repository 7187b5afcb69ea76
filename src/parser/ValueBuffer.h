#pragma once

#include <memory>

#include "runtime/Value.h"

namespace quorin {

/// A fixed number of values for the length of one call. A few of them need no allocation.
class ValueBuffer {
public:
    explicit ValueBuffer(size_t size)
        : values_(size <= kRoom ? room_ : std::allocator<Value>().allocate(size)), size_(size) {
        std::uninitialized_default_construct_n(values_, size_);
    }
    ValueBuffer(const ValueBuffer&) = delete;
    ~ValueBuffer() {
        std::destroy_n(values_, size_);
        if (size_ > kRoom) std::allocator<Value>().deallocate(values_, size_);
    }

    Value& operator[](size_t index) { return values_[index]; }
    const Value& operator[](size_t index) const { return values_[index]; }
    Value* data() { return values_; }
    Args args() const { return {values_, size_}; }

private:
    static constexpr size_t kRoom = 8;

    union {
        Value room_[kRoom];
    };
    Value* values_;
    size_t size_;
};

}  // namespace quorin
