#pragma once

#include <atomic>

// The application's progress callback: takes a stage number 0..100 and returns 0 to go on,
// any other value to stop the run at once.
using OcrProgressFn = int (*)(int);

// The callback of the page being recognised on this thread: each page's run installs its own for the
// page (RecognizePage), and pages may be recognised on several threads at once.
extern thread_local OcrProgressFn gpfnOcrProgress;

// Reports stage number n and returns the callback's answer unchanged (0 when none is installed).
// A non-zero result makes the caller give up at once.
int CheckProgressStop(int n);

// The two counters the progress dialog's timer reads and the stop request it writes. The worker's
// callback writes the counters and reads the request; the GUI thread reads the counters and
// writes the request, so all three are atomics.
struct OcrProgressCounters
{
    std::atomic<int> nStage{0};   // last stage number of the current page
    std::atomic<int> nOverall{0}; // page index * 100 + stage number
    std::atomic<bool> bStop{false};

    // What the application's callback does with a stage number: -1 once a stop was requested,
    // else stores both counters and returns 0.
    int Report(int nPageIndex, int n)
    {
        if (bStop.load(std::memory_order_acquire))
            return -1;
        nStage.store(n, std::memory_order_relaxed);
        nOverall.store(nPageIndex * 100 + n, std::memory_order_relaxed);
        return 0;
    }
};

// Last stage number CheckProgressStop was asked about on this page, -1 before the first.
int GetLastReportedStage();
// Forgets the last reported stage (part of the engine reset).
void ResetProgressState();
