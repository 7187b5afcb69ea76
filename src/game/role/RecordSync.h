#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin {

class RoleInfo;

/// Carries the versioned records of the player between memory, the device and the server. Its timers are on
/// the wall clock, so neither a pause nor a scene change holds up a save.
class RecordSync : public Object {
public:
    static constexpr double kRetryMs = 3000;

    using Write = std::function<void()>;

    explicit RecordSync(Ref<RoleInfo> role);
    /// Nothing is written or installed from then on.
    void dispose() override;

    /// Runs `write` after the delay, in place of the one that is waiting under that key. Writes that fall due
    /// together, such as the gold and the bag of one purchase, reach the device together or not at all.
    void save(Key key, double delay, Write write);
    /// Writes everything that is waiting, together.
    void flush();

    /// Brings a key in step with the server and calls `install` with its data, however long that takes.
    void load(const std::string& key, const Function& install);
    /// Asks the server for the record under the bare key until it answers; `install` takes its data, if any.
    void download(const std::string& key, const Function& install);

private:
    struct Waiting {
        Timer::Id timer = 0;
        double dueTime = 0;
        /// Keeps the order in which writes that are due together were asked for.
        int order = 0;
        Write write;
    };

    ~RecordSync() override;

    void writeNow(const std::string& key);
    /// Takes out the waiting writes that `isDue` picks and runs them in one store transaction.
    void writeTogether(const std::function<bool(const std::string& key, const Waiting&)>& isDue);
    void compared(const std::string& key, const Function& install);
    void retryLoad(const std::string& key, const Function& install);
    /// `then` takes (ok, data).
    void askServer(const std::string& key, const Function& then);

    Ref<RoleInfo> role_;
    std::map<std::string, Waiting, std::less<>> waiting_;
    Timer::Id downloadRetry_ = 0;
    int nextOrder_ = 0;
};

}  // namespace quorin
