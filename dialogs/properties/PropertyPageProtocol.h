#pragma once

// What every page of the property window shares: how it refills from the selection, how a control change
// becomes one edit transaction, and how it is finished after its form is built. GUI thread only.
//
//   // A page's members: the updating flag and the link that refills it after every redraw.
//   bool m_bUpdating = false;
//   PropertyPage::CRefillLink* m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
//
//   void OnCmd_Update()                         // refill: never writes to the score
//   {
//       PropertyPage::UpdatingScope updating(m_bUpdating);
//       CScScore* pScore = PropertyPage::WorkingScore();
//       ...
//   }
//   void OnCmd_Value()                          // apply: one undo step however many objects are selected
//   {
//       if (m_bUpdating) return;
//       m_nValue = ...;
//       PropertyPage::ApplyToSelection(MakeActionCode("TrVa"), 356, &m_nValue);
//   }
//
// - ApplyToSelection: the standard form. StartProcess(code, score, name of string table 4, true), the
//   selection's SetAttribute(code, current voice, value), EndProcess(true, score, record, true), which repeats
//   the change in the linked part scores from the record. Nothing without a working score.
// - ApplyWithScore: the same transaction around a change of the caller's (a score operation such as
//   CScScore::ChangeNoteDurations), closed with the record that the part scores repeat.
// - ApplyWithoutCompletion: the selection is repainted around a code without data, and the transaction closes
//   without repeating anything per object; the views are refreshed.
// - DelegateToView: hands a command id to a command slot of the working score view, which runs the whole
//   transaction itself.
// - CRefillLink: connects the page's refill to scoreViewChanged of the working score view. The window calls
//   FollowWorkingView on every poll, so a page built before any view exists, or after the working view has
//   changed (another document, a part score), is connected to the new view and refilled once at once.
// - FinishPageSetUp: the three-blank spin-box prefix, styled item delegates and visible counts of the combo
//   boxes, for every control of the page; a typed number in a spin box applies once it is complete.
// - RefreshEventType: the registered type of the refresh event that the window sends on each poll to the
//   pages that take it (SendRefreshEvent delivers it synchronously).
// - RetranslatePage: a page re-texts its form in a public slot `void Retranslate()`; the window calls it on a
//   change of language through this function, which skips a widget without such a slot.

#include "foundation/core/CMString.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CScoreView;
class CScScore;
class QEvent;
class QWidget;

namespace PropertyPage {

// Sets the page's updating flag for its life and gives back the flag's former value, so that a refill run
// from inside another (an apply that a refill set off) does not clear the flag of the outer one early.
class UpdatingScope
{
public:
    explicit UpdatingScope(bool& bFlag) : m_bFlag(bFlag), m_bWas(bFlag) { m_bFlag = true; }
    ~UpdatingScope() { m_bFlag = m_bWas; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& m_bFlag;
    bool m_bWas;
};

// The score of the working score view's document; null without one.
CScScore* WorkingScore();
// The score's current voice as the selection takes it (0 stands for every voice); 0 without a score.
unsigned char CurrentVoice(const CScScore* pScore);
// True while an in-place text, lyric or expression editor is open in the score.
bool IsInPlaceEditorOpen(const CScScore* pScore);

// The standard apply: code as action and attribute code, name id of string table 4, the value handed to the
// selection and to the part scores. False when no transaction ran (no score or selection, or none could open).
bool ApplyToSelection(int nCode, int nNameId, void* pValue);
// As above with an attribute code of its own and a record for the part scores that differs from the value.
bool ApplyToSelection(int nActionCode, int nAttributeCode, int nNameId, void* pValue, void* pRecord);
// The transaction around the caller's own change of the score, closed with the record.
bool ApplyWithScore(int nActionCode, int nNameId, void* pRecord, const std::function<void(CScScore*)>& change);
// The form without per-object completion (the selection repainted around a code without data).
bool ApplyWithoutCompletion(int nCode, int nNameId);
// A command slot of the working score view runs the whole transaction; false without a working view.
bool DelegateToView(void (CScoreView::*pCommand)(int), int nId);
// Redraws every view of the working score (after an apply that changes the layout).
void RefreshWorkingViews();

// Connects a page's refill to the working score view's scoreViewChanged. A child of the page, so the page
// finds it and it goes with the page.
class CRefillLink : public QObject
{
    Q_OBJECT

public:
    // Connects to the working view that exists now; the refill is not run.
    CRefillLink(QWidget* pPage, std::function<void()> refill);

    // Connects to the working view when it is another than the connected one, and then refills the page once,
    // so that it shows the new view's selection. True when it changed the connection.
    bool Follow();
    CScoreView* GetView() const;
    void Refill();

private:
    void ConnectTo(CScoreView* pView);

    std::function<void()> m_refill;
    // The view as a QObject: it may go before the page, and the pointer then reads null.
    QPointer<QObject> m_pView;
    QMetaObject::Connection m_connection;
};

// Follow() on every refill link under the widget (the property window and its pages).
void FollowWorkingView(QWidget* pWidget);

// Spin-box prefixes, combo-box delegates and visible item counts for every control under the page.
void FinishPageSetUp(QWidget* pPage);

// The type of the refresh event, registered with Qt on first use.
int RefreshEventType();
bool IsRefreshEvent(const QEvent* pEvent);
// Sends the refresh event to the page and returns when the page has handled it.
void SendRefreshEvent(QWidget* pPage);

// Calls the page's Retranslate() slot; false when the widget has none (a placeholder, another class).
bool RetranslatePage(QWidget* pPage);

} // namespace PropertyPage
