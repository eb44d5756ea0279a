#include "foundation/thread/CMThread.h"

#include <QMutexLocker>
#include <QtGlobal>
#include <typeinfo>

CMThread::CMThread() : QThread(nullptr) {}

CMThread::~CMThread()
{
    if (isRunning()) {
        // Once the worker procedure has returned (state stopped) only this base class's code is left to run.
        if (m_nState.load() != kStateStopped && m_bDerivedWorker.load()) {
            // A derived worker that is still running here runs on members that are already destroyed.
            // That is a fault in the derived class; say so loudly, then at least keep the base part valid
            // until the thread has ended, instead of freeing it under the running thread.
            qCritical(
                "CMThread: a derived worker was destroyed while running; its destructor must call Stop()");
            Q_ASSERT_X(false, "CMThread::~CMThread", "derived worker still running");
        }
        m_bStopRequested.store(true);
        wait();
    }
    m_nState.store(kStateStopped);
    m_hStarterThreadId.store(nullptr);
}

void CMThread::run()
{
    // Taking the start lock once orders this run after Start has recorded the running state, so the end's
    // stopped state can never be overwritten by it.
    {
        QMutexLocker lock(&m_StartLock);
    }
    // A worker started with the platform's own start() never went through Start: it is running now all the
    // same, and says so instead of reporting itself stopped for its whole run.
    int idle = kStateIdle;
    m_nState.compare_exchange_strong(idle, kStateRunning);
    m_bDerivedWorker.store(typeid(*this) != typeid(CMThread));
    ThreadProc();
    Terminate();
}

void CMThread::Start(int, bool)
{
    const int before = m_nState.load();
    if (before != kStateIdle && before != kStateStopped)
        return;
    {
        QMutexLocker lock(&m_StartLock);
        const int state = m_nState.load();
        if (state != kStateIdle && state != kStateStopped)
            return;
        // A previous run may have marked itself stopped and still be on its way out of the platform thread;
        // starting a thread that has not finished would do nothing and leave the state at running for ever.
        if (isRunning())
            wait();
        m_bDerivedWorker.store(typeid(*this) != typeid(CMThread));
        m_bStopRequested.store(false);
        m_nState.store(kStateStarting);
        start(QThread::InheritPriority);
        m_nState.store(kStateRunning);
        m_hStarterThreadId.store(QThread::currentThreadId());
    }
    while (m_nState.load() == kStateStarting)
        QThread::msleep(10);
}

void CMThread::Stop()
{
    m_bStopRequested.store(true);
    while (m_nState.load() == kStateStarting)
        QThread::msleep(10);
    if (isRunning() && QThread::currentThread() != this)
        wait();
    Terminate();
}

void CMThread::Terminate()
{
    m_bStopRequested.store(true);
    m_nState.store(kStateStopped);
    m_hStarterThreadId.store(nullptr);
}

void CMThread::RequestStop()
{
    m_bStopRequested.store(true);
}

bool CMThread::IsStopRequested() const
{
    return m_bStopRequested.load();
}

void CMThread::ThreadProc()
{
    while (!IsStopRequested())
        QThread::msleep(1);
}

bool CMThread::IsStopped() const
{
    const int state = m_nState.load();
    if (state == kStateStopped)
        return true;
    // Idle: never started. A platform start() that has not reached run() yet is already under way.
    return state == kStateIdle && !isRunning();
}

void CMThread::Sleep(unsigned long milliseconds)
{
    QThread::msleep(milliseconds);
}

Qt::HANDLE CMThread::GetCurrentThreadId()
{
    return QThread::currentThreadId();
}
