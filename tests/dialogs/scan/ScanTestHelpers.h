#pragma once

#include "kit/SaneTestBackend.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

// Runs the event loop until the signal comes or the time is up; true when it came.
template <typename Sender, typename Signal> bool WaitForSignal(Sender* sender, Signal signal, int timeoutMs)
{
    QEventLoop loop;
    bool bCame = false;
    QObject::connect(sender, signal, &loop, [&]() {
        bCame = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return bCame;
}

using kit::SaneTestBackend;
