/*
 * Implements the growing, searching, sorting and joining of a script list over a vector of values.
 * Writes past the end lengthen the list up to a fixed limit, while reads and removals outside it
 * do nothing. Code that may run in the middle of an operation, such as a comparison, works against
 * a copy or a guard.
 */
#include <algorithm>

#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "runtime/Value.h"

namespace quorin {
namespace {

/// A stray index in data or a script must not allocate gigabytes.
constexpr int kLongestSparseList = 1 << 24;
// Bounds the nesting of joins on one thread; a list met deeper than this gives an empty text.
constexpr size_t kDeepestJoin = 64;

}  // namespace

List::~List() = default;

// Writing at index 5 of a list of 2 makes its length 6, with undefined values between. The swap
// leaves the old value in `item`, so it is let go only after the list holds the new one.
void List::set(int index, Value item) {
    if (index < 0 || index >= std::max(size(), kLongestSparseList))
        fail("list index {} is out of range", index);
    if (index >= size()) resize(index + 1);
    std::swap(items_[index], item);
}

void List::insert(int index, Value item) {
    items_.insert(items_.begin() + std::clamp(index, 0, size()), std::move(item));
}

Value List::removeAt(int index) {
    if (index < 0 || index >= size()) return {};
    Value removed = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return removed;
}

// For an item that is not found the index is -1, which `removeAt` ignores.
bool List::remove(const Value& item) {
    const int index = indexOf(item);
    removeAt(index);
    return index >= 0;
}

// A list already longer than the limit may keep its length or shrink.
void List::resize(int size) {
    if (size < 0 || size > std::max(this->size(), kLongestSparseList))
        fail("list length {} is out of range", size);
    items_.resize(size);
}

void List::reverse() {
    std::reverse(items_.begin(), items_.end());
}

void List::sort(const std::function<bool(const Value&, const Value&)>& before) {
    // `before` may drop the last outside reference to this list or change it. The reference keeps
    // it alive, and sorting a copy keeps the positions valid; changes made meanwhile are
    // overwritten by `assign`. If `before` throws, the list stays as it was.
    const Ref<List> self = this;
    auto sorted = snapshot();
    stableSort(sorted, before);
    assign(std::move(sorted));
}

int List::indexOf(const Value& item, int from) const {
    for (int index = std::max(from, 0); index < size(); ++index) {
        if (items_[index].same(item)) return index;
    }
    return -1;
}

std::string List::join(std::string_view separator) const {
    // A list that holds itself, however far down, counts as empty there.
    thread_local std::vector<const List*> open;
    if (open.size() >= kDeepestJoin || std::ranges::count(open, this) > 0) return "";
    // The destructor takes the list off again even when an item's `str` throws.
    struct Opening {
        explicit Opening(const List* list) { open.push_back(list); }
        ~Opening() { open.pop_back(); }
    } const opening(this);

    std::vector<std::string> pieces;
    for (const Value& item : items()) pieces.push_back(item.str());
    return text::join(pieces, separator);
}

ItemRange List::items() const {
    return ItemRange(this);
}

}  // namespace quorin
