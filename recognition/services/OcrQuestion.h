#pragma once

#include <QMutex>
#include <QString>
#include <QWaitCondition>

// Answers of the questions the recognition worker asks: the standard button values of the platform's
// message box.
constexpr int kOcrAnswerOk = 0x400;
constexpr int kOcrAnswerYes = 0x4000;
constexpr int kOcrAnswerNo = 0x10000;
constexpr int kOcrAnswerCancel = 0x400000;

enum class OcrQuestionKind
{
    PageRotation,    // nothing was recognised: try the page turned? Yes or No
    FailedPage,      // no orientation was recognised: skip the page (Ok) or stop the run (Cancel)
    ReplaceFilePath, // the page's image became a turned copy: the main window updates its file list (Ok)
};

// One question of the worker to the GUI. Both sides hold it through a shared pointer, so its lock lives
// until the last of them lets go, whichever side finishes first. The first answer counts; a stop answers
// a pending question, and the GUI's later answer is then ignored.
class OcrQuestion
{
public:
    OcrQuestion(OcrQuestionKind kind, int nPageIndex, int nStatus, const QString& oldPath = QString(),
                const QString& newPath = QString())
        : m_kind(kind), m_nPageIndex(nPageIndex), m_nStatus(nStatus), m_oldPath(oldPath), m_newPath(newPath)
    {
    }

    OcrQuestionKind Kind() const { return m_kind; }
    int PageIndex() const { return m_nPageIndex; }
    // The status word as the worker put it in (the 1-based page number for the rotation question).
    int StatusOnEntry() const { return m_nStatusOnEntry; }
    const QString& OldPath() const { return m_oldPath; }
    const QString& NewPath() const { return m_newPath; }

    // The answer when nobody can be asked: go on (Yes, Ok, Ok).
    int DefaultAnswer() const
    {
        return m_kind == OcrQuestionKind::PageRotation ? kOcrAnswerYes : kOcrAnswerOk;
    }
    // The answer a stop gives: give the page up and end (No, Cancel, Ok).
    int StopAnswer() const
    {
        switch (m_kind) {
        case OcrQuestionKind::PageRotation:
            return kOcrAnswerNo;
        case OcrQuestionKind::FailedPage:
            return kOcrAnswerCancel;
        case OcrQuestionKind::ReplaceFilePath:
            break;
        }
        return kOcrAnswerOk;
    }

    // Any thread. Stores the answer and wakes the waiting worker; false when it was answered before.
    bool Answer(int nStatus)
    {
        QMutexLocker lock(&m_mutex);
        if (m_bAnswered)
            return false;
        m_bAnswered = true;
        m_nStatus = nStatus;
        m_answered.wakeAll();
        return true;
    }
    bool IsAnswered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_bAnswered;
    }
    // Worker thread: blocks until an answer is stored and returns it.
    int WaitForAnswer()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_bAnswered)
            m_answered.wait(&m_mutex);
        return m_nStatus;
    }

private:
    const OcrQuestionKind m_kind;
    const int m_nPageIndex;
    int m_nStatus;
    const int m_nStatusOnEntry = m_nStatus;
    const QString m_oldPath;
    const QString m_newPath;
    mutable QMutex m_mutex;
    QWaitCondition m_answered;
    bool m_bAnswered = false;
};
