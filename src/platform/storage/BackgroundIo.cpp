#include "platform/storage/BackgroundIo.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/time/EventLoop.h"

namespace quorin::BackgroundIo {
namespace {

/// What a job read, or none for a file that is missing, which is an ordinary answer and no error to throw.
using Work = std::function<std::optional<std::string>()>;

struct Job {
    Id id = 0;
    Work work;
    PendingIo pending;
};

/// Callbacks may hold references, so they never leave the game thread.
std::unordered_map<Id, Callback>& callbacks() {
    static auto& waiting = *new std::unordered_map<Id, Callback>;
    return waiting;
}

void deliver(Id id, Result& result) {
    const auto waiting = callbacks().extract(id);
    if (waiting && waiting.mapped()) waiting.mapped()(result);
}

/// The thread that does the jobs. It finishes those that are queued before the process ends.
class Worker {
public:
    void add(Job job) {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        changed_.notify_one();
    }

    void drop(Id id) {
        const std::lock_guard lock(mutex_);
        std::erase_if(jobs_, [id](const Job& job) { return job.id == id; });
    }

private:
    void run(const std::stop_token& stop) {
        while (true) {
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            perform(job);
        }
    }

    static void perform(const Job& job) {
        const auto result = std::make_shared<Result>();
        try {
            if (auto bytes = job.work()) {
                result->bytes = std::move(*bytes);
            } else {
                result->error = "no such file";
            }
        } catch (const std::exception& error) {
            result->error = error.what();
        }
        EventLoop::post([id = job.id, result] { deliver(id, *result); });
    }

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_;
    std::jthread thread_{[this](const std::stop_token& stop) { run(stop); }};
};

Worker& files() {
    static Worker worker;
    return worker;
}

/// Apart from the files, so that a decode never waits for a write to reach the disk.
Worker& computing() {
    static Worker worker;
    return worker;
}

Id start(Work work, Callback done, Worker& worker = files()) {
    static Id lastId = 0;
    Job job{++lastId, std::move(work), PendingIo::begin()};
    callbacks().emplace(lastId, std::move(done));
    worker.add(std::move(job));
    return lastId;
}

}  // namespace

Id read(File file, Callback done) {
    return start([file = std::move(file)] { return std::optional(file.read()); }, std::move(done));
}

Id readIfExists(File file, Callback done) {
    return start([file = std::move(file)] { return file.readIfExists(); }, std::move(done));
}

Id write(File file, std::string bytes, File::Survives survives, Callback done) {
    auto work = [file = std::move(file), bytes = std::move(bytes), survives] {
        file.write(bytes, survives);
        return std::optional(std::string());
    };
    return start(std::move(work), std::move(done));
}

Id run(std::function<void()> work, Callback done) {
    auto job = [work = std::move(work)] {
        work();
        return std::optional(std::string());
    };
    return start(std::move(job), std::move(done), computing());
}

void cancel(Id id) {
    if (!callbacks().extract(id)) return;
    files().drop(id);
    computing().drop(id);
}

}  // namespace quorin::BackgroundIo
