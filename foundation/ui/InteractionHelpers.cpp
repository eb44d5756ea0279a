#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/FoundationLog.h"

#include "foundation/services/CMAppServices.h"
#include "foundation/strings/CMStringList.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <utility>

int gMouseButtonHeld = 0;

namespace {

// Lets queued input (above all the release that ends a drag) reach its receivers, waking at the latest after
// nMs when nothing arrives. Only the GUI thread has the event loop the drag depends on.
void WaitForInput(int nMs)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || QThread::currentThread() != pApp->thread())
        return;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(nMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QString BoxText(const CMString& message)
{
    CMString text = message;
    ReplaceLineBreakMarks(&text);
    return text;
}

template <typename Visit> void WalkWidgetChildren(QWidget* pWidget, Visit visit)
{
    if (!pWidget)
        return;
    for (QObject* pChild : pWidget->children()) {
        QWidget* pChildWidget = qobject_cast<QWidget*>(pChild);
        if (!pChildWidget)
            continue;
        visit(pChildWidget);
        WalkWidgetChildren(pChildWidget, visit);
    }
}

// The screen's virtual desktop: all screens side by side.
QSize DesktopSize()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->virtualSize() : QSize(0, 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Cursor

void SetBusyCursor(int nShape)
{
    if (nShape == 0) {
        RestoreCursor();
        return;
    }
    QWidget* pWindow = CMAppServices::Get()->GetMainWindow();
    if (!pWindow)
        return;
    const bool bKnown = nShape > 0 && nShape <= Qt::LastCursor;
    pWindow->setCursor(QCursor(bKnown ? static_cast<Qt::CursorShape>(nShape) : Qt::ArrowCursor));
}

void RestoreCursor()
{
    if (QWidget* pWindow = CMAppServices::Get()->GetMainWindow())
        pWindow->setCursor(QCursor(Qt::ArrowCursor));
}

void SetPixmapCursor(const QString& path, CMPoint ptHotSpot)
{
    if (QWidget* pWindow = CMAppServices::Get()->GetMainWindow())
        pWindow->setCursor(QCursor(QPixmap(path), ptHotSpot.x(), ptHotSpot.y()));
}

void SetIBeamOverrideCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
}

// ---------------------------------------------------------------------------------------------------------
// Mouse and keys

bool IsLeftButtonPressed()
{
    return QApplication::mouseButtons() == Qt::LeftButton;
}

bool GetCursorPos(CMPoint* pPoint, QWidget* pWidget)
{
    auto held = [pWidget]() { return pWidget ? gMouseButtonHeld == 1 : IsLeftButtonPressed(); };
    if (held())
        WaitForInput(kDragPollMs);
    if (pPoint)
        *pPoint = QCursor::pos();
    return held();
}

CMPoint GetCursorPosInWidget(QWidget* pWidget)
{
    const QPoint ptGlobal = QCursor::pos();
    return pWidget ? pWidget->mapFromGlobal(ptGlobal) : ptGlobal;
}

void MapPointToWidget(QWidget* pFrom, QWidget* pTo, CMPoint* pPoint)
{
    if (!pFrom || !pTo || !pPoint)
        return;
    *pPoint = pTo->mapFromGlobal(pFrom->mapToGlobal(*pPoint));
}

int GetKeyModifiers()
{
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    if (mods == Qt::ShiftModifier || mods == Qt::ControlModifier || mods == Qt::AltModifier)
        return static_cast<int>(mods);
    return 0;
}

bool IsControlKeyOnly()
{
    return QApplication::keyboardModifiers() == Qt::ControlModifier;
}

bool IsAltKeyOnly()
{
    return QApplication::keyboardModifiers() == Qt::AltModifier;
}

bool IsShiftKeyOnly()
{
    return QApplication::keyboardModifiers() == Qt::ShiftModifier;
}

void GetKeyboardKeyStates(unsigned char*) {}

bool IsVirtualKeyDown(int)
{
    return false;
}

void YieldToUserInterface() {}

// ---------------------------------------------------------------------------------------------------------
// Messages

void ReplaceLineBreakMarks(CMString* pText)
{
    if (pText)
        pText->replace(QLatin1String("@@"), QStringLiteral("\r"));
}

void ShowWarningMessage(const CMString& message, int)
{
    RestoreCursor();
    QMessageBox box(QMessageBox::Warning, QString(), BoxText(message), QMessageBox::Ok,
                    CMAppServices::Get()->GetMainWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void ShowInformationMessage(const CMString& message, const CMString&)
{
    RestoreCursor();
    QMessageBox box(QMessageBox::Information, QString(), BoxText(message), QMessageBox::Ok, nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool AskYesNoMessage(const CMString& message, int)
{
    QMessageBox box(QMessageBox::Question, QString(), BoxText(message), QMessageBox::Yes | QMessageBox::No,
                    nullptr);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int AskYesNoCancelMessage(const CMString& message, int)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr);
    box.setInformativeText(BoxText(message));
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return kAnswerYes;
    case QMessageBox::No:
        return kAnswerNo;
    default:
        return kAnswerCancel;
    }
}

void ShowRangeWarning(int nMin, int nMax, int nUnused)
{
    CMString message;
    message.Format(LoadTableString(5, 50), nMin, nMax);
    ShowWarningMessage(message, nUnused);
}

// ---------------------------------------------------------------------------------------------------------
// Dialogs and widgets

void SetDialogStayOnTop(QWidget* pWidget, bool bFixedSize)
{
    if (!pWidget)
        return;
    Qt::WindowFlags flags = Qt::Dialog;
    if (bFixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    flags &= ~Qt::WindowContextHelpButtonHint;
    pWidget->setWindowFlags(flags);
    pWidget->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    pWidget->setWindowFlag(Qt::CustomizeWindowHint, true);
    pWidget->setWindowFlag(Qt::WindowTitleHint, true);
    pWidget->setWindowFlag(Qt::Tool, true);
}

void SetComboStyledDelegate(QComboBox* pCombo)
{
    if (pCombo)
        pCombo->setItemDelegate(new QStyledItemDelegate(pCombo));
}

void ApplyComboStyledDelegates(QWidget* pWidget)
{
    WalkWidgetChildren(pWidget, [](QWidget* pChild) {
        if (QComboBox* pCombo = qobject_cast<QComboBox*>(pChild))
            SetComboStyledDelegate(pCombo);
    });
}

void SetComboMaxVisibleItems(QComboBox* pCombo)
{
    if (pCombo)
        pCombo->setMaxVisibleItems(pCombo->count() / 10 * 10 + 10);
}

void ApplyComboMaxVisibleItems(QWidget* pWidget)
{
    WalkWidgetChildren(pWidget, [](QWidget* pChild) {
        if (QComboBox* pCombo = qobject_cast<QComboBox*>(pChild))
            SetComboMaxVisibleItems(pCombo);
    });
}

void SetSpinBoxPrefix(QSpinBox* pSpin)
{
    if (pSpin)
        pSpin->setPrefix(QStringLiteral("   "));
}

void ApplySpinBoxPrefixes(QWidget* pWidget)
{
    WalkWidgetChildren(pWidget, [](QWidget* pChild) {
        if (QSpinBox* pSpin = qobject_cast<QSpinBox*>(pChild))
            SetSpinBoxPrefix(pSpin);
    });
}

void ConnectChildSlotsByName(QObject* pSource, QObject* pReceiver)
{
    if (!pSource || !pReceiver)
        return;
    const QList<QObject*> descendants = pSource->findChildren<QObject*>(QString());
    const QMetaObject* pReceiverMeta = pReceiver->metaObject();
    for (int i = 0; i < pReceiverMeta->methodCount(); ++i) {
        const QMetaMethod slot = pReceiverMeta->method(i);
        const QByteArray slotSignature = slot.methodSignature();
        if (!slotSignature.startsWith("on_"))
            continue;
        bool bFound = false;
        for (QObject* pChild : descendants) {
            const QByteArray name = pChild->objectName().toLatin1();
            if (name.isEmpty() || slotSignature.mid(3, name.size()) != name ||
                slotSignature.size() <= 3 + name.size() || slotSignature.at(3 + name.size()) != '_')
                continue;
            const QByteArray signalSignature = slotSignature.mid(4 + name.size());
            const QMetaObject* pChildMeta = pChild->metaObject();
            int nSignal = pChildMeta->indexOfSignal(signalSignature.constData());
            if (nSignal <= 0) {
                // A signal with more arguments than the slot takes: its signature starts like the slot's,
                // up to the closing parenthesis.
                nSignal = -1;
                const QByteArray prefix = signalSignature.left(signalSignature.size() - 1);
                for (int k = 1; k < pChildMeta->methodCount(); ++k) {
                    const QMetaMethod method = pChildMeta->method(k);
                    if (method.methodType() == QMetaMethod::Signal &&
                        method.methodSignature().startsWith(prefix)) {
                        nSignal = k;
                        break;
                    }
                }
                if (nSignal <= 0)
                    continue;
            }
            if (QMetaObject::connect(pChild, nSignal, pReceiver, i, Qt::AutoConnection)) {
                bFound = true;
                break;
            }
        }
        if (bFound) {
            // Overloads with default arguments appear as clones right after the method; one connection
            // serves them all.
            while (i + 1 < pReceiverMeta->methodCount() &&
                   (pReceiverMeta->method(i + 1).attributes() & QMetaMethod::Cloned))
                ++i;
        } else if (!(slot.attributes() & QMetaMethod::Cloned)) {
            qCWarning(lcFoundation, "QMetaObject::connectSlotsByName: No matching signal for %s", slotSignature.constData());
        }
    }
}

bool SelectColor(CMColorRef* pColor)
{
    if (!pColor)
        return false;
    const QColor picked = QColorDialog::getColor(*pColor, nullptr, QStringLiteral("Select Color"),
                                                 QColorDialog::DontUseNativeDialog);
    if (!picked.isValid())
        return false;
    *pColor = CMColorRef(picked);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Desktop

QRect GetDesktopQRect()
{
    return QRect(QPoint(0, 0), DesktopSize());
}

CMRect GetDesktopRect()
{
    const QSize size = DesktopSize();
    CMRect rect;
    rect.SetRect(0, 0, size.width() - 1, size.height() - 1);
    return rect;
}

short GetDesktopWidth()
{
    return static_cast<short>(DesktopSize().width());
}

short GetDesktopHeight()
{
    return static_cast<short>(DesktopSize().height());
}

// ---------------------------------------------------------------------------------------------------------
// Plane geometry

float GetLineAngle(CMPoint pt1, CMPoint pt2)
{
    const float dx = static_cast<float>(pt2.x() - pt1.x());
    const float dy = static_cast<float>(pt1.y() - pt2.y());
    if (std::fabs(dx) <= 0.001f)
        return dy >= 0.0f ? 1.5707964f : -1.5707964f;
    return std::atan2(dy, dx);
}

int GetPointDistance(CMPoint pt1, CMPoint pt2)
{
    if (pt1.x() == pt2.x())
        return std::abs(pt2.y() - pt1.y());
    if (pt1.y() == pt2.y())
        return std::abs(pt2.x() - pt1.x());
    const double dx = std::abs(static_cast<double>(pt2.x()) - pt1.x());
    const double dy = std::abs(static_cast<double>(pt2.y()) - pt1.y());
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

float GetPointDistanceF(CMPoint pt1, CMPoint pt2)
{
    const double dx = static_cast<double>(pt2.x()) - pt1.x();
    const double dy = static_cast<double>(pt2.y()) - pt1.y();
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void SortPair(int* pFirst, int* pSecond)
{
    if (pFirst && pSecond && *pSecond < *pFirst)
        std::swap(*pFirst, *pSecond);
}

void SwapInts(int* pA, int* pB)
{
    if (pA && pB)
        std::swap(*pA, *pB);
}

void SwapPoints(CMPoint* pA, CMPoint* pB)
{
    if (pA && pB)
        std::swap(*pA, *pB);
}

void NormalizeCorners(CMPoint* pTopLeft, CMPoint* pBottomRight)
{
    if (!pTopLeft || !pBottomRight)
        return;
    if (pBottomRight->x() < pTopLeft->x()) {
        const int x = pTopLeft->x();
        pTopLeft->setX(pBottomRight->x());
        pBottomRight->setX(x);
    }
    if (pBottomRight->y() < pTopLeft->y()) {
        const int y = pTopLeft->y();
        pTopLeft->setY(pBottomRight->y());
        pBottomRight->setY(y);
    }
}
