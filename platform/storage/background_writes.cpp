#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/threads.h"
#include "platform/storage/replace_file.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;

namespace platform::storage {

void PendingWrite::wait() const {
    if (state_) finishWrite(file_);
}

bool PendingWrite::failed() const {
    return state_ && state_->load() == Outcome::Failed;
}

bool PendingWrite::done() const {
    return !state_ || state_->load() != Outcome::Queued;
}

namespace {

using Outcome = PendingWrite::Outcome;
using State = std::shared_ptr<std::atomic<Outcome>>;

void land(const fs::path& file, std::string_view bytes, std::atomic<Outcome>& state) {
    state = replaceFile(file, bytes) ? Outcome::Written : Outcome::Failed;
}

// One thread takes the writes in the order they were queued, so a later write to a file always
// lands after an earlier one. A write still waiting takes the bytes of a later one to the same
// file: only the newest contents matter, and the file never goes back to older ones.
class Writer {
public:
    // Lets the thread write what is queued, then ends it.
    void stop() {
        {
            std::unique_lock lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    State queue(const fs::path& file, std::string bytes) {
        std::unique_lock lock(mutex_);
        for (Job& job : jobs_) {
            if (job.file == file) {
                job.bytes = std::move(bytes);
                return job.state;
            }
        }
        jobs_.push_back({file, std::move(bytes), std::make_shared<std::atomic<Outcome>>()});
        State state = jobs_.back().state;
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        lock.unlock();
        wake_.notify_all();
        return state;
    }

    // Returns once no queued or running write targets `file` (any file when empty).
    void settle(const fs::path& file) {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return !busyWith(file); });
    }

    // After a fork the child has no writer thread, and the parent's queue is the parent's to write.
    void lockForFork() { mutex_.lock(); }
    void unlockAfterFork() { mutex_.unlock(); }

private:
    struct Job {
        fs::path file;
        std::string bytes;
        State state;
    };

    bool busyWith(const fs::path& file) const {
        if (running_ && (file.empty() || *running_ == file)) return true;
        for (const Job& job : jobs_)
            if (file.empty() || job.file == file) return true;
        return false;
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, with nothing left to write
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = job.file;
            lock.unlock();
            land(job.file, job.bytes, *job.state);
            lock.lock();
            running_.reset();
            settled_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::deque<Job> jobs_;
    std::optional<fs::path> running_;
    bool stopping_ = false;
    std::thread thread_;
};

Writer* writer = nullptr;

void stopWriter() {
    writer->stop();
}

// Made on first use and never freed, so a forked child can leave its parent's copy alone; a
// normal exit still writes out what is queued.
Writer& theWriter() {
    static const bool made = [] {
        writer = new Writer;
        std::atexit(stopWriter);
        ::pthread_atfork([] { writer->lockForFork(); }, [] { writer->unlockAfterFork(); },
                         [] {
                             // The parent's thread did not come along, and its queue is the
                             // parent's to write.
                             writer->unlockAfterFork();
                             writer = new Writer;
                         });
        return true;
    }();
    (void)made;
    return *writer;
}

}  // namespace

PendingWrite writeFileAtomicSoon(const fs::path& file, std::string bytes) {
    if (!mayChange(file)) {
        return PendingWrite(file, std::make_shared<std::atomic<Outcome>>(Outcome::Failed));
    }
    // Without the flush a write waits for no disk, so there is nothing to move off the caller.
    if (!kThreadsAvailable || !flushesToDisk()) {
        finishWrite(file);
        auto state = std::make_shared<std::atomic<Outcome>>();
        land(file, bytes, *state);
        return PendingWrite(file, std::move(state));
    }
    return PendingWrite(file, theWriter().queue(file, std::move(bytes)));
}

void finishWrite(const fs::path& file) {
    if (kThreadsAvailable && writer) writer->settle(file);
}

void finishWrites() {
    finishWrite(fs::path());
}

}  // namespace platform::storage
