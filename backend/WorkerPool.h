#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace relmap::backend {

// Runs posted tasks on up to maxThreads threads, started as the load asks for them (a task
// finds an idle thread or starts one) and kept until shutdown. Beyond maxThreads busy, tasks
// wait their turn in order. Thread-safe.
class WorkerPool
{
public:
    explicit WorkerPool(std::size_t maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void post(std::function<void()> task);
    // Runs task on the pool and waits for its result.
    template <class Task> auto call(Task task) -> decltype(task())
    {
        // Shared, so that the worker still holds the task while it finishes after the result
        // has woken the caller.
        auto job = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
        auto result = job->get_future();
        post([job] { (*job)(); });
        return result.get();
    }
    // Tasks posted and not yet started.
    std::size_t waiting() const;
    // Runs what is queued, then joins every thread. Later posts are dropped.
    void shutdown();

private:
    void work();

    const std::size_t m_maxThreads;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace relmap::backend
