#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

// The base of every worker thread: a platform thread with a state that other threads can poll, a stop request
// that the worker procedure polls, and a start that returns only once the thread runs.
//
// Stop protocol: the controlling thread calls RequestStop and then waits for the end, either by polling
// IsStopped in short steps or by the platform's wait(); no worker is ever ended by force, so every ThreadProc
// must look at IsStopRequested often and return soon after it turns true.
//
// A derived worker must stop and wait in its OWN destructor (call Stop()): by the time this base destructor
// runs, the derived members are gone, and a worker still running its derived ThreadProc would run on them.
class CMThread : public QThread
{
public:
    enum State
    {
        kStateIdle = 0,
        kStateStarting = 1,
        kStateRunning = 2,
        // There is no state 3.
        kStateStopped = 4,
    };

    CMThread();
    ~CMThread() override;

    // Platform thread entry: the worker procedure, then Terminate.
    void run() override;

    // Starts the worker and returns once it runs; does nothing while a run is starting or running.
    // Both parameters are kept for callers that pass them and are not used.
    virtual void Start(int unusedPriority = 0, bool unusedFlag = false);
    // Requests the stop and waits until the worker has ended.
    virtual void Stop();
    // Marks the worker stopped (state 4) and forgets the starter; neither ends nor waits for the thread.
    virtual void Terminate();
    virtual void RequestStop();
    virtual bool IsStopRequested() const;
    // The worker procedure; the default sleeps in 1 ms steps until a stop is requested.
    virtual void ThreadProc();

    bool IsRunning() const { return m_nState.load() == kStateRunning; }
    // True when no worker procedure is running: never started, or ended.
    bool IsStopped() const;
    int GetState() const { return m_nState.load(); }
    // Hook for workers that do set-up on their own thread; does nothing here.
    void OnThreadStart() {}

    static void Sleep(unsigned long milliseconds);
    static Qt::HANDLE GetCurrentThreadId();

protected:
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<Qt::HANDLE> m_hStarterThreadId{nullptr};
    std::atomic<int> m_nState{kStateIdle};
    QMutex m_StartLock;
    QWaitCondition m_WaitCondition;

private:
    // True when the object is of a derived class; only then can a running worker outlive its own members.
    std::atomic<bool> m_bDerivedWorker{false};
};
