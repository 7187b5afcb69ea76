#pragma once

#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin {

class RoleInfo;

/// Keeps the soul store in step with the server, entry by entry. An entry's `lver` is the time of its last
/// change, and the later one wins; an entry without `sver` has still to be uploaded.
class SoulSync : public Object {
public:
    explicit SoulSync(Ref<RoleInfo> role);
    void dispose() override;

    /// Writes the store on the device only.
    void write();
    /// Takes the place of a round that is waiting; whoever waited for that one now waits for this.
    void sync(const Function& finRet, double delay);

private:
    ~SoulSync() override;

    void pull();
    void pullRet(const Value& reply);
    void merge(const Value& serverEntry);
    void push(const Value& entry);
    void finish();

    Ref<RoleInfo> role_;
    Function finRet_;
    /// The delay of the next round, or of its retry.
    Timer::Id timer_ = 0;
};

}  // namespace quorin
