#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace quorin {

/// What a worker module sees of the game: the two message channels and the bytes shared by name. Its thread
/// may use plain data of its own, but no engine object and nothing that the game thread holds.
class WorkerPort {
public:
    /// Waits for the next message of the channel "mainToWorker". Undefined once the worker is to end.
    virtual Value receive() = 0;
    /// Puts a copy of the message on the channel "workerToMain".
    virtual void send(const Value& message) = 0;
    /// Null when nothing is shared under that name.
    virtual std::shared_ptr<const std::string> shared(const std::string& name) = 0;

protected:
    ~WorkerPort() = default;
};

/// A signed module that runs on a thread of its own and exchanges messages with the game thread.
/// The module defines `extern "C" void quorinWorkerMain(WorkerPort&)`.
class Worker {
public:
    using Listener = std::function<void(const Value& message)>;

    /// Throws unless `module` is a worker that this build has signed. The listener runs on the game thread.
    Worker(std::string_view module, Listener onMessage);
    /// Waits until the worker has read what was sent to it. Its replies are no longer delivered.
    ~Worker();

    void send(const Value& message);
    void share(const std::string& name, std::string bytes);
    void unshare(const std::string& name);

private:
    class Link;
    std::unique_ptr<Link> link_;
};

}  // namespace quorin
