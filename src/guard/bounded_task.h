// A call into something that may never answer (a sound server that accepts
// and then says nothing), made on a thread of its own so that the caller
// waits for it only so long.
#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Runs work on its own thread and waits at most timeout_ms for its result,
// calling between() every few milliseconds meanwhile (it may end the
// process). When the time is up, the caller goes on without a result; should
// work end after all, its result is handed to abandoned() on that thread, to
// undo what it did.
template <class T>
std::optional<T> run_bounded(std::function<T()> work, std::function<void(T)> abandoned, double timeout_ms,
                             const std::function<void()>& between) {
    struct shared {
        std::mutex m;
        std::condition_variable done;
        std::optional<T> result;
        bool given_up = false;
    };
    auto s = std::make_shared<shared>();
    std::thread([s, work = std::move(work), abandoned = std::move(abandoned)] {
        T result = work();
        std::unique_lock<std::mutex> lock(s->m);
        if (s->given_up) {
            lock.unlock();
            abandoned(std::move(result));
            return;
        }
        s->result = std::move(result);
        s->done.notify_all();
    }).detach();
    using clock = std::chrono::steady_clock;
    const clock::time_point give_up = clock::now() + std::chrono::duration_cast<clock::duration>(
                                                         std::chrono::duration<double, std::milli>(timeout_ms));
    std::unique_lock<std::mutex> lock(s->m);
    while (!s->result) {
        const clock::time_point now = clock::now();
        if (now >= give_up) {
            s->given_up = true;
            return std::nullopt;
        }
        s->done.wait_until(lock, std::min<clock::time_point>(give_up, now + std::chrono::milliseconds(10)));
        if (s->result) break;
        lock.unlock();
        between();
        lock.lock();
    }
    return std::move(s->result);
}
