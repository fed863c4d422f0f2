// The picture worker: work off the posting thread, newest first, one job per key, pruned when nobody waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "art/PictureWorker.h"

using art::Image;
using art::PictureWorker;

namespace {

// Holds the worker inside a job until released, so the queue behind it can be arranged.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    // Both flags are guarded by m and are never reset, so a gate serves for one hold only.
    bool entered = false, open = false;
    // Waiting releases m, which lets WaitEntered and Open take the lock meanwhile. The predicate
    // also covers an Open that came first: Hold then returns without blocking.
    void Hold() {
        std::unique_lock<std::mutex> l(m);
        entered = true;
        cv.notify_all();
        cv.wait(l, [this] { return open; });
    }
    // The time limit keeps a worker that never starts from hanging the test here. The outcome is
    // not reported to the caller.
    void WaitEntered() {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::seconds(10), [this] { return entered; });
    }
    void Open() {
        std::lock_guard<std::mutex> l(m);
        open = true;
        cv.notify_all();
    }
};

// The width doubles as a label: Pixel(8) is 8 x 1 with 32 bytes of 255, so a result's width tells
// which job made it.
Image Pixel(int w) {
    Image img;
    img.width = w;
    img.height = 1;
    img.rgba.assign(static_cast<size_t>(w) * 4, 255);
    return img;
}

bool TakeWithin(uint64_t key, PictureWorker::Done& out) {
    for (int i = 0; i < 10000; ++i) {  // bounded: ten seconds at most
        if (PictureWorker::Take(key, out)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The worker's mode and queue are static and outlive a test, so each test must leave the queue
// empty and background mode off for the next one.
class PictureWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { PictureWorker::SetBackground(true); }
    void TearDown() override {
        PictureWorker::Clear();
        PictureWorker::SetBackground(false);
    }
};

}  // namespace

TEST_F(PictureWorkerTest, TheNewestQueuedRunsFirstAndEachKeyRunsOnce) {
    Gate gate;
    std::mutex m;
    std::vector<int> ran;
    auto job = [&](int id) {
        // id is copied because job's parameter is gone by the time the worker calls the inner
        // lambda. The mutex and the list are captured by reference and must outlive the jobs.
        return [&, id](std::string&) {
            std::lock_guard<std::mutex> l(m);
            ran.push_back(id);
            return Pixel(id);
        };
    };
    // This job keeps the worker busy while the others are queued. Without it the worker could
    // start key 1 before 2 and 3 were posted, and the order would depend on timing.
    PictureWorker::Post(100, [&](std::string&) {
        gate.Hold();
        return Pixel(1);
    });
    gate.WaitEntered();
    PictureWorker::Post(1, job(1));
    PictureWorker::Post(2, job(2));
    PictureWorker::Post(3, job(3));
    // A replaced or added job would put 20 into the list, so the expected 3, 2, 1 shows that the
    // first job for the key is kept and does not move ahead of 3.
    PictureWorker::Post(2, job(20));  // already queued: not a second job
    EXPECT_TRUE(PictureWorker::Pending(2));
    EXPECT_FALSE(PictureWorker::Pending(4));
    gate.Open();
    PictureWorker::Done d;
    // Collecting all four results first means that no job is still appending when ran is read
    // without its mutex.
    for (uint64_t k : {100, 1, 2, 3}) ASSERT_TRUE(TakeWithin(k, d)) << k;
    EXPECT_EQ(ran, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(PictureWorker::Pending(2)) << "taken";
}

TEST_F(PictureWorkerTest, PrunedWorkNeverRunsAndErrorsComeBackWithTheResult) {
    Gate gate;
    bool prunedRan = false;
    PictureWorker::Post(100, [&](std::string&) {
        gate.Hold();
        return Pixel(1);
    });
    gate.WaitEntered();
    PictureWorker::Post(7, [&](std::string&) {
        prunedRan = true;
        return Pixel(7);
    });
    PictureWorker::Post(8, [](std::string& error) {
        error = "cannot read brindle_0008.png";
        return Pixel(8);
    });
    // The predicate answers which keys to keep: 7 is dropped, while 8 stays in the queue.
    PictureWorker::Prune([](uint64_t key) { return key != 7; });
    EXPECT_FALSE(PictureWorker::Pending(7));
    EXPECT_TRUE(PictureWorker::Pending(100)) << "running work is not pruned";
    gate.Open();
    PictureWorker::Done d;
    ASSERT_TRUE(TakeWithin(8, d));
    EXPECT_EQ(d.error, "cannot read brindle_0008.png");
    EXPECT_EQ(d.image.width, 8);
    ASSERT_TRUE(TakeWithin(100, d));
    EXPECT_FALSE(prunedRan);
    EXPECT_FALSE(PictureWorker::Take(7, d));
}

TEST_F(PictureWorkerTest, WithoutTheBackgroundWorkRunsWherePosted) {
    // This overrides the fixture's setting. Post now runs the job before it returns, so ranOn is
    // already set and a single Take succeeds without polling.
    PictureWorker::SetBackground(false);
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    PictureWorker::Post(5, [&](std::string&) {
        ranOn = std::this_thread::get_id();
        return Pixel(5);
    });
    EXPECT_TRUE(ranOn == caller) << "ran on another thread";
    PictureWorker::Done d;
    ASSERT_TRUE(PictureWorker::Take(5, d)) << "ready at once";
    EXPECT_EQ(d.image.width, 5);
}

TEST_F(PictureWorkerTest, WaitRunsQueuedWorkAtOnceAndWaitsForRunningWork) {
    Gate gate;
    PictureWorker::Post(100, [&](std::string&) {
        gate.Hold();
        return Pixel(100);
    });
    gate.WaitEntered();
    std::thread::id ranOn;
    PictureWorker::Post(9, [&](std::string&) {
        ranOn = std::this_thread::get_id();
        return Pixel(9);
    });
    PictureWorker::Done d;
    // The gate is still closed, so the worker cannot reach key 9. Wait has to take the job out of
    // the queue and run it on the calling thread; waiting for the worker would never end.
    ASSERT_TRUE(PictureWorker::Wait(9, d)) << "queued behind a held job, yet done without it";
    EXPECT_EQ(d.image.width, 9);
    EXPECT_TRUE(ranOn == std::this_thread::get_id()) << "run by the waiter";
    // A key with no job and no result gives false instead of blocking.
    EXPECT_FALSE(PictureWorker::Wait(12345, d)) << "never posted";
    // The main thread is about to block in Wait, so another thread has to open the gate. The 20 ms
    // make it likely that Wait is already waiting by then, but the result is the same if it is
    // not.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    ASSERT_TRUE(PictureWorker::Wait(100, d));
    EXPECT_EQ(d.image.width, 100);
    // Destroying a std::thread that has not been joined ends the program, and the thread also uses
    // gate by reference.
    opener.join();
}

TEST_F(PictureWorkerTest, DiscardedWorkLeavesNothingAndDetachedWorkRunsWithNothingToTake) {
    Gate gate;
    PictureWorker::Post(100, [&](std::string&) {
        gate.Hold();
        return Pixel(100);
    });
    gate.WaitEntered();
    bool wrote = false;
    PictureWorker::PostDetached(200, [&] { wrote = true; });
    PictureWorker::Discard(100);  // running: its result goes when it ends
    gate.Open();
    PictureWorker::Clear();  // waits for the running job; the detached one may have been dropped with the queue
    PictureWorker::Done d;
    EXPECT_FALSE(PictureWorker::Take(100, d));
    // Posted after Clear, so unlike key 200 it cannot be dropped along with the old queue.
    PictureWorker::PostDetached(201, [&] { wrote = true; });
    // A detached job leaves no result for TakeWithin to find, so its end is seen by polling
    // Pending, again for at most 10000 short sleeps.
    for (int i = 0; i < 10000 && PictureWorker::Pending(201); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(wrote);
    EXPECT_FALSE(PictureWorker::Take(201, d)) << "nothing kept";
}
