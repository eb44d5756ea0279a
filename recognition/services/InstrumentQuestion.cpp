/*
 * Carries a question from the recognition worker to a slot on the receiver's thread through one
 * process-wide object. Connect has to succeed before Ask can do anything, and Reset returns to the
 * unconnected state.
 */
#include "recognition/services/InstrumentQuestion.h"

#include <QCoreApplication>
#include <QThread>

InstrumentQuestion* InstrumentQuestion::Get()
{
    static InstrumentQuestion* question = [] {
        auto* object = new InstrumentQuestion;
        // Owned by the application object when there is one, so it goes with it.
        if (QCoreApplication::instance()) {
            // The move comes before setParent because Qt requires parent and child to share a
            // thread and does not move an object that has a parent.
            object->moveToThread(QCoreApplication::instance()->thread());
            object->setParent(QCoreApplication::instance());
        }
        return object;
    }();
    return question;
}

bool InstrumentQuestion::Connect(QObject* receiver)
{
    InstrumentQuestion* question = Get();
    // Dropping the old connection first means that Connect(nullptr) or a failed connect leaves no
    // receiver, and Ask then returns false.
    Reset();
    if (!receiver)
        return false;
    // A queued connection stores its arguments by metatype, so the pointer type must be registered
    // under the name used in the signature.
    qRegisterMetaType<std::vector<CScStaff*>*>("std::vector<CScStaff*>*");
    question->m_connection = QObject::connect(
        question, SIGNAL(onOCRChangeInstrument(std::vector<CScStaff*>*)), receiver,
        SLOT(cmd_notifyOCRChangeInstrument(std::vector<CScStaff*>*)), Qt::BlockingQueuedConnection);
    if (!question->m_connection)
        return false;
    question->m_pReceiver = receiver;
    return true;
}

void InstrumentQuestion::Reset()
{
    InstrumentQuestion* question = Get();
    if (question->m_connection)
        QObject::disconnect(question->m_connection);
    question->m_connection = QMetaObject::Connection();
    question->m_pReceiver = nullptr;
}

bool InstrumentQuestion::Ask(std::vector<CScStaff*>* staves)
{
    // A blocking call from the receiver's own thread would wait for itself.
    if (!m_pReceiver || !staves || m_pReceiver->thread() == QThread::currentThread())
        return false;
    emit onOCRChangeInstrument(staves);
    return true;
}
