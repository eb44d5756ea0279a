#pragma once

#include <thread>
#include <vector>

// Runs work on nThreads threads at once, the calling thread being one of them, and returns when all are done.
// work takes its next task from shared state of its own until none is left.
template <typename Work> void RunOnThreads(int nThreads, Work&& work)
{
    std::vector<std::thread> threads;
    for (int t = 1; t < nThreads; ++t)
        threads.emplace_back([&work] { work(); });
    work();
    for (std::thread& thread : threads)
        thread.join();
}
