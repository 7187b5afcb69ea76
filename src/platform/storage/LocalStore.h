#pragma once

#include <string>
#include <string_view>

#include "platform/storage/File.h"
#include "runtime/Value.h"

namespace quorin {

/// A named record that outlives the process. It is changed in memory, and reaches the disk only by `flush`.
class LocalStore final : public Counted {
public:
    /// Any text can be a name, and a name that is already open gives the same store. A damaged file is set
    /// aside and reported, and the store starts empty; one that cannot be read at all throws.
    static Ref<LocalStore> open(std::string_view name);
    /// Forgets the open stores without flushing, as the end of the process does.
    static void closeAll();

    /// The stored value itself, not a copy; undefined when there is none.
    Value get(Key key) const { return data_[key]; }
    void set(Key key, Value value) { data_.set(key, std::move(value)); }
    /// True when the key was there.
    bool remove(Key key) { return data_.remove(key); }
    void clear() { data_.as<Record>()->clear(); }
    /// The live record of all keys.
    const Value& data() const { return data_; }

    /// Throws when the file cannot be written, and leaves both memory and the file as they were.
    void flush();
    const File& file() const { return file_; }

private:
    explicit LocalStore(File file);

    File file_;
    Value data_ = Value::record();
    /// What the file holds, which spares a flush that would change nothing its wait for the disk.
    std::string written_;
};

}  // namespace quorin
