#pragma once

#include <string>
#include <string_view>

#include "runtime/Function.h"
#include "runtime/Guard.h"

namespace quorin {

/// The one log of the program. Every line is printed. Errors always, and other lines while a developer is
/// watching, are also stored, shown in the on-device window and handed to the sinks.
class Log {
public:
    static constexpr Severity ERROR = Severity::Error;
    /// A notice of progress, such as a file being loaded.
    static constexpr Severity TIP = Severity::Tip;
    /// On reaching this many records, the older half is dropped.
    static constexpr int MAX_NUM = 500;

    static void debug(std::string_view str, Severity type = Severity::Plain);

    /// The stored records {str, type}, oldest first.
    static Ref<List> debugCatch();
    /// The stored texts, each followed by a line feed.
    static std::string getDebugString();

    /// A sink is called with each record that is stored.
    static void addAppendLogFun(const Function& fun);
    static void removeAppendLogFun(const Function& fun);

    /// Forgets the records and stores no more until `start`; printing goes on.
    static void clearAndStop();
    static void start();
};

}  // namespace quorin
