/*
 * Mirrors the colour, size, visibility and bracket of the first selected object in four combo
 * boxes, and writes what the user picks back to the score. Refills arrive through OnCmd_Update,
 * which handles size, colour and bracket in that order, while visibility follows the page's own
 * refresh events. The user's choices run the other way, through the OnCmd slots, into an undoable
 * apply or a command of the score view. The m_nLast members remember what was last shown so that
 * an unchanged object leaves its combo alone; a slot sets its own to -1 to force a new comparison.
 */
#include "dialogs/properties/CProperty_CommonView.h"

#include "dialogs/prefs/CDlgZoom.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "dialogs/symbols/CTextFloatWindow.h"
#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionCompletions.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// The order is the order of the zoom combo's entries, so an index serves both. The seven rates
// fill entries 0 to 6 and kAnyZoomEntry, 7, follows directly; adding a rate means moving that
// constant too.
constexpr std::array<int, 7> kRates = {50, 75, 100, 150, 200, 300, 400};
// Bracket kinds 1 to 6 are the upright forms in combo order and 7 to 12 the same forms in italics:
// kind 8 is the italic form of entry 2. Kind 0 is no bracket and has no italic form.
constexpr int kBracketItalicOffset = 6;

// The style sheet of the italic button is how the page shows whether italics are on. The closing
// semicolon matters, since RefreshBrace appends a background rule to the bold one.
const char* const kBoldStyle = "font: bold; font-weight: bold; ";
const char* const kItalicStyle = "font: italic; font-weight: bold; ";

// Each code must be a literal of four letters: the cast below treats its pointer as an array of
// five characters, terminator included, and a shorter string would be read past its end.
bool IsKindIn(int nKind, std::initializer_list<const char*> kinds)
{
    for (const char* code : kinds) {
        if (nKind == MakeKindCode(reinterpret_cast<const char(&)[5]>(*code)))
            return true;
    }
    return false;
}

// Null for a null score, a score without a selection object and an empty selection alike, so
// callers can pass the working score on unchecked.
CScObject* FirstSubject(CScScore* pScore)
{
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return nullptr;
    return pSelect->GetFirstSelectedSubject();
}

// The open in-place text editor of the score (text, lyric or expression); null without one. The text tool
// strip asks the same question, so both take the same editor.
CMTextEdit* OpenTextEditor(CScScore* pScore)
{
    return CTextFloatWindow::GetOpenTextEdit(pScore);
}

} // namespace

// Builds the grid with labels in column 0, small extras in column 2 and combos in column 3. The
// widgets are children of the page or of the placeholder, so Qt deletes them with the page and the
// raw pointers need no cleanup.
void Ui_CProperty_CommonView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_CommonView"));
    pPage->resize(260, 117);
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setBold(false);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto makeLabel = [&](const char* name) {
        auto* pLabel = new QLabel(pPage);
        pLabel->setObjectName(QLatin1String(name));
        pLabel->setFont(font);
        return pLabel;
    };
    auto makeCombo = [&](const char* name) {
        auto* pCombo = new QComboBox(pPage);
        pCombo->setObjectName(QLatin1String(name));
        pCombo->setFont(font);
        pCombo->setMinimumHeight(20);
        return pCombo;
    };

    label_CommonProperty = makeLabel("label_CommonProperty");
    gridLayout->addWidget(label_CommonProperty, 0, 0, 1, 4);
    label_Color = makeLabel("label_Color");
    gridLayout->addWidget(label_Color, 1, 0);
    comboBox_Color = makeCombo("comboBox_Color");
    comboBox_Color->setIconSize(QSize(30, 16));
    comboBox_Color->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gridLayout->addWidget(comboBox_Color, 1, 3);
    label_Zoom = makeLabel("label_Zoom");
    gridLayout->addWidget(label_Zoom, 2, 0);
    comboBox_Zoom = makeCombo("comboBox_Zoom");
    gridLayout->addWidget(comboBox_Zoom, 2, 3);
    label_ShowHide = makeLabel("label_ShowHide");
    gridLayout->addWidget(label_ShowHide, 3, 0);
    widget = new QWidget(pPage);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedWidth(25);
    gridLayout->addWidget(widget, 3, 2);
    comboBox_ShowHide = makeCombo("comboBox_ShowHide");
    comboBox_ShowHide->setMinimumSize(115, 20);
    // The entries are added blank because retranslateUi sets their texts by index, and setItemText
    // does nothing for an entry that does not exist yet.
    comboBox_ShowHide->addItem(QString());
    comboBox_ShowHide->addItem(QString());
    gridLayout->addWidget(comboBox_ShowHide, 3, 3);
    label_BraceKind = makeLabel("label_BraceKind");
    gridLayout->addWidget(label_BraceKind, 4, 0);
    // The button sits inside this fixed-size widget, not in the grid itself, so hiding the button
    // leaves its 25 by 20 cell in place and the layout does not shift.
    widget_Placeholder = new QWidget(pPage);
    widget_Placeholder->setObjectName(QStringLiteral("widget_Placeholder"));
    widget_Placeholder->setFixedSize(25, 20);
    gridLayout->addWidget(widget_Placeholder, 4, 2);
    pushButton_BraceItalic = new QToolButton(widget_Placeholder);
    pushButton_BraceItalic->setObjectName(QStringLiteral("pushButton_BraceItalic"));
    pushButton_BraceItalic->setGeometry(0, 0, 25, 20);
    pushButton_BraceItalic->setFixedSize(25, 20);
    QFont italic(font);
    italic.setItalic(true);
    pushButton_BraceItalic->setFont(italic);
    comboBox_BraceKind = makeCombo("comboBox_BraceKind");
    comboBox_BraceKind->setIconSize(QSize(16, 20));
    // Seven entries: "None" and the six bracket forms, whose index is the upright bracket kind.
    for (int i = 0; i < 7; ++i)
        comboBox_BraceKind->addItem(QString());
    gridLayout->addWidget(comboBox_BraceKind, 4, 3);

    retranslateUi(pPage);
}

// Replaces texts only; item counts, indexes and the current choices stay, so it can run again at
// any time after setupUi has created the items.
void Ui_CProperty_CommonView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_CommonView"));
    label_CommonProperty->setText(CProperty_CommonView::tr("Common Properties"));
    label_Color->setText(CProperty_CommonView::tr("Color:"));
    label_Zoom->setText(CProperty_CommonView::tr("Zoom rate:"));
    label_ShowHide->setText(CProperty_CommonView::tr("View:"));
    comboBox_ShowHide->setItemText(0, CProperty_CommonView::tr("visible"));
    comboBox_ShowHide->setItemText(1, CProperty_CommonView::tr("invisible"));
    label_BraceKind->setText(CProperty_CommonView::tr("Bracket:"));
    pushButton_BraceItalic->setText(QStringLiteral("[  ]"));
    comboBox_BraceKind->setItemText(0, CProperty_CommonView::tr("None"));
    const QStringList brackets = {QStringLiteral("(  \uFF09"), QStringLiteral("[  ]"), QStringLiteral("("),
                                  QStringLiteral(")"),         QStringLiteral("["),    QStringLiteral("]")};
    // Entry 0 is "None", hence the shift by one: brackets.at(1), the square pair, becomes entry 2.
    for (int i = 0; i < brackets.size(); ++i)
        comboBox_BraceKind->setItemText(i + 1, brackets.at(i));
}

// Index order is the order of the swatches in the colour combo. An index outside the table gives a
// default colour, which OnCmd_Color relies on for "Other..." (12) until the dialog supplies the
// real one.
CMColorRef CProperty_CommonView::TableColor(int nIndex)
{
    static const std::array<CMColorRef, kColorCount> colors = {
        CMColorRef(0, 0, 0),     CMColorRef(128, 128, 128), CMColorRef(255, 255, 255),
        CMColorRef(255, 165, 0), CMColorRef(165, 42, 42),   CMColorRef(255, 255, 0),
        CMColorRef(255, 0, 0),   CMColorRef(255, 192, 203), CMColorRef(0, 0, 255),
        CMColorRef(0, 128, 0),   CMColorRef(0, 255, 255),   CMColorRef(255, 0, 255),
    };
    return nIndex >= 0 && nIndex < kColorCount ? colors[static_cast<size_t>(nIndex)] : CMColorRef();
}

// Returns 0 for an index without a fixed rate, among them "Any"; OnCmd_Zoom replaces that 0 before
// applying anything.
int CProperty_CommonView::TableRate(int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(kRates.size()) ? kRates[static_cast<size_t>(nIndex)] : 0;
}

CProperty_CommonView::CProperty_CommonView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    SetOwner(this);

    // The signal activated comes only from the user, never from setCurrentIndex, so refills cannot
    // write to the score through these three combos. It also fires when the current entry is
    // picked again, which lets "Other..." and "Any" be chosen twice in a row.
    connect(ui.comboBox_Color, QOverload<int>::of(&QComboBox::activated), this,
            &CProperty_CommonView::OnCmd_Color);
    connect(ui.comboBox_ShowHide, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { OnCmd_ShowHide(); });
    connect(ui.comboBox_Zoom, QOverload<int>::of(&QComboBox::activated), this,
            &CProperty_CommonView::OnCmd_Zoom);
    // Unlike activated, currentIndexChanged also fires when the page itself moves the combo, so
    // this one needs the flag; without it, showing a selected note's bracket would apply that
    // bracket to the selection.
    connect(ui.comboBox_BraceKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        if (!m_bUpdating)
            OnCmd_BraceKind();
    });
    connect(ui.pushButton_BraceItalic, &QToolButton::clicked, this, &CProperty_CommonView::OnCmd_BraceItalic);

    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        ui.comboBox_ShowHide->setCurrentIndex(m_nShowIndex);
        ui.comboBox_BraceKind->setCurrentIndex(m_nBraceIndex);
        SetBraceControlsVisible(false);

        ui.comboBox_Color->clear();
        // The swatches carry no text; the colour is recognised by its position alone, so they have
        // to be added in table order, with "Other..." last at index 12.
        const int nSide = style()->pixelMetric(QStyle::PM_SmallIconSize);
        for (int i = 0; i < kColorCount; ++i) {
            QPixmap swatch(nSide, nSide);
            swatch.fill(TableColor(i));
            ui.comboBox_Color->addItem(QIcon(swatch), QString());
        }
        ui.comboBox_Color->addItem(tr("Other..."));
        ui.comboBox_Color->setCurrentIndex(0);

        ui.comboBox_Zoom->clear();
        for (int nRate : kRates)
            ui.comboBox_Zoom->addItem(QStringLiteral("%1%").arg(nRate));
        ui.comboBox_Zoom->addItem(tr("Any"));
        // Entry 2 is 100 %, which agrees with the initial m_nZoomRate.
        ui.comboBox_Zoom->setCurrentIndex(2);
    }

    // The page filters its own events; this is the path by which the visibility combo is kept up
    // to date, since OnCmd_Update does not touch it.
    installEventFilter(this);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    PropertyPage::FinishPageSetUp(this);
}

CProperty_CommonView::~CProperty_CommonView() = default;

// Reports the size the page has now instead of one computed from the layout, so hiding the bracket
// controls does not change the hint.
QSize CProperty_CommonView::sizeHint() const
{
    return geometry().size();
}

// "Other..." and "Any" were added by the constructor and are unknown to retranslateUi, so they are
// renamed here. Renaming in place keeps the current entries, which clearing and refilling would
// lose.
void CProperty_CommonView::Retranslate()
{
    ui.comboBox_Color->setItemText(kOtherColorEntry, tr("Other..."));
    ui.comboBox_Zoom->setItemText(kAnyZoomEntry, tr("Any"));
    ui.retranslateUi(this);
}

// Only listens: the event always goes on to the base class, whether or not it caused a refresh.
bool CProperty_CommonView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == this && PropertyPage::IsRefreshEvent(pEvent))
        RefreshShowHide();
    return QFrame::eventFilter(pWatched, pEvent);
}

void CProperty_CommonView::SetBraceControlsVisible(bool bVisible)
{
    ui.label_BraceKind->setVisible(bVisible);
    ui.comboBox_BraceKind->setVisible(bVisible);
    ui.pushButton_BraceItalic->setVisible(bVisible);
}

// Returns every combo to its first or neutral entry and clears what was last shown, so that the
// next refresh sets them from the object again. It touches the colour and bracket combos as well,
// which is why RefreshZoom, its caller, has to run before the refreshes of those two.
void CProperty_CommonView::Reset()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    m_nShowIndex = 0;
    m_nBraceIndex = 0;
    m_bItalic = false;
    m_nLastShown = m_nLastZoom = m_nLastBrace = -1;
    SelectZoomEntry(100);
    ui.comboBox_Color->setCurrentIndex(0);
    ui.comboBox_BraceKind->setCurrentIndex(0);
    ui.comboBox_ShowHide->setCurrentIndex(0);
}

// Keeps the exact rate even when no entry matches: 150 selects entry 3, while 120 selects "Any"
// and stays in m_nZoomRate, from where the size dialog starts.
void CProperty_CommonView::SelectZoomEntry(int nRate)
{
    const auto it = std::find(kRates.begin(), kRates.end(), nRate);
    ui.comboBox_Zoom->setCurrentIndex(it == kRates.end() ? kAnyZoomEntry
                                                         : static_cast<int>(it - kRates.begin()));
    m_nZoomRate = nRate;
}

// Compares the rgb values only; a colour outside the table shows as "Other...".
void CProperty_CommonView::SelectColorEntry(const CMColorRef& color)
{
    int nEntry = kOtherColorEntry;
    for (int i = 0; i < kColorCount; ++i) {
        if (TableColor(i).rgb() == color.rgb()) {
            nEntry = i;
            break;
        }
    }
    ui.comboBox_Color->setCurrentIndex(nEntry);
}

// ---- Refresh: moves controls only, never writes ----

void CProperty_CommonView::OnCmd_Update()
{
    // Covers all three refreshes, so that the bracket combo's signal is ignored while they move
    // it. The size comes first because its reset also clears the other combos.
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScScore* pScore = PropertyPage::WorkingScore();
    RefreshZoom(pScore);
    RefreshColor(pScore);
    RefreshBrace(pScore);
}

void CProperty_CommonView::RefreshZoom(CScScore* pScore)
{
    if (!pScore || OpenTextEditor(pScore)) {
        ui.comboBox_Zoom->setEnabled(false);
        Reset();
        return;
    }
    // Stays -1 when the object has no size this page can change; the combo is then reset and
    // disabled.
    int nRate = -1;
    if (pScore->IsEditStatus()) {
        CScObject* pEdited = pScore->GetEdit() ? pScore->GetEdit()->GetEditObject() : nullptr;
        if (pEdited) {
            const int nKind = pEdited->GetObjectKind();
            auto* pStem = qobject_cast<CScStem*>(pEdited);
            // The kinds accepted while an object is being placed differ from those accepted for a
            // selection below. A grace note being placed leaves the rate at -1 and so disables the
            // combo.
            if (IsKindIn(nKind, {"CODA", "DYNA", "SING", "BREP", "ChoS", "GUIT", "Atic", "Rhyt", "CuSy"}) ||
                (pStem && !pStem->IsGrace()))
                nRate = pEdited->GetSizePercent();
        }
    } else if (CScObject* pSubject = FirstSubject(pScore)) {
        const int nKind = pSubject->GetObjectKind();
        if (IsKindIn(nKind, {"DYNA", "NHED", "ROTE", "SING", "LYRI", "BEAM", "BREP", "ChoS", "GUIT", "REST",
                             "TEXT", "MUSY", "Atic", "Rhyt", "CuSy"})) {
            nRate = pSubject->GetSizePercent();
        } else if (auto* pStem = qobject_cast<CScStem*>(pSubject)) {
            // A selected note takes its size from its first head, and a staff's alias from the
            // symbol it stands for.
            if (CScNoteHead* pHead = pStem->GetFirstNoteHead())
                nRate = pHead->GetSizePercent();
        } else if (auto* pAlias = qobject_cast<CScGuideMsgAlias*>(pSubject)) {
            if (CScObject* pSymbol = pAlias->GetOriginalMsg())
                nRate = pSymbol->GetSizePercent();
        }
    }
    if (nRate < 0) {
        Reset();
        ui.comboBox_Zoom->setEnabled(false);
        return;
    }
    ui.comboBox_Zoom->setEnabled(true);
    // Showing 100 and meeting an object of 150, the code goes on to select entry 3 and stores 150
    // in both members; the next refill with 150 ends here.
    if (nRate == m_nLastZoom)
        return;
    if (nRate != m_nZoomRate || ui.comboBox_Zoom->currentIndex() < 0)
        SelectZoomEntry(nRate);
    m_nLastZoom = m_nZoomRate;
}

void CProperty_CommonView::RefreshColor(CScScore* pScore)
{
    if (!pScore) {
        ui.comboBox_Color->setEnabled(false);
        return;
    }
    if (pScore->IsEditStatus() || OpenTextEditor(pScore)) {
        CMTextEdit* pEditor = OpenTextEditor(pScore);
        // Set even without an editor, so that the combo stays disabled when the score is in edit
        // status but has no object to colour; the branch below enables it again if there is one.
        ui.comboBox_Color->setEnabled(pEditor != nullptr);
        if (pEditor) {
            CMTE_FontInfo info;
            pEditor->GetCurFontInfo(&info);
            SelectColorEntry(info.color);
            return;
        }
        // An object placed by the mouse shows the colour it will take.
        if (CScObject* pEdited = pScore->GetEdit() ? pScore->GetEdit()->GetEditObject() : nullptr) {
            ui.comboBox_Color->setEnabled(true);
            SelectColorEntry(pEdited->GetColor());
        }
        return;
    }
    CScObject* pSubject = FirstSubject(pScore);
    // Pictures take no colour from this page.
    if (!pSubject || pSubject->GetObjectKind() == MakeKindCode("IMAG")) {
        ui.comboBox_Color->setEnabled(false);
        return;
    }
    ui.comboBox_Color->setEnabled(true);
    // A text's letters carry a colour of their own, which the in-place editor or the font page may have set
    // apart from the object's colour; the letters are what the user sees.
    CMColorRef color = pSubject->GetColor();
    if (auto* pText = qobject_cast<CScTextMsg*>(pSubject))
        color = pText->GetTextProperty().GetColor();
    else if (auto* pLyric = qobject_cast<CScLyricMsg*>(pSubject))
        color = pLyric->GetTextProperty().GetColor();
    else if (auto* pRotated = qobject_cast<CScRotatedTextMsg*>(pSubject)) {
        // A rotated text fills a property passed to it instead of returning one. For an alias the
        // colour of the original symbol is shown, and the alias's own remains if there is none.
        CMTE_Property property;
        pRotated->GetTextProperty(&property);
        color = property.GetColor();
    } else if (auto* pAlias = qobject_cast<CScMultiBarMsgAlias*>(pSubject)) {
        if (CScObject* pSymbol = pAlias->GetOriginalMsg())
            color = pSymbol->GetColor();
    }
    SelectColorEntry(color);
}

// Splits the object's bracket kind into the form, shown by the combo, and the italic state, shown
// by the button. Without a usable subject both are disabled; with one they are visible only for a
// note.
void CProperty_CommonView::RefreshBrace(CScScore* pScore)
{
    const bool bUsable = pScore && !OpenTextEditor(pScore);
    CScObject* pSubject = bUsable ? FirstSubject(pScore) : nullptr;
    if (bUsable && !pScore->GetSelect()->IsAnySelected())
        SetBraceControlsVisible(false);
    ui.comboBox_BraceKind->setEnabled(pSubject != nullptr);
    ui.pushButton_BraceItalic->setEnabled(pSubject != nullptr);
    if (!pSubject)
        return;

    SetBraceControlsVisible(qobject_cast<CScStem*>(pSubject) != nullptr);
    const int nOwn = pSubject->GetBracketKind();
    int nKind = nOwn;
    QString sheet = QLatin1String(kBoldStyle);
    // Kind 8 becomes form 2 with the italic style, while kind 5 stays form 5 with the bold style.
    // The test is "greater than" because 6 is still an upright form.
    if (nKind > kBracketItalicOffset) {
        nKind -= kBracketItalicOffset;
        sheet = QLatin1String(kItalicStyle);
    }
    if (nKind == 0)
        sheet = QLatin1String(kBoldStyle) + QStringLiteral("background-color: rgb(55,55,55);");
    ui.pushButton_BraceItalic->setStyleSheet(sheet);
    if (nKind != m_nLastBrace) {
        if (nKind != m_nBraceIndex) {
            m_nBraceIndex = nKind;
            ui.comboBox_BraceKind->setCurrentIndex(nKind);
        }
        m_nLastBrace = m_nBraceIndex;
    }
    // An object without a bracket says nothing about italics, so the state the user chose with the
    // button is kept for the next bracket picked from the combo.
    if (nOwn != 0)
        m_bItalic = nOwn > kBracketItalicOffset;
}

// Called from the event filter. Entry 0 is visible and 1 invisible; the combo is moved only if the
// object differs from what was last shown.
void CProperty_CommonView::RefreshShowHide()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScObject* pSubject = pScore && !OpenTextEditor(pScore) ? FirstSubject(pScore) : nullptr;
    ui.comboBox_ShowHide->setEnabled(pSubject != nullptr);
    if (!pSubject)
        return;
    const int nHidden = pSubject->IsVisible() ? 0 : 1;
    if (nHidden == m_nLastShown)
        return;
    if (nHidden != m_nShowIndex) {
        m_nShowIndex = nHidden;
        ui.comboBox_ShowHide->setCurrentIndex(nHidden);
    }
    m_nLastShown = m_nShowIndex;
}

// ---- The user's changes ----

bool CProperty_CommonView::AskOtherColor(CMColorRef* pColor)
{
    *pColor = CMColorRef(255, 255, 255);
    // White is the colour the dialog starts from; the caller's value is overwritten even if the
    // user cancels.
    return SelectColor(pColor);
}

bool CProperty_CommonView::AskZoomRate(int* pRate)
{
    CDlgZoom dialog;
    dialog.SetZoomText(QString::number(*pRate));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog lets a short number outside its range stand; such a rate is not applied.
    const int nRate = dialog.GetZoomValue();
    if (nRate < 10 || nRate > 400)
        return false;
    *pRate = nRate;
    return true;
}

void CProperty_CommonView::OnCmd_Color(int nIndex)
{
    if (!CScoreView::GetWorkingScoreView() || nIndex < 0)
        return;
    CMColorRef color = TableColor(nIndex);
    // Table entries skip the dialog, as the first half of the condition is false for indexes 0 to
    // 11.
    if (nIndex >= kColorCount && !AskOtherColor(&color)) {
        // A cancelled dialog leaves the objects as they were; the combo shows their colour again.
        PropertyPage::UpdatingScope updating(m_bUpdating);
        RefreshColor(PropertyPage::WorkingScore());
        return;
    }
    ApplyColor(color);
}

// The colour has three possible targets, tried in this order: the open text editor, the object
// being placed, the selection. The editor comes first because the score may be in edit status
// while it is open.
void CProperty_CommonView::ApplyColor(const CMColorRef& color)
{
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore)
        return;
    CMColorRef value = color;
    if (CMTextEdit* pEditor = OpenTextEditor(pScore)) {
        // The text being typed takes the colour as one of its own edits; the text's step records it.
        pEditor->SelectAll();
        pEditor->SetColor(value);
        return;
    }
    const int nCode = MakeActionCode("SetC");
    if (pScore->IsEditStatus()) {
        CScObject* pEdited = pScore->GetEdit() ? pScore->GetEdit()->GetEditObject() : nullptr;
        if (!pEdited)
            return;
        // The object being placed is recoloured inside a step of its own, so that undo takes the colour back.
        PropertyPage::ApplyWithScore(nCode, 240, nullptr, [&](CScScore*) {
            pEdited->SetAttribute(nCode, 0, &value);
            // The heads hold a colour of their own, so the new one is set on each of them after
            // the stem.
            if (auto* pStem = qobject_cast<CScStem*>(pEdited)) {
                for (CScNoteHead* pHead = pStem->GetFirstNoteHead(); pHead; pHead = pHead->GetNextNoteHead())
                    pHead->SetAttribute(nCode, 0, &value);
            }
        });
        PropertyPage::RefreshWorkingViews();
        return;
    }
    if (!pScore->GetSelect() || !pScore->GetSelect()->IsAnySelected())
        return;
    // The part scores repeat the change from this record.
    ScColourActionData record;
    record.colour = value;
    PropertyPage::ApplyWithScore(nCode, 240, &record, [&](CScScore* pTarget) {
        // The change goes through the score handed in, not through pScore, so that it lands in the
        // selection of whichever score the step is run on.
        CScSelect* pSelect = pTarget->GetSelect();
        pSelect->SetAttribute(nCode, PropertyPage::CurrentVoice(pTarget), &value);
        pSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}

void CProperty_CommonView::OnCmd_ShowHide()
{
    const int nIndex = ui.comboBox_ShowHide->currentIndex();
    m_nShowIndex = nIndex;
    // The next refresh compares with the objects again, also when the change did not take.
    m_nLastShown = -1;
    // The view carries out the change: command 57200 shows the selection and 57201 hides it.
    PropertyPage::DelegateToView(&CScoreView::OnCmd_Display, nIndex == 0 ? 57200 : 57201);
}

void CProperty_CommonView::OnCmd_Zoom(int nIndex)
{
    if (!CScoreView::GetWorkingScoreView() || nIndex < 0)
        return;
    int nRate = TableRate(nIndex);
    if (nIndex >= kAnyZoomEntry) {
        // The dialog opens with the rate shown now, so "Any" on an object of 120 % starts at 120.
        nRate = m_nZoomRate;
        if (!AskZoomRate(&nRate)) {
            PropertyPage::UpdatingScope updating(m_bUpdating);
            // The click has already moved the combo to "Any"; after a cancel it goes back to the
            // entry of the unchanged rate.
            SelectZoomEntry(m_nZoomRate);
            return;
        }
    }
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        // A rate typed in the dialog may match a fixed entry: 200 given under "Any" moves the
        // combo to entry 4.
        SelectZoomEntry(nRate);
    }
    // Makes the next refresh compare with the object again, in case it did not take the rate.
    m_nLastZoom = -1;
    ApplyZoom(nRate);
}

void CProperty_CommonView::ApplyZoom(int nRate)
{
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore)
        return;
    if (pScore->IsEditStatus()) {
        CScObject* pEdited = pScore->GetEdit() ? pScore->GetEdit()->GetEditObject() : nullptr;
        if (!pEdited)
            return;
        // As with the colour: the object being placed changes size inside an undo step of its own.
        const int nCode = MakeActionCode("SymZ");
        qint32 value = nRate;
        PropertyPage::ApplyWithScore(nCode, 263, &value, [&](CScScore* pTarget) {
            pEdited->SetAttribute(nCode, PropertyPage::CurrentVoice(pTarget), &value);
        });
        PropertyPage::RefreshWorkingViews();
        return;
    }
    // For a selection the percentage itself is passed as the command's number.
    PropertyPage::DelegateToView(&CScoreView::OnCmd_RatioWithRealPercent, nRate);
}

void CProperty_CommonView::OnCmd_BraceKind()
{
    if (!CScoreView::GetWorkingScoreView())
        return;
    int nIndex = ui.comboBox_BraceKind->currentIndex();
    if (nIndex < 0 || nIndex > 6) {
        // An index of -1, a combo without a current entry, becomes 0, "None".
        nIndex = std::clamp(nIndex, 0, 6);
        PropertyPage::UpdatingScope updating(m_bUpdating);
        ui.comboBox_BraceKind->setCurrentIndex(nIndex);
    }
    m_nBraceIndex = nIndex;
    m_nLastBrace = -1;
    // Entry 2 with italics gives 2 + 6 = 8 and so command 57218. "None" is left at 0, because
    // adding the offset would turn it into 6, the last upright form.
    const int nKind = nIndex + (m_bItalic && nIndex != 0 ? kBracketItalicOffset : 0);
    PropertyPage::DelegateToView(&CScoreView::OnCmd_BraceKind, 57210 + nKind);
}

// With no bracket chosen, only the state is remembered for a later choice. With one, the bracket
// is applied in its other style and m_bItalic is left alone: RefreshBrace sets it from the kind
// the object then has.
void CProperty_CommonView::OnCmd_BraceItalic()
{
    const bool bItalic = !m_bItalic;
    const int nIndex = ui.comboBox_BraceKind->currentIndex();
    if (nIndex <= 0) {
        m_bItalic = bItalic;
        return;
    }
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!CScoreView::GetWorkingScoreView() || !pScore || pScore->IsEditStatus() || !FirstSubject(pScore))
        return;
    ui.pushButton_BraceItalic->setStyleSheet(QLatin1String(bItalic ? kItalicStyle : kBoldStyle));
    ApplyBrace(nIndex + (bItalic ? kBracketItalicOffset : 0));
}

void CProperty_CommonView::ApplyBrace(int nKind)
{
    qint32 value = nKind;
    const int nCode = MakeActionCode("BRAC");
    PropertyPage::ApplyWithScore(nCode, 264, &value, [&](CScScore* pTarget) {
        CScSelect* pSelect = pTarget->GetSelect();
        // Invalidated twice, once while the old bracket is still set and once with the new one in
        // place.
        pSelect->InvalidateItems();
        pSelect->SetAttribute(nCode, PropertyPage::CurrentVoice(pTarget), &value);
        pSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}
