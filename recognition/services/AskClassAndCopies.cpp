/*
 * Turns one text question to the user into an out-layer id and a copy count. The registered asker
 * is shared by the whole process behind a mutex, and it runs on the application's thread while a
 * caller on another thread waits.
 */
#include "recognition/services/AskClassAndCopies.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

namespace {

QMutex gAskerMutex;
ClassAndCopiesAsker gAsker;

} // namespace

void SetClassAndCopiesAsker(ClassAndCopiesAsker asker)
{
    QMutexLocker lock(&gAskerMutex);
    gAsker = std::move(asker);
}

void ParseClassAndCopies(const QString& text, AxRCEInsertRequest& request)
{
    const QStringList pieces = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return;
    request.nOutLayerID = pieces[0].trimmed().toInt();
    request.nCopies = pieces[1].trimmed().toInt();
}

AxRCEInsertRequest AskClassAndCopies(const AxRCEInsertRequest& request)
{
    ClassAndCopiesAsker asker;
    {
        // The asker is copied and the lock released before the question is put, so an open dialog
        // does not hold up SetClassAndCopiesAsker.
        QMutexLocker lock(&gAskerMutex);
        asker = gAsker;
    }
    AxRCEInsertRequest answer = request;
    QString text = QStringLiteral("0, 1");
    bool accepted = false;
    if (asker) {
        const auto ask = [&] {
            accepted = asker(QStringLiteral("Select class and number of copies"),
                             QStringLiteral("Outlayer(ID), Num. Copies:"), text);
        };
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            ask();
        else
            QMetaObject::invokeMethod(app, ask, Qt::BlockingQueuedConnection);
    }
    if (!accepted || text.isEmpty()) {
        answer.nOutLayerID = -1;
        answer.nCopies = -1;
        return answer;
    }
    // answer still holds the caller's values here: "3" leaves both unchanged, while "3, x" gives 3
    // and 0.
    ParseClassAndCopies(text, answer);
    return answer;
}
