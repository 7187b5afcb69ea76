/*
 * Stores a record's entries in a vector in the order they were added, with a hash index built only
 * once a lookup needs it. Removing an entry leaves a hole, a slot without a key, which is squeezed
 * out later. While an `ItemRange` walks the record, no slot moves, so positions stay valid even if
 * the loop body writes, removes or clears. Writes and removals also drop the digests, which are
 * results kept for the record's present content.
 */
#include <bit>
#include <cstring>

#include "runtime/Value.h"

namespace quorin {
namespace {

/// Up to this many keys, comparing hashes in a row beats an index.
constexpr size_t kLongestScan = 8;
/// A record that is being filled would outgrow one index after another, so writes scan for longer.
constexpr size_t kLongestScanOnWrite = 32;

template <class Word>
bool sameWordAt(const char* a, const char* b, size_t offset) {
    // The constant size lets the compiler turn this into a plain load and compare, with no demand
    // on alignment.
    return std::memcmp(a + offset, b + offset, sizeof(Word)) == 0;
}

/// Keys are short: comparing a few overlapping words costs less than a call of `memcmp`.
[[gnu::always_inline]] inline bool spells(const TextData& text, Key key) {
    const size_t size = key.size();
    if (text.size() != size) return false;
    const char* const a = text.data();
    const char* const b = key.data();
    // First, middle and last cover all of 1 to 3 characters: size 2 checks 0, 1, 1 and size 3
    // checks 0, 1, 2.
    if (size < 4)
        return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
    // The two words overlap: for size 6 they cover characters 0 to 3 and 2 to 5.
    if (size <= 8) return sameWordAt<uint32_t>(a, b, 0) && sameWordAt<uint32_t>(a, b, size - 4);
    // Stops short of the last word, which is compared from the end. Size 20 checks the words at 0,
    // 8 and 12, never reading past the text.
    for (size_t offset = 0; offset + 8 < size; offset += 8) {
        if (!sameWordAt<uint64_t>(a, b, offset)) return false;
    }
    return sameWordAt<uint64_t>(a, b, size - 8);
}

template <class Slot>
[[gnu::always_inline]] inline const Slot* scan(const std::vector<Slot>& slots, Key key) {
    for (const Slot& slot : slots) {
        if (slot.hash == key.hash() && spells(*slot.key.get(), key)) return &slot;
    }
    return nullptr;
}

}  // namespace

Record::~Record() = default;

const Record::Slot* Record::findSlowly(Key key) const {
    if (index_.empty()) {
        if (slots_.size() <= kLongestScan) return scan(slots_, key);
        // Out of line, so that the usual read calls nothing and need save no registers.
        return [](const Record& record, Key wanted) __attribute__((noinline)) {
            record.buildIndex();
            return record.findSlowly(wanted);
        }
        (*this, key);
    }

    // The index size is a power of two, so the mask wraps the probe. The loop ends because
    // `append` drops an index before it gets more than half full.
    const size_t mask = index_.size() - 1;
    for (size_t probe = key.hash() & mask; index_[probe] != 0; probe = (probe + 1) & mask) {
        const Slot& slot = slots_[index_[probe] - 1];
        if (slot.hash == key.hash() && spells(*slot.key.get(), key)) return &slot;
    }
    return nullptr;
}

void Record::buildIndex() const {
    // At least three cells for each slot: 9 slots give 27, rounded up to 32. Appending can then go
    // on to 16 slots before the index is dropped.
    index_.assign(std::bit_ceil(slots_.size() * 3), 0);
    for (uint32_t position = 0; position < slots_.size(); ++position) {
        if (slots_[position].key) addToIndex(position);
    }
}

void Record::addToIndex(uint32_t position) const {
    const size_t mask = index_.size() - 1;
    size_t probe = slots_[position].hash & mask;
    while (index_[probe] != 0) probe = (probe + 1) & mask;
    // Cells hold the position plus one, because 0 marks an empty cell.
    index_[probe] = position + 1;
}

void Record::set(Key key, Value value) {
    // On a miss `overwrite` leaves the value untouched, so it can still be moved into the new
    // entry.
    if (!overwrite(key, value)) append(Text::of(key).data(), std::move(value));
}

// A new entry shares the given text instead of asking for one by its spelling. A null text stands
// for the empty key.
void Record::setShared(const Text& key, Value value) {
    if (!key.data()) return set("", std::move(value));
    if (!overwrite(key, value)) append(key.data(), std::move(value));
}

bool Record::overwrite(Key key, Value& value) {
    if (digests_) digests_ = nullptr;
    const bool needsNoIndex = index_.empty() && slots_.size() <= kLongestScanOnWrite;
    auto* slot = const_cast<Slot*>(needsNoIndex ? scan(slots_, key) : find(key));
    // The old value travels back to the caller in `value` and is let go only when the write is
    // complete.
    if (slot) std::swap(slot->value, value);
    return slot != nullptr;
}

void Record::append(Ref<TextData> key, Value value) {
    // Must come before the new slot is added, as it can shift positions and clear the index.
    closeHoles();
    const uint32_t hash = key->hash();
    slots_.push_back({std::move(key), hash, std::move(value)});
    // Dropped rather than enlarged; the next lookup that needs an index builds a fitting one.
    if (slots_.size() * 2 > index_.size()) {
        index_.clear();
    } else {
        addToIndex(static_cast<uint32_t>(slots_.size() - 1));
    }
}

bool Record::remove(Key key) {
    auto* slot = const_cast<Slot*>(find(key));
    if (!slot) return false;

    // Holds key and value until the return, so whatever their release sets off meets a consistent
    // record. The index cell stays in place, so keys that were probed past it are still found.
    const Slot removed = std::exchange(*slot, {});
    ++holes_;
    digests_ = nullptr;
    closeHoles();
    return true;
}

void Record::clear() {
    // During a walk the slots are replaced by as many holes, because the walk will still look at
    // positions up to the end it noted at its start.
    const auto removed = std::exchange(slots_, std::vector<Slot>(walks_ > 0 ? slots_.size() : 0));
    holes_ = static_cast<uint32_t>(slots_.size());
    index_.clear();
    digests_ = nullptr;
}

void Record::closeHoles() {
    // Waits until more than half the slots are holes, which spreads the cost of moving: of 4
    // slots, 2 holes stay and 3 are closed.
    if (walks_ > 0 || size_t{holes_} * 2 <= slots_.size()) return;
    std::erase_if(slots_, [](const Slot& slot) { return !slot.key; });
    holes_ = 0;
    index_.clear();
}

std::vector<std::string> Record::keys() const {
    std::vector<std::string> keys;
    for (const Slot& slot : slots_) {
        if (slot.key) keys.emplace_back(slot.key->view());
    }
    return keys;
}

EntryRange Record::entries() const {
    return EntryRange(this);
}

// Digests form a chain with one link for each kept result, told apart by the address in `type`.
const Digest* Record::findDigest(const void* type) const {
    const Digest* digest = digests_.get();
    while (digest && digest->type_ != type) digest = digest->next_.get();
    return digest;
}

void Record::keepDigest(const void* type, const Ref<Digest>& digest) const {
    digest->type_ = type;
    digest->next_ = std::exchange(digests_, digest);
}

ItemRange::ItemRange(const Value& container) : record_(container.as<Record>()), list_(container.as<List>()) {
    if (!record_) return;
    // Fixed at the start, so entries added during the walk are not visited. Lists have no such
    // end: `reach` asks for their current size each time.
    recordEnd_ = record_->slots_.size();
    ++record_->walks_;
}

ItemRange::~ItemRange() {
    if (record_) --record_->walks_;
}

// Moves `position` past holes, so it has to succeed before `valueAt` or `entryAt` is called with
// that position.
bool ItemRange::reach(size_t& position) const {
    if (list_) return position < static_cast<size_t>(list_->size());
    while (position < recordEnd_ && !record_->slots_[position].key) ++position;
    return position < recordEnd_;
}

Value ItemRange::valueAt(size_t position) const {
    return list_ ? list_->at(static_cast<int>(position)) : record_->slots_[position].value;
}

Entry EntryRange::entryAt(size_t position) const {
    // A list has no keys, so its positions serve as texts: "0", "1" and so on.
    return {list_ ? Text(std::to_string(position)) : Text(record_->slots_[position].key), valueAt(position)};
}

}  // namespace quorin
