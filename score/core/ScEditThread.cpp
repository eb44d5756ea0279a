/*
 * Compares the calling thread with the one the application object lives in.
 */
#include "score/core/ScEditThread.h"

#include <QCoreApplication>
#include <QThread>

bool IsScoreEditThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
