#include "dialogs/recognition/ClassAndCopiesQuestion.h"

#include "recognition/run/OcrModelSetup.h"

#include <QApplication>
#include <QInputDialog>
#include <QThread>

void AskClassAndCopies(std::pair<int, int>* pPair)
{
    bool bAccepted = false;
    QString text = QInputDialog::getText(nullptr, QObject::tr("Select class and number of copies"),
                                         QObject::tr("Outlayer(ID), Num. Copies:"), QLineEdit::Normal,
                                         QStringLiteral("0, 1"), &bAccepted);
    ApplyClassAndCopiesAnswer(text, bAccepted, pPair);
}

std::pair<int, int> RunOnGuiThreadBlocking(std::pair<int, int> pair)
{
    if (!qApp || QThread::currentThread() == qApp->thread()) {
        // Asking through a blocking hand-over from the GUI thread would wait on itself.
        AskClassAndCopies(&pair);
        return pair;
    }
    QMetaObject::invokeMethod(
        qApp, [&pair] { AskClassAndCopies(&pair); }, Qt::BlockingQueuedConnection);
    return pair;
}
