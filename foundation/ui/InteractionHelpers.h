#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

#include <QRect>
#include <QString>

class QComboBox;
class QObject;
class QSpinBox;
class QWidget;

// The free functions through which the editor, the dialogs, the recognition run and the score model reach the
// user interface: cursors, mouse and modifier state, message boxes, dialog window settings, the colour
// dialog, the desktop size and a few plane-geometry helpers. GUI thread only. Cursors and the warning box
// act on the main window registered with CMAppServices; without one a cursor call does nothing and a box
// has no parent.

// 1 while a mouse button is held down in the score view or the image view, else 0. The views set it on a
// press and clear it on the release; drag loops follow the cursor for as long as GetCursorPos reports it.
extern int gMouseButtonHeld;

// ---- Cursor ----
// Shape numbers are the platform's cursor shapes (0 arrow, 2 cross, 3 wait, 4 text, 13 pointing hand, 17
// open hand, 18 closed hand ...); a number outside them shows the arrow. 0 restores the arrow.
void SetBusyCursor(int nShape);
void RestoreCursor();
// An image file or resource as the main window's cursor, with the point as its hot spot.
void SetPixmapCursor(const QString& path, CMPoint ptHotSpot);
// The application-wide override cursor becomes the text cursor.
void SetIBeamOverrideCursor();

// ---- Mouse and keys ----
// True when the buttons held are exactly the left one.
bool IsLeftButtonPressed();
// Writes the cursor position in screen coordinates. Returns, with a widget, whether gMouseButtonHeld is 1;
// without one, IsLeftButtonPressed(). While the answer is "held", each call first gives the event loop a
// turn of at most kDragPollMs, so that a drag loop built on this call sees the release and does not keep
// the GUI thread busy.
bool GetCursorPos(CMPoint* pPoint, QWidget* pWidget);
constexpr int kDragPollMs = 10;
// The cursor in the widget's coordinates; the screen position when the widget is null.
CMPoint GetCursorPosInWidget(QWidget* pWidget);
// Maps the point in place from the first widget's coordinates through the screen into the second's.
void MapPointToWidget(QWidget* pFrom, QWidget* pTo, CMPoint* pPoint);
// The single modifier held (Qt's Shift, Control or Alt flag); 0 for none or any combination.
int GetKeyModifiers();
bool IsControlKeyOnly();
bool IsAltKeyOnly();
bool IsShiftKeyOnly();
// The per-key state is not available here: the buffer is left as it is and no key counts as held.
void GetKeyboardKeyStates(unsigned char* pStates);
bool IsVirtualKeyDown(int nKeyCode);
// Called by the recognition run and its progress dialog at fixed points; nothing is needed there.
void YieldToUserInterface();

// ---- Messages ----
// "@@" in a message marks a line break. The boxes have an empty title and work on a copy of the message.
void ReplaceLineBreakMarks(CMString* pText);
// Warning box with OK over the main window; restores the cursor first. The number is not used.
void ShowWarningMessage(const CMString& message, int nUnused = 0);
// Information box with OK and no parent; restores the cursor first. The second text is not used.
void ShowInformationMessage(const CMString& message, const CMString& unused = CMString());
// Yes/No question without parent, No the default: true for Yes.
bool AskYesNoMessage(const CMString& message, int nUnused = 0);
// Yes/No/Cancel without icon or parent, the message as informative text, Yes the default.
enum
{
    kAnswerCancel = 0,
    kAnswerYes = 1,
    kAnswerNo = 2
};
// kAnswerYes, kAnswerNo, or kAnswerCancel for Cancel and for a box closed any other way (Escape).
int AskYesNoCancelMessage(const CMString& message, int nUnused = 0);
// The range message of the warnings table filled with the bounds, shown as a warning.
void ShowRangeWarning(int nMin, int nMax, int nUnused);

// ---- Dialogs and widgets ----
// A floating tool window with a title bar and no context-help button; bFixedSize adds the fixed-size hint.
void SetDialogStayOnTop(QWidget* pWidget, bool bFixedSize);
// Walks the widget's children depth first, descending only through widgets.
void ApplyComboStyledDelegates(QWidget* pWidget);
void SetComboStyledDelegate(QComboBox* pCombo);
void ApplyComboMaxVisibleItems(QWidget* pWidget);
// Room for the items in whole tens, plus ten: 0 to 9 items give 10, 10 to 19 give 20.
void SetComboMaxVisibleItems(QComboBox* pCombo);
void ApplySpinBoxPrefixes(QWidget* pWidget);
void SetSpinBoxPrefix(QSpinBox* pSpin);
// Connects the receiver's slots named "on_<object name>_<signal>" to the signals of the source's
// descendants of that name.
void ConnectChildSlotsByName(QObject* pSource, QObject* pReceiver);
// The platform's (non-native) colour dialog on a copy of the colour; a valid pick is stored and gives true.
bool SelectColor(CMColorRef* pColor);

// ---- Desktop ----
QRect GetDesktopQRect();
CMRect GetDesktopRect();
short GetDesktopWidth();
short GetDesktopHeight();

// ---- Plane geometry (y grows downwards; angles are measured with y upwards) ----
float GetLineAngle(CMPoint pt1, CMPoint pt2);
// Truncated toward zero.
int GetPointDistance(CMPoint pt1, CMPoint pt2);
float GetPointDistanceF(CMPoint pt1, CMPoint pt2);
// Afterwards *pFirst <= *pSecond.
void SortPair(int* pFirst, int* pSecond);
void SwapInts(int* pA, int* pB);
void SwapPoints(CMPoint* pA, CMPoint* pB);
// The first point becomes the top-left, the second the bottom-right corner of the same rectangle.
void NormalizeCorners(CMPoint* pTopLeft, CMPoint* pBottomRight);
