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
    /// Writes the store that waits for the end of the turn, if any. For whoever may see the process end.
    static void flushWaiting();

    /// The stored value itself, not a copy; undefined when there is none.
    Value get(Key key) const { return data_[key]; }
    void set(Key key, Value value) { data_.set(key, std::move(value)); }
    /// True when the key was there.
    bool remove(Key key) { return data_.remove(key); }
    void clear() { data_.as<Record>()->clear(); }
    /// The live record of all keys.
    const Value& data() const { return data_; }

    /// Throws when the file cannot be written, and leaves both memory and the file as they were. A store that
    /// waits for the end of the turn is written first, so files change in the order of their flushes.
    void flush();
    /// Writes the store at the end of the present turn of the event loop, once however often it is asked, and
    /// logs a failure then; outside a turn, at once. Only one store waits at a time: another's flush writes
    /// it first, so a kill finds the files as some moment of the plain order of flushes left them.
    void flushSoon();
    const File& file() const { return file_; }

private:
    explicit LocalStore(File file);
    void write();

    File file_;
    Value data_ = Value::record();
    /// What the file holds, which spares a flush that would change nothing its wait for the disk.
    std::string written_;
};

}  // namespace quorin
