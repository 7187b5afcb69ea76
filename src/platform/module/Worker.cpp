/*
 * Runs a module's entry function on its own thread and carries encoded messages both ways.
 * Messages to the worker wait in a queue under a mutex until receive takes them; replies are
 * posted to the event loop, which calls the listener. Closing stops new messages but leaves queued
 * ones readable, and the destructor then joins the thread.
 */
#include "platform/module/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/module/Module.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"

namespace quorin {

/// The thread, and all that the two sides share. Messages cross in encoded form, since counts are not atomic.
class Worker::Link final : public WorkerPort {
public:
    using Main = void(WorkerPort&);

    // The thread starts here and uses the other members at once, so thread_ must stay declared
    // last.
    Link(Main* main, Listener onMessage)
        : listener_(std::make_shared<Listener>(std::move(onMessage))), thread_([this, main] { run(main); }) {}

    ~Link() {
        close();
        thread_.join();
    }

    void enqueue(std::string message) {
        const std::lock_guard lock(mutex_);
        if (isClosed_) return;
        // The pending mark travels with the message through the queue and into current_.
        inbox_.push_back({std::move(message), PendingIo::begin()});
        changed_.notify_one();
    }

    void setShared(const std::string& name, std::shared_ptr<const std::string> bytes) {
        const std::lock_guard lock(mutex_);
        if (bytes) {
            shared_[name] = std::move(bytes);
        } else {
            shared_.erase(name);
        }
    }

    Value receive() override {
        // Asking again means that the previous message is dealt with, so its pending mark is
        // dropped before the wait, not after it.
        current_ = {};
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return isClosed_ || !inbox_.empty(); });
        // Being closed is not enough to stop: with two messages left, two more calls deliver them
        // and the third returns undefined.
        if (inbox_.empty()) return {};

        current_ = std::move(inbox_.front());
        inbox_.pop_front();
        lock.unlock();
        return amf3::decode(current_.bytes);
    }

    void send(const Value& message) override {
        // Holds the listener weakly, so a reply that is run after the Link is gone does nothing.
        EventLoop::post([listener = std::weak_ptr(listener_), bytes = amf3::encode(message)] {
            if (const auto alive = listener.lock()) (*alive)(amf3::decode(bytes));
        });
    }

    std::shared_ptr<const std::string> shared(const std::string& name) override {
        const std::lock_guard lock(mutex_);
        const auto found = shared_.find(name);
        return found == shared_.end() ? nullptr : found->second;
    }

private:
    /// Virtual time stands still until the worker has dealt with it.
    struct Message {
        std::string bytes;
        PendingIo pending;
    };

    void close() {
        const std::lock_guard lock(mutex_);
        isClosed_ = true;
        changed_.notify_one();
    }

    void run(Main* main) {
        try {
            main(*this);
        } catch (const std::exception& error) {
            EventLoop::post(
                [line = fmt::format("The worker has failed: {}", error.what())] { report(line); });
        }
        // Closing precedes clearing, or a message could slip in between and stay pending with
        // nobody to read it. close locks the mutex itself, so it must also come before the lock
        // below.
        close();
        const std::lock_guard lock(mutex_);
        inbox_.clear();
        current_ = {};
    }

    const std::shared_ptr<Listener> listener_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Message> inbox_;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> shared_;
    bool isClosed_ = false;
    /// The worker's thread alone uses it.
    Message current_;
    std::thread thread_;
};

Worker::Worker(std::string_view module, Listener onMessage) {
    const auto main = Module::load(module).entry<Link::Main>("quorinWorkerMain");
    if (!main) fail("The module is no worker");
    link_ = std::make_unique<Link>(main, std::move(onMessage));
}

Worker::~Worker() = default;

void Worker::send(const Value& message) {
    link_->enqueue(amf3::encode(message));
}

void Worker::share(const std::string& name, std::string bytes) {
    // Sharing a name again replaces the pointer, not the bytes: a worker still holding the old one
    // keeps the old content.
    link_->setShared(name, std::make_shared<const std::string>(std::move(bytes)));
}

void Worker::unshare(const std::string& name) {
    link_->setShared(name, nullptr);
}

}  // namespace quorin
