/*
 * Shows a floating window whose property pages follow the current selection. A table of pages
 * builds the form once; afterwards a timer polls the working score and marks the wanted pages as
 * bits in a mask, and UpdatePages compares that mask with the shown one, so the layout changes
 * only when the set differs. Two rule lists, searched from first to last, turn the selected kinds
 * into pages. One map holds pages and separators, and refill links renew the content of the pages
 * on display.
 */
#include "dialogs/properties/CPropertyFloatWindow.h"

#include "dialogs/common/PlayStopKey.h"
#include "dialogs/common/UndoRedoKeys.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "dialogs/properties/PropertyPages.h"
#include "foundation/containers/CMByteArray.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QFrame>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using Window = CPropertyFloatWindow;

// The pages in the window's top-to-bottom order, which is not the order of their ids. The first has no
// separator; the others carry one whose id is the page's id + 50.
struct PageSlot
{
    int nId;
    // Object names for the page and for the line above it; with a null separator no line is built.
    const char* pszName;
    const char* pszSeparator;
    // Called with the window as the parent, so the page lives as long as the window.
    QWidget* (*create)(QWidget*);
    // The trill and mordent mark pages and the dynamic page keep their own font; the mordent page also its
    // frame.
    bool bOwnFont;
    bool bOwnFrame;
};

// This table drives the build, the order on screen and the walk over the shown pages. A new page
// needs a row here, an id no more than 27 above kNotePage because of the mask, and an entry in the
// list below to follow a change of language.
const PageSlot kPageSlots[] = {
    {Window::kNotePage, "m_pNoteView", nullptr, PropertyPage::CreateNotePage, false, false},
    {Window::kTupletPage, "m_pTupletView", "line", PropertyPage::CreateTupletPage, false, false},
    {Window::kTextPage, "m_pTextView", "line_2", PropertyPage::CreateTextPage, false, false},
    {Window::kCodaPage, "m_pCodaView", "line_4", PropertyPage::CreateCodaPage, false, false},
    {Window::kTempoPage, "m_pTempoView", "line_5", PropertyPage::CreateTempoPage, false, false},
    {Window::kLongRestPage, "m_pLongRestView", "line_7", PropertyPage::CreateLongRestPage, false, false},
    {Window::kNoteSymPage, "m_pNoteSymView", "line_8", PropertyPage::CreateNoteSymPage, false, false},
    {Window::kFermataPage, "m_pFermataView", "line_10", PropertyPage::CreateFermataPage, false, false},
    {Window::kTrillPage, "m_pTrillView", "line_11", PropertyPage::CreateTrillPage, false, false},
    {Window::kNoteTrillPage, "m_pNoteTrillView", "line_13", PropertyPage::CreateNoteTrillPage, true, false},
    {Window::kNoteMordentPage, "m_pNoteMordentView", "line_1", PropertyPage::CreateNoteMordentPage, true, true},
    {Window::kOctavePage, "m_pOctaveView", "line_15", PropertyPage::CreateOctavePage, false, false},
    {Window::kCrescendoPage, "m_pCrescendoView", "line_9", PropertyPage::CreateCrescendoPage, false, false},
    {Window::kArpeggioPage, "m_pArpeggioView", "line_16", PropertyPage::CreateArpeggioPage, false, false},
    {Window::kDynamicPage, "m_pDynamicView", "line_14", PropertyPage::CreateDynamicPage, true, false},
    {Window::kTremoloPage, "m_pTremoloView", "line_17", PropertyPage::CreateTremoloPage, false, false},
    {Window::kFontPage, "m_pFontView", "line_21", PropertyPage::CreateFontPage, false, false},
    {Window::kPlayGraphicPage, "m_pPlayGraphicView", "line_18", PropertyPage::CreatePlayGraphicPage, false, false},
    {Window::kAlignPage, "m_pAlignView", "line_22", PropertyPage::CreateAlignPage, false, false},
    {Window::kEndingPage, "m_pEndingView", "line_20", PropertyPage::CreateEndingPage, false, false},
    {Window::kTieSlurPage, "m_pTieSlurView", "line_25", PropertyPage::CreateTieSlurPage, false, false},
    {Window::kCommonPage, "m_pCommonView", "line_26", PropertyPage::CreateCommonPage, false, false},
};

// The order in which a change of language reaches the pages.
const int kRetranslateOrder[] = {
    Window::kArpeggioPage, Window::kCodaPage,       Window::kCommonPage,   Window::kCrescendoPage,
    Window::kDynamicPage,  Window::kEndingPage,     Window::kFermataPage,  Window::kFontPage,
    Window::kLongRestPage, Window::kNoteSymPage,    Window::kNotePage,     Window::kOctavePage,
    Window::kTempoPage,    Window::kTextPage,       Window::kTrillPage,    Window::kNoteTrillPage,
    Window::kNoteMordentPage, Window::kTupletPage,  Window::kTremoloPage,  Window::kTieSlurPage,
    Window::kPlayGraphicPage, Window::kAlignPage,
};

// A kind rule of the poll: the selection matches when it holds only one of the kinds (each on its own), or
// only objects among the kinds together; the first matching rule gives the pages (none for some).
struct KindRule
{
    enum Test
    {
        // With {kMusicSymbol, kClef}, clefs alone match and music symbols alone match, but a mix
        // of the two does not.
        kOnlyOneOf,
        // With {kTie, kSlur}, a tie and a slur selected together match as well.
        kOnlyAmong,
        // Only rehearsal marks, or one selected rehearsal mark or per-staff alias of one.
        kRehearsal,
        // Only note marks: the mark rules below decide.
        kNoteMarks,
    };
    Test test;
    // Read only by kOnlyOneOf and kOnlyAmong; the other two tests name their kinds in code.
    std::vector<int> kinds;
    std::vector<int> pages;
};

// The order matters. The last rule repeats kinds that have rules of their own, so it has to stay
// behind them and catch only the mixes. Two texts give the text, font and align pages; a text with
// a lyric matches none of the earlier rules and gets the font page from the last one.
const std::vector<KindRule>& KindRules()
{
    using namespace ScKind;
    // Built on the first call and kept, since the poll walks the list again and again.
    static const std::vector<KindRule> rules = {
        {KindRule::kOnlyOneOf, {kTuplet}, {Window::kTupletPage}},
        {KindRule::kOnlyAmong, {kTie, kSlur}, {Window::kTieSlurPage}},
        {KindRule::kOnlyOneOf, {kText}, {Window::kTextPage, Window::kFontPage, Window::kAlignPage}},
        {KindRule::kOnlyOneOf, {kMusicSymbol, kClef}, {Window::kAlignPage}},
        {KindRule::kOnlyOneOf, {kLyric}, {Window::kTextPage, Window::kFontPage}},
        {KindRule::kRehearsal, {kRehearsalMark}, {Window::kTextPage, Window::kFontPage}},
        {KindRule::kOnlyOneOf, {kRotatedText, kExpression}, {Window::kTextPage, Window::kFontPage, Window::kAlignPage}},
        {KindRule::kOnlyOneOf, {kCoda}, {Window::kCodaPage, Window::kFontPage}},
        {KindRule::kOnlyOneOf, {kEnding}, {Window::kEndingPage, Window::kFontPage}},
        {KindRule::kOnlyOneOf, {kTempo}, {Window::kTempoPage, Window::kFontPage}},
        {KindRule::kOnlyOneOf, {kLongRest}, {Window::kLongRestPage}},
        {KindRule::kNoteMarks, {kNoteMark}, {}},
        {KindRule::kOnlyOneOf, {kTrill}, {Window::kTrillPage}},
        {KindRule::kOnlyOneOf, {k8VAB}, {Window::kOctavePage}},
        {KindRule::kOnlyOneOf, {kCrescendo}, {Window::kCrescendoPage, Window::kPlayGraphicPage}},
        {KindRule::kOnlyOneOf, {kGlissando}, {Window::kFontPage}},
        {KindRule::kOnlyOneOf, {kArpeggio}, {Window::kArpeggioPage}},
        {KindRule::kOnlyOneOf, {kDynamic}, {Window::kDynamicPage}},
        {KindRule::kOnlyOneOf, {kRongum}, {}},
        {KindRule::kOnlyAmong,
         {kLine, kMultiLine, kRect, kEllipse, kBezier, kPolygon, kBrace, kRoundRect, kBezierBrace, kRoundBrace, kImage},
         {Window::kAlignPage}},
        {KindRule::kOnlyAmong, {kHalfPedal1, kHalfPedal2, kStaffGraphicLine, kOtherLine}, {Window::kPlayGraphicPage}},
        {KindRule::kOnlyAmong,
         {kText, kLyric, kRotatedText, kExpression, kCoda, kRehearsalMark, kEnding, kTempo, kGlissando, kStaffNameAlias},
         {Window::kFontPage}},
    };
    return rules;
}

// The rules over the kinds of selected note marks (first match); an empty page list marks no page.
struct NoteMarkRule
{
    std::vector<int> markKinds;
    std::vector<int> pages;
};

// Both ends are included: 20 and 23 give 20, 21, 22, 23. A first kind above the last gives an
// empty list.
std::vector<int> MarkKindRange(int nFirst, int nLast)
{
    std::vector<int> kinds;
    for (int k = nFirst; k <= nLast; ++k)
        kinds.push_back(k);
    return kinds;
}

const std::vector<NoteMarkRule>& NoteMarkRules()
{
    // An empty page list differs from no match: marks of kinds 57 to 64 end the search without a
    // page, while kind 18 together with kind 20 fits no rule and gets the note symbol page.
    static const std::vector<NoteMarkRule> rules = {
        {{18, 19}, {Window::kFermataPage}},
        {MarkKindRange(57, 64), {}},
        {MarkKindRange(20, 23), {Window::kTremoloPage}},
        {MarkKindRange(65, 68), {}},
        {MarkKindRange(32, 35), {Window::kNoteTrillPage}},
        {{44, 45, 46}, {Window::kNoteMordentPage}},
        // Staccato and tenuto marks alone have no page; every other mix takes the note symbol page.
        {{24, 26}, {}},
    };
    return rules;
}

bool AreAllNoteMarksOf(CScSelect* pSelect, const std::vector<int>& kinds)
{
    CMByteArray bytes;
    // Kinds travel as single bytes, so one above 255 would be cut short here; the largest in the
    // rules is 68.
    for (int k : kinds)
        bytes.Add(static_cast<unsigned char>(k));
    return pSelect->IsNoteMarksOfKinds(&bytes);
}

bool IsOnlyAmong(CScSelect* pSelect, const std::vector<int>& kinds)
{
    // Hands over a copy, so nothing the call does to the array can reach the shared static rules.
    std::vector<int> copy = kinds;
    return pSelect->IsOnlyKindsSelected(copy.data(), static_cast<int>(copy.size()));
}

bool IsRehearsalSelection(CScSelect* pSelect)
{
    if (pSelect->IsOnlyKindSelected(ScKind::kRehearsalMark))
        return true;
    // Several objects count only through the uniform test above, because the check below looks at
    // the first subject alone.
    if (pSelect->IsMultiSelected())
        return false;
    CScObject* pSubject = pSelect->GetFirstSelectedSubject();
    if (!pSubject)
        return false;
    if (pSubject->IsKindOf(ScKind::kRehearsalMark))
        return true;
    // An alias counts by the object it stands for; any other object, or an alias without an
    // original, leaves the pointer null and does not match.
    auto* pAlias = qobject_cast<CScGuideMsgAlias*>(pSubject);
    CScObject* pOriginal = pAlias ? pAlias->GetOriginalMsg() : nullptr;
    return pOriginal && pOriginal->IsKindOf(ScKind::kRehearsalMark);
}

} // namespace

CPropertyFloatWindow::CPropertyFloatWindow(QWidget* pParent) : QDialog(pParent)
{
    SetOwner(this);
    // Has to come first: the loop, the first UpdatePages and the search for refill links below all
    // work on the widgets it creates.
    BuildForm();
    m_nShownPages = 0;
    m_nWantedPages = 0;
    SetPageWanted(kCommonPage, true);
    m_bPagesEnabled = true;
    AddPlayStopKey(this);
    PassUndoRedoKeysToMainWindow(this);
    SetDialogStayOnTop(this, true);

    for (auto it = m_mapPages.cbegin(); it != m_mapPages.cend(); ++it) {
        // Separators have ids from kNotePage + kSeparatorOffset upwards, so only pages get the
        // fixed width: kPageWidth less the left and right margins, 8 each.
        if (it.key() < kNotePage + kSeparatorOffset)
            it.value()->setFixedWidth(kPageWidth - layout()->contentsMargins().left() -
                                      layout()->contentsMargins().right());
        it.value()->hide();
    }
    adjustSize();
    // Only bits 0 to 27 are ever set in the wanted mask, so it cannot equal -1 and UpdatePages is
    // sure to do the first layout instead of returning early.
    m_nShownPages = -1;
    UpdatePages();
    // The UpdatePages call above ran while this list was empty and so refilled nothing; showEvent
    // does that when the window opens.
    m_refillLinks = findChildren<PropertyPage::CRefillLink*>().toVector();
    m_nTimerId = startTimer(kPollMs, Qt::CoarseTimer);
}

CPropertyFloatWindow::~CPropertyFloatWindow()
{
    if (m_nTimerId)
        killTimer(m_nTimerId);
}

void CPropertyFloatWindow::BuildForm()
{
    setObjectName(QStringLiteral("CPropertyFloatWindow"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    QPalette palette = this->palette();
    // Active and Inactive get the same colours, so the window looks alike with and without focus.
    // The Disabled group changes only in its text and base roles further down and keeps the
    // inherited colours for the rest.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Shadow, QPalette::ToolTipText})
            palette.setColor(group, role, Qt::black);
        palette.setColor(group, QPalette::Button, QColor(232, 232, 232));
        palette.setColor(group, QPalette::Window, QColor(232, 232, 232));
        for (QPalette::ColorRole role : {QPalette::Light, QPalette::Base, QPalette::BrightText})
            palette.setColor(group, role, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor(243, 243, 243));
        palette.setColor(group, QPalette::AlternateBase, QColor(243, 243, 243));
        palette.setColor(group, QPalette::Dark, QColor(116, 116, 116));
        palette.setColor(group, QPalette::Mid, QColor(155, 155, 155));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(116, 116, 116));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(232, 232, 232));
    palette.setColor(QPalette::Disabled, QPalette::AlternateBase, QColor(232, 232, 232));
    setPalette(palette);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSizeConstraint(QLayout::SetMinimumSize);
    pLayout->setContentsMargins(8, 8, 8, 8);
    // Each line enters the layout just above its page, in table order. Hidden widgets take no
    // room, so showing and hiding is enough later on and nothing has to be moved.
    for (const PageSlot& slot : kPageSlots) {
        if (slot.pszSeparator) {
            auto* pLine = new QFrame(this);
            pLine->setObjectName(QLatin1String(slot.pszSeparator));
            pLine->setFrameShape(QFrame::HLine);
            pLine->setFrameShadow(QFrame::Sunken);
            pLayout->addWidget(pLine);
            // The offset lets pages and lines share one map without their ids meeting.
            m_mapPages.insert(slot.nId + kSeparatorOffset, pLine);
        }
        QWidget* pPage = slot.create(this);
        pPage->setObjectName(QLatin1String(slot.pszName));
        pPage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!slot.bOwnFont)
            pPage->setFont(QFont(QStringLiteral("Segoe UI"), 7));
        if (auto* pFrame = qobject_cast<QFrame*>(pPage)) {
            pFrame->setFrameShape(QFrame::NoFrame);
            // The flag spares only the page's own shadow; the shape above is cleared for every
            // page that is a frame.
            if (!slot.bOwnFrame)
                pFrame->setFrameShadow(QFrame::Raised);
        }
        pLayout->addWidget(pPage);
        m_mapPages.insert(slot.nId, pPage);
    }
    setWindowTitle(tr("Properties"));
}

// ---- Page set ----

void CPropertyFloatWindow::SetPageWanted(int nPageId, bool bWanted)
{
    // Bits count from kNotePage, so the id kNotePage + 3 is bit 3, value 8. Ids outside bits 0 to
    // 27 are ignored, which keeps separator ids out of the mask too.
    const int nBit = nPageId - kNotePage;
    if (nBit < 0 || nBit > 27)
        return;
    if (bWanted)
        m_nWantedPages |= 1 << nBit;
    else
        m_nWantedPages &= ~(1 << nBit);
}

bool CPropertyFloatWindow::IsPageWanted(int nPageId) const
{
    const int nBit = nPageId - kNotePage;
    // The range test stands before the shift, because shifting by a negative count is undefined.
    return nBit >= 0 && nBit <= 27 && (m_nWantedPages & (1 << nBit)) != 0;
}

QWidget* CPropertyFloatWindow::GetPage(int nPageId) const
{
    // Finds separators too, by their offset id. An unknown id gives null, so test the result
    // before using it.
    return m_mapPages.value(nPageId, nullptr);
}

void CPropertyFloatWindow::ResetPages()
{
    // Runs over ids, not over the page table: a page with an id above kNoteMordentPage would keep
    // its bit.
    for (int nId = kNotePage; nId <= kNoteMordentPage; ++nId)
        SetPageWanted(nId, false);
    SetPageWanted(kCommonPage, true);
}

void CPropertyFloatWindow::UpdatePages()
{
    // The poll comes here on its ticks, so an unchanged set must not cause a new layout and a
    // refill each time.
    if (m_nWantedPages == m_nShownPages)
        return;
    for (QWidget* pWidget : qAsConst(m_mapPages))
        pWidget->hide();
    // Stays true up to the first wanted page, whichever row that is. With the tuplet and common
    // pages wanted, "line" above the tuplet page stays hidden and "line_26" appears between the
    // two.
    bool bFirst = true;
    for (const PageSlot& slot : kPageSlots) {
        if (!IsPageWanted(slot.nId))
            continue;
        if (QWidget* pPage = GetPage(slot.nId))
            pPage->show();
        // A line only between two shown pages, never above the topmost.
        if (QWidget* pLine = GetPage(slot.nId + kSeparatorOffset); pLine && !bFirst)
            pLine->show();
        bFirst = false;
    }
    m_nShownPages = m_nWantedPages;
    adjustSize();
    // Fixes the size for this set of pages, so the user cannot resize the window.
    setFixedSize(size());
    RefillShownPages();
}

void CPropertyFloatWindow::RefillShownPages()
{
    for (PropertyPage::CRefillLink* pLink : qAsConst(m_refillLinks)) {
        auto* pPage = qobject_cast<QWidget*>(pLink->parent());
        // isHidden() tells whether the page itself was hidden, not whether it is on screen. A page
        // marked to show in a window that is still closed is therefore refilled too.
        if (pPage && !pPage->isHidden())
            pLink->Refill();
    }
}

void CPropertyFloatWindow::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The content may have changed while the window was closed. With the same set of pages
    // UpdatePages returns early, so the refill has to happen here.
    RefillShownPages();
}

QVector<int> CPropertyFloatWindow::GetShownPageIds() const
{
    QVector<int> ids;
    for (const PageSlot& slot : kPageSlots) {
        // Uses the page's own hidden flag, so the answer is the same while the window is closed;
        // the ids come from top to bottom.
        if (QWidget* pPage = GetPage(slot.nId); pPage && !pPage->isHidden())
            ids << slot.nId;
    }
    return ids;
}

void CPropertyFloatWindow::SetPagesEnabled(bool bEnable)
{
    m_bPagesEnabled = bEnable;
    // Only the pages are disabled. The window itself stays enabled and can still be moved and
    // closed.
    for (const PageSlot& slot : kPageSlots) {
        if (QWidget* pPage = GetPage(slot.nId))
            pPage->setEnabled(bEnable);
    }
}

void CPropertyFloatWindow::SetEnabledAndRepaint(bool bEnable)
{
    // The poll calls this again and again with the same value; the guard saves a repaint each
    // time.
    if (m_bPagesEnabled == bEnable)
        return;
    SetPagesEnabled(bEnable);
    repaint();
}

void CPropertyFloatWindow::Reset()
{
    // Holds only until the next poll tick, which marks and enables pages again if something is
    // selected.
    SetPagesEnabled(false);
    ResetPages();
    UpdatePages();
}

// ---- Poll ----

void CPropertyFloatWindow::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nTimerId)
        PollSelection();
    else
        QDialog::timerEvent(pEvent);
}

void CPropertyFloatWindow::PollSelection()
{
    // Pages built before the working view existed, or listening to one that is no longer working, are
    // pointed at the working view and refilled once.
    for (PropertyPage::CRefillLink* pLink : qAsConst(m_refillLinks))
        pLink->Follow();

    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    // Without a working score the pages are disabled but the page set stays, so the window keeps
    // its size.
    if (!pSelect) {
        SetEnabledAndRepaint(false);
        return;
    }
    // An open in-place editor takes precedence over the selection: its pages are the same whatever
    // is selected.
    if (PropertyPage::IsInPlaceEditorOpen(pScore)) {
        // The mask is built afresh, or pages of the previous selection would stay marked.
        m_nWantedPages = 0;
        SetEnabledAndRepaint(true);
        SetPageWanted(kFontPage, true);
        SetPageWanted(kTextPage, true);
        SetPageWanted(kCommonPage, true);
        UpdatePages();
        return;
    }
    // Clearing the selection leaves the last pages in view, disabled, instead of shrinking the
    // window.
    if (!pSelect->IsAnySelected()) {
        SetEnabledAndRepaint(false);
        return;
    }
    SetEnabledAndRepaint(true);
    m_nWantedPages = 0;
    MarkPagesOfSelection(pSelect);
    SetPageWanted(kCommonPage, true);
    // Sent on each tick with a selection, because UpdatePages refills nothing while the page set
    // stays the same.
    PropertyPage::SendRefreshEvent(GetPage(kCommonPage));
    UpdatePages();
}

void CPropertyFloatWindow::MarkPagesOfSelection(CScSelect* pSelect)
{
    // One selected note decides for the whole selection, and the kind rules are not asked. A note
    // with a tie and a text gives the note and tie/slur pages but no text page.
    if (pSelect->HasSelectedNote()) {
        SetPageWanted(kNotePage, true);
        if (pSelect->HasSelectedTuplet())
            SetPageWanted(kTupletPage, true);
        if (pSelect->HasSelectedTieOrSlur())
            SetPageWanted(kTieSlurPage, true);
        return;
    }
    MarkPagesOfKinds(pSelect);
}

void CPropertyFloatWindow::MarkPagesOfKinds(CScSelect* pSelect)
{
    for (const KindRule& rule : KindRules()) {
        bool bMatch = false;
        switch (rule.test) {
        case KindRule::kOnlyOneOf:
            bMatch = std::any_of(rule.kinds.begin(), rule.kinds.end(),
                                 [&](int nKind) { return pSelect->IsOnlyKindSelected(nKind); });
            break;
        case KindRule::kOnlyAmong:
            bMatch = IsOnlyAmong(pSelect, rule.kinds);
            break;
        case KindRule::kRehearsal:
            bMatch = IsRehearsalSelection(pSelect);
            break;
        case KindRule::kNoteMarks:
            // This break leaves the switch with bMatch still false, so the search goes on with the
            // next rule.
            if (!pSelect->IsOnlyKindSelected(ScKind::kNoteMark))
                break;
            for (const NoteMarkRule& markRule : NoteMarkRules()) {
                if (AreAllNoteMarksOf(pSelect, markRule.markKinds)) {
                    for (int nPage : markRule.pages)
                        SetPageWanted(nPage, true);
                    // Leaves the method even when the matching rule has no pages; otherwise the
                    // note symbol page below would be added.
                    return;
                }
            }
            // Reached by note marks that fit no mark rule, such as a mix of kinds from two rules.
            SetPageWanted(kNoteSymPage, true);
            return;
        }
        if (bMatch) {
            for (int nPage : rule.pages)
                SetPageWanted(nPage, true);
            // The first match ends the search. A selection that fits no rule leaves the loop with
            // nothing marked, and PollSelection then shows the common page alone.
            return;
        }
    }
}

// ---- Language and closing ----

void CPropertyFloatWindow::Retranslate()
{
    // The title belongs to no page, so it is translated here; separators carry no text.
    setWindowTitle(tr("Properties"));
    for (int nId : kRetranslateOrder)
        PropertyPage::RetranslatePage(GetPage(nId));
}

void CPropertyFloatWindow::reject()
{
    // Read before it is reset, so finished() carries the code the dialog had and the next closing
    // starts from 0.
    const int nCode = result();
    // Hides the window without calling QDialog::reject(), so finished() goes out but rejected()
    // does not. The poll timer keeps running while the window is hidden.
    hide();
    setResult(0);
    emit finished(nCode);
}
