// The picture worker: a queue, one thread, and the finished images waiting for the main thread to take them.
#include "art/PictureWorker.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace art {
namespace {

// Runs keyed jobs on one lazily started thread, or directly in Post while background mode is off.
// A background job moves from the queue to the running slot and then, if its result is wanted,
// into a map of finished results until it is taken. One mutex guards the queue, the running state
// and the results, and it is released while a job's work runs. The static PictureWorker functions
// forward to a single shared instance.
struct Queued {
  uint64_t key;
  PictureWorker::Work work;
  bool keep = true;  // the result waits to be taken
};

class Worker {
 public:
  // Queued jobs are dropped unrun, but a running one is finished because join waits for it.
  // Setting stop_ under the lock keeps the thread from missing the change between testing its
  // condition and going to sleep.
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      queue_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool background = false;

  void Post(uint64_t key, PictureWorker::Work work, bool keep = true) {
    if (!background) {
      PictureWorker::Done d;
      d.key = key;
      // The work runs before the lock is taken, so a slow job does not hold up other callers.
      d.image = work(d.error);
      if (!keep) return;
      std::lock_guard<std::mutex> lock(m_);
      done_[key] = std::move(d);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      if (IsPendingLocked(key)) return;
      queue_.push_back({key, std::move(work), keep});
      // The first background job starts the thread. Doing so under the lock prevents two posting
      // threads from both starting one.
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    cv_.notify_one();
  }

  bool Pending(uint64_t key) {
    std::lock_guard<std::mutex> lock(m_);
    return IsPendingLocked(key);
  }

  bool Take(uint64_t key, PictureWorker::Done& out) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = done_.find(key);
    if (it == done_.end()) return false;
    out = std::move(it->second);
    done_.erase(it);
    return true;
  }

  // Handles three states: a queued job is pulled out and run by the caller, a running one is
  // waited for, and a finished one is handed over at once.
  bool Wait(uint64_t key, PictureWorker::Done& out) {
    std::unique_lock<std::mutex> lock(m_);
    auto q = std::find_if(queue_.begin(), queue_.end(), [key](const Queued& j) { return j.key == key; });
    if (q != queue_.end()) {
      // Not started: it runs here rather than behind whatever else is queued.
      Queued job = std::move(*q);
      queue_.erase(q);
      // The work must run unlocked, or the thread and other callers would stall for its whole
      // length.
      lock.unlock();
      out = {};
      out.key = key;
      out.image = job.work(out.error);
      return true;
    }
    // Waits only for this key, not for an empty queue. The result is stored before running_ falls,
    // so the lookup below finds it unless it was discarded.
    idle_.wait(lock, [this, key] { return !(running_ && runningKey_ == key); });
    auto it = done_.find(key);
    if (it == done_.end()) return false;
    out = std::move(it->second);
    done_.erase(it);
    return true;
  }

  void Discard(uint64_t key) {
    std::lock_guard<std::mutex> lock(m_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [key](const Queued& q) { return q.key == key; }),
                 queue_.end());
    done_.erase(key);
    // A running job cannot be stopped, so this flag makes Loop drop its result.
    if (running_ && runningKey_ == key) discardRunning_ = true;
  }

  void Prune(const std::function<bool(uint64_t)>& keep) {
    // The callback runs with the mutex held, so it must not call back into the worker: the mutex
    // is not recursive.
    std::lock_guard<std::mutex> lock(m_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return !keep(q.key); }),
                 queue_.end());
  }

  void Clear() {
    std::unique_lock<std::mutex> lock(m_);
    queue_.clear();
    // The results are cleared after this wait because the running job may still add one while it
    // finishes.
    idle_.wait(lock, [this] { return !running_; });
    done_.clear();
  }

 private:
  // The caller must hold m_; locking here again would deadlock.
  bool IsPendingLocked(uint64_t key) const {
    if (running_ && runningKey_ == key) return true;
    if (done_.count(key)) return true;
    return std::any_of(queue_.begin(), queue_.end(), [key](const Queued& q) { return q.key == key; });
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      // Taking from the back runs the newest job first, so older ones wait while new ones keep
      // arriving.
      Queued job = std::move(queue_.back());
      queue_.pop_back();
      running_ = true;
      runningKey_ = job.key;
      // Detached work starts out as discarded, which also resets the flag left by the previous
      // job.
      discardRunning_ = !job.keep;
      lock.unlock();
      PictureWorker::Done d;
      d.key = job.key;
      d.image = job.work(d.error);
      job.work = nullptr;  // what the work holds goes now, not under the lock
      lock.lock();
      if (!discardRunning_) done_[d.key] = std::move(d);
      running_ = false;
      // Wakes every waiter, since several threads may be waiting for different keys or for the
      // worker to go idle.
      idle_.notify_all();
    }
  }

  std::mutex m_;
  // cv_ tells the thread about new jobs or the stop; idle_ tells waiting callers that a job has
  // ended.
  std::condition_variable cv_, idle_;
  std::deque<Queued> queue_;
  std::unordered_map<uint64_t, PictureWorker::Done> done_;
  bool running_ = false;
  bool discardRunning_ = false;
  // Meaningful only while running_ is true; the old key stays here afterwards.
  uint64_t runningKey_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

Worker& W() {
  static Worker w;
  return w;
}

}  // namespace

void PictureWorker::SetBackground(bool on) { W().background = on; }
bool PictureWorker::Background() { return W().background; }
void PictureWorker::Post(uint64_t key, Work work) { W().Post(key, std::move(work)); }
void PictureWorker::PostDetached(uint64_t key, std::function<void()> work) {
  // Wraps the job as ordinary work with an empty image, which Post then throws away because keep
  // is false.
  W().Post(
      key,
      [work = std::move(work)](std::string&) {
        work();
        return Image{};
      },
      false);
}
bool PictureWorker::Wait(uint64_t key, Done& out) { return W().Wait(key, out); }
void PictureWorker::Discard(uint64_t key) { W().Discard(key); }
bool PictureWorker::Pending(uint64_t key) { return W().Pending(key); }
bool PictureWorker::Take(uint64_t key, Done& out) { return W().Take(key, out); }
void PictureWorker::Prune(const std::function<bool(uint64_t)>& keep) { W().Prune(keep); }
void PictureWorker::Clear() { W().Clear(); }

}  // namespace art
