#pragma once

#include <QObject>

#include <vector>

class CScStaff;

// The worker's question when recognised staff names could not be matched to instruments: the main window
// lets the user choose instruments for the listed staves. The one connection runs from this object's signal
// onOCRChangeInstrument to the main window's slot cmd_notifyOCRChangeInstrument as a blocking queued call:
// the worker waits until the slot has returned (no sleep, no shared lock). The slot must not wait for the
// worker while it runs, so a stop requested meanwhile takes effect once the user has answered.
class InstrumentQuestion : public QObject
{
    Q_OBJECT

public:
    // The process's question object (lives on the thread that created the application).
    static InstrumentQuestion* Get();
    // Connects the signal to the receiver's slot cmd_notifyOCRChangeInstrument(std::vector<CScStaff*>*),
    // replacing an earlier connection. False when the receiver has no such slot.
    static bool Connect(QObject* receiver);
    static void Reset();

    // Worker thread: blocks until the connected slot has dealt with the staves. Does nothing off a thread
    // other than the receiver's (which would wait on itself) or without a connection; false then.
    bool Ask(std::vector<CScStaff*>* staves);

signals:
    void onOCRChangeInstrument(std::vector<CScStaff*>* staves);

private:
    QObject* m_pReceiver = nullptr;
    QMetaObject::Connection m_connection;
};

Q_DECLARE_METATYPE(std::vector<CScStaff*>*)
