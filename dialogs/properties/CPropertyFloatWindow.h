#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QMap>
#include <QVector>

class CScSelect;
namespace PropertyPage {
class CRefillLink;
}

// The floating property window beside the score editor. It holds one page per family of notation objects
// (22 pages, all made up front, stacked in one column with a line between two shown pages) and shows only
// those that fit what is selected in the working score. Every 100 ms, visible or hidden, it asks the
// selection which kinds it holds; when the wanted set differs from the shown one it hides and shows pages and
// takes the size of the pages shown. The pages refill themselves after every redraw of the working score view
// and write each change as one undo step (PropertyPageProtocol.h); the window only chooses and greys them.
//
// Page slot k (0 to 27) has the page id 1100 + k, the mask bit 1 << k and the separator id 1150 + k; six ids
// have no page. Closing the window (Escape, the close box) only hides it; Space in it plays and stops the
// score as in the main window, and the undo and redo keys undo and redo the score even in its number boxes.
class CPropertyFloatWindow : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    enum
    {
        kNotePage = 1100,
        kTupletPage = 1101,
        kTextPage = 1103,
        kCodaPage = 1104,
        kEndingPage = 1105,
        kTempoPage = 1106,
        kLongRestPage = 1107,
        kNoteSymPage = 1108,
        kFermataPage = 1109,
        kTrillPage = 1110,
        kNoteTrillPage = 1111,
        kOctavePage = 1112,
        kCrescendoPage = 1113,
        kArpeggioPage = 1115,
        kDynamicPage = 1116,
        kTremoloPage = 1117,
        kFontPage = 1119,
        kPlayGraphicPage = 1121,
        kAlignPage = 1123,
        kTieSlurPage = 1125,
        kCommonPage = 1126,
        kNoteMordentPage = 1127,
        kSeparatorOffset = 50,
    };
    static constexpr int kPageWidth = 275;
    static constexpr int kPollMs = 100;

    // The parent is the main window; the window shows the Common page alone until the first poll.
    explicit CPropertyFloatWindow(QWidget* pParent);
    ~CPropertyFloatWindow() override;

    // Lays the pages out for the wanted set when it differs from the shown one.
    void UpdatePages();
    void SetPagesEnabled(bool bEnable);
    bool ArePagesEnabled() const { return m_bPagesEnabled; }
    // Only the Common page wanted.
    void ResetPages();
    void SetPageWanted(int nPageId, bool bWanted);
    bool IsPageWanted(int nPageId) const;
    // The page or separator of an id; null for the ids without a page.
    QWidget* GetPage(int nPageId) const;
    // The ids of the pages shown now, top to bottom.
    QVector<int> GetShownPageIds() const;
    // What the score view and the selection run when they empty the selection: the Common page alone, greyed.
    void Reset();
    // One selection poll, as the timer runs it.
    void PollSelection();
    // The form's texts and every page's again, in the language now installed.
    void Retranslate();

    // Hides the window and reports the code it held (0 unless the program set another).
    void reject() override;

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void BuildForm();
    // The pages the selection's kinds ask for, in m_nWantedPages (the note step, then the kind rules).
    void MarkPagesOfSelection(CScSelect* pSelect);
    void MarkPagesOfKinds(CScSelect* pSelect);
    void SetEnabledAndRepaint(bool bEnable);
    // Each shown page reads the selection again: a page that comes into view, or a window that opens over a
    // selection made before, must not show what its controls held from the last time.
    void RefillShownPages();

    int m_nShownPages = 0;
    int m_nWantedPages = 0;
    bool m_bPagesEnabled = true;
    QMap<int, QWidget*> m_mapPages;
    int m_nTimerId = 0;
    // The pages' refill links, which each poll points at the working view (they live as long as the pages).
    QVector<PropertyPage::CRefillLink*> m_refillLinks;
};
