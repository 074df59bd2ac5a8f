/*
 * Overlaps reading with parsing: the calling thread reads texts in index order into a shared
 * queue, and up to eight workers take them out and parse them. Parses may finish in any order, and
 * the call returns only after all workers have ended.
 */
#include "storage/ReadAndParse.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace relmap {

void ReadAndParse(size_t count, const std::function<QString(size_t)> &read,
                  const std::function<void(size_t, QString)> &parse)
{
    const size_t workers = std::min<size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 8});
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i)
            parse(i, read(i));
        return;
    }
    // A slot is taken before each read and freed after its parse, so at most 32 texts are queued
    // or being parsed.
    std::counting_semaphore<64> room(32);
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<size_t, QString>> queue;
    bool finished = false;
    // Declared last so that it is destroyed first: the threads are joined while the queue, mutex
    // and semaphore still exist.
    std::vector<std::jthread> pool;
    for (size_t w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (;;) {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return finished || !queue.empty(); });
                // Empty here implies finished, so remaining texts are parsed before a worker
                // leaves.
                if (queue.empty())
                    return;
                auto [index, text] = std::move(queue.front());
                queue.pop_front();
                lock.unlock();
                parse(index, std::move(text));
                room.release();
            }
        });
    }
    for (size_t i = 0; i < count; ++i) {
        room.acquire();
        QString text = read(i);
        {
            std::lock_guard lock(mutex);
            queue.emplace_back(i, std::move(text));
        }
        ready.notify_one();
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    ready.notify_all();
}

} // namespace relmap
