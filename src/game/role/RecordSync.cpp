/*
 * Gathers the delayed writes of the player's records, and brings records in from the device or the
 * server. On the way out, save parks one write per key in waiting_, and writeNow or flush hands
 * the due ones to writeTogether. On the way in, load has the versions checked, and compared then
 * installs the device's data, asks the server or goes back to load after kRetryMs; download skips
 * the comparison. Disposal ends both paths, and callbacks that arrive later do nothing.
 */
#include "game/role/RecordSync.h"

#include <algorithm>
#include <vector>

#include "game/role/RoleInfo.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

// The bag and the equipment are lists, so a player without any must start with a list and not a
// record.
Value emptyValueOf(Key key) {
    return key == RoleInfo::propKey || key == RoleInfo::equipKey ? Value::list() : Value::record();
}

}  // namespace

RecordSync::RecordSync(Ref<RoleInfo> role) : role_(std::move(role)) {}

// Defined here, where RoleInfo is a complete type, because destroying the role_ member may need
// it.
RecordSync::~RecordSync() = default;

// Waiting writes are dropped, so flush has to come first if they are to be kept. Letting go of
// role_ breaks the circle of references between the role and this object.
void RecordSync::dispose() {
    for (const auto& [key, waiting] : waiting_) Timer::clear(waiting.timer);
    waiting_.clear();
    Timer::clear(downloadRetry_);
    role_ = nullptr;
    Object::dispose();
}

void RecordSync::save(Key key, double delay, Write write) {
    if (isDisposed()) return;

    const std::string name(key.view());
    Waiting& waiting = waiting_[name];
    // A new save restarts the delay: asked for at 0 ms and again at 60 ms with a delay of 100, the
    // write runs once, at about 160 ms. Its new order number puts it behind keys asked for in
    // between.
    Timer::clear(waiting.timer);
    waiting.write = std::move(write);
    waiting.dueTime = Clock::now() + delay;
    waiting.order = nextOrder_++;
    if (delay == 0) return writeNow(name);
    waiting.timer = Timer::setTimeout(bind(&RecordSync::writeNow), delay, name);
}

void RecordSync::writeNow(const std::string& key) {
    if (!waiting_.contains(key)) return;

    // The others whose time has come go with it: apart, a kill between them could keep a purchase's payment
    // without its item.
    const double now = Clock::now();
    writeTogether([&](const std::string& name, const Waiting& waiting) {
        return name == key || waiting.dueTime <= now;
    });
}

// A write may itself ask for a save, which lands in waiting_ again, so this goes round until
// nothing is left.
void RecordSync::flush() {
    while (!waiting_.empty()) writeTogether([](const std::string&, const Waiting&) { return true; });
}

void RecordSync::writeTogether(const std::function<bool(const std::string& key, const Waiting&)>& isDue) {
    std::vector<Waiting> due;
    for (auto entry = waiting_.begin(); entry != waiting_.end();) {
        if (!isDue(entry->first, entry->second)) {
            ++entry;
            continue;
        }
        Timer::clear(entry->second.timer);
        // Entries leave the map before any write runs, so a save made by a write starts a fresh
        // entry.
        due.push_back(std::move(entry->second));
        entry = waiting_.erase(entry);
    }
    // The map is sorted by key, which says nothing about the order of asking.
    std::ranges::sort(due, {}, &Waiting::order);
    SaveLogic::getInstance()->writeTogether([&] {
        for (const Waiting& waiting : due) guard("saveFlushErr:", waiting.write);
    });
}

void RecordSync::load(const std::string& key, const Function& install) {
    if (isDisposed()) return;
    SaveLogic::getInstance()->checkServerVerFromKey(key, bind(&RecordSync::compared), {key, install});
}

void RecordSync::compared(const std::string& key, const Function& install) {
    if (isDisposed()) return;

    const auto store = SaveLogic::getInstance();
    const Value stored = store->readFromSql("sv_" + key);
    // In local mode there is no server version to wait for, so the device's data is taken as it
    // is.
    const Value serverVersion = store->isLocalMode() ? Value() : role_->serVerData.opt("sv_" + key);
    // The server has a newer record and would not give it. Playing on would upload over it.
    if (serverVersion.isPresent() && !(stored.opt("ver").toNumber() >= serverVersion.toNumber())) {
        // The test reads "not at least", so a stored version that is not a number counts as older
        // too. Stored 4 against 5 retries; 5 against 5 goes on.
        return retryLoad(key, install);
    }
    if (const Value data = stored.opt("data"); data.isPresent()) {
        install(data);
        return;
    }

    // Older saves lie on the server under the bare key.
    askServer(key, [this, key, install](bool ok, const Value& data) {
        // The bare `this` is enough in this callback: askServer holds a reference until the reply
        // and drops the reply after disposal.
        if (!ok) return retryLoad(key, install);

        const Value value = data.isPresent() ? data : emptyValueOf(key);
        SaveLogic::getInstance()->saveToSql(key, value);
        install(value);
    });
}

void RecordSync::retryLoad(const std::string& key, const Function& install) {
    trace(key == RoleInfo::saveKey.view() || key == RoleInfo::saveSkillKey.view() ? "获取数据异常"
                                                                                  : "获取数据异常:(");
    // Going through load checks the version afresh each time. This timer's id is not kept; after
    // disposal, load simply returns.
    Timer::setTimeout(bind(&RecordSync::load), kRetryMs, key, install);
}

void RecordSync::download(const std::string& key, const Function& install) {
    if (isDisposed()) return;

    // A view of a literal, so the callback below can hold it for as long as it likes.
    const std::string_view what = key == RoleInfo::saveKey.view() ? "用户" : "技能";
    Util::showLoadingLabel(fmt::format("正在更新服务器{}数据到本地", what));
    Timer::clear(downloadRetry_);
    askServer(key, [this, key, install, what](bool ok, const Value& data) {
        if (ok) {
            install(data);
            return;
        }
        Util::showLoadingLabel(fmt::format("从服务器获取{}数据到本地异常，稍后重试...", what));
        downloadRetry_ = Timer::setTimeout(bind(&RecordSync::download), kRetryMs, key, install);
    });
}

void RecordSync::askServer(const std::string& key, const Function& then) {
    // With no transport, as in a test scene, the device's copy is all there is.
    if (!Util::httpConnect) {
        // Success without data: compared turns it into an empty list or record.
        then(true, nullptr);
        return;
    }
    SaveLogic::getInstance()->getFromServer(key, [self = Ref(this), then](bool ok, const Value& data) {
        if (!self->isDisposed()) then(ok, data);
    });
}

}  // namespace quorin
