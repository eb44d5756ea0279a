#pragma once

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace uitest {

// Answers modal windows in place of a person: while it lives, every modal widget that becomes active is
// handed once to the action, which is expected to close it. A modal widget still open after the time limit
// is rejected so that a broken test fails instead of hanging.
class ModalDriver
{
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalDriver(Action action, int nLimitMs = 5000)
        : m_action(std::move(action)), m_nLimitMs(nLimitMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Poll(); });
        m_timer.start(5);
    }

    int Seen() const { return m_nSeen; }
    bool TimedOut() const { return m_bTimedOut; }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal)
            return;
        if (pModal != m_pHandled) {
            m_pHandled = pModal;
            m_clock.start();
            ++m_nSeen;
            m_action(pModal);
        } else if (m_clock.elapsed() > m_nLimitMs) {
            m_bTimedOut = true;
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                pDialog->reject();
            else
                pModal->close();
        }
    }

    Action m_action;
    int m_nLimitMs;
    QTimer m_timer;
    QPointer<QWidget> m_pHandled;
    QElapsedTimer m_clock;
    int m_nSeen = 0;
    bool m_bTimedOut = false;
};

// Keys go to the active window, and the desktop activates a modal window a moment after it is shown (longer
// on a busy machine): a key typed into it before then, a shortcut such as Ctrl+A or a digit above all, is the
// window's under it (Delete Bars then took the caret's bar instead of the bars typed). A driver's action that
// types into its modal waits here first, a second at most, and then activates it as the desktop would.
inline void WaitUntilActive(QWidget* pModal, int nLimitMs = 1000)
{
    QElapsedTimer clock;
    clock.start();
    while (pModal && QApplication::activeWindow() != pModal->window() && clock.elapsed() < nLimitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (pModal && QApplication::activeWindow() != pModal->window())
        QApplication::setActiveWindow(pModal->window());
}

// What a message box showed when it came up.
struct BoxSeen
{
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* pParent = nullptr;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButtons buttons;
    int nTextHeight = 0; // height the main text asks for
};

inline BoxSeen Record(QMessageBox* pBox)
{
    BoxSeen seen;
    seen.title = pBox->windowTitle();
    seen.text = pBox->text();
    seen.informativeText = pBox->informativeText();
    seen.icon = pBox->icon();
    seen.pParent = pBox->parentWidget();
    seen.defaultButton =
        pBox->defaultButton() ? pBox->standardButton(pBox->defaultButton()) : QMessageBox::NoButton;
    seen.buttons = pBox->standardButtons();
    if (auto* pLabel = pBox->findChild<QWidget*>(QStringLiteral("qt_msgbox_label")))
        seen.nTextHeight = pLabel->sizeHint().height();
    return seen;
}

// Presses a standard button of the box, or Escape when the button is NoButton.
inline void Answer(QMessageBox* pBox, QMessageBox::StandardButton button)
{
    if (button == QMessageBox::NoButton) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(pBox, &escape);
    } else if (QAbstractButton* pButton = pBox->button(button)) {
        pButton->click();
    } else {
        pBox->reject();
    }
}

// Records the first message box that comes up and answers it.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_driver([this, answer](QWidget* pModal) {
              auto* pBox = qobject_cast<QMessageBox*>(pModal);
              if (!pBox) {
                  pModal->close();
                  return;
              }
              m_seen = Record(pBox);
              Answer(pBox, answer);
          })
    {
    }
    const BoxSeen& Seen() const { return m_seen; }
    int Count() const { return m_driver.Seen(); }
    bool TimedOut() const { return m_driver.TimedOut(); }

private:
    BoxSeen m_seen;
    ModalDriver m_driver;
};

// Takes the tempo the first-tempo question offers, as a person does who presses OK, and leaves every other
// modal window to the test. A test that answers the question its own way suspends it.
class FirstTempoAnswerer
{
public:
    static void Suspend(bool on) { Suspended() = on; }

    FirstTempoAnswerer()
        : m_driver(
              [this](QWidget* pModal) {
                  if (Suspended() || pModal->objectName() != QLatin1String("CDlgAskTempo"))
                      return;
                  if (auto* pButtons = pModal->findChild<QDialogButtonBox*>()) {
                      ++m_nAnswered;
                      pButtons->button(QDialogButtonBox::Ok)->click();
                  }
              },
              600000)
    {
    }
    int Answered() const { return m_nAnswered; }

private:
    static bool& Suspended()
    {
        static bool suspended = false;
        return suspended;
    }

    int m_nAnswered = 0;
    ModalDriver m_driver;
};

} // namespace uitest
