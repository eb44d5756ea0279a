#include "dialogs/properties/CProperty_FontView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/SpacingAttributes.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CMTE_Property.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinFontSize = 7;
constexpr int kMaxFontSize = 127;
constexpr int kSpaceLimit = 10;
// The largest automatic line spacing of a lyric or a mark, in lines.
constexpr double kRelativeShiftLimit = 1.5;
// The rightmost alignment a staff name has (left, centre, right).
constexpr int kStaffNameRight = 2;

void SetFontOf(CMTE_Property* pProperty, const CMString& family, int nSize, int nStyle)
{
    pProperty->SetFontName(family);
    pProperty->SetFontSize(nSize);
    pProperty->SetFontStyle(nStyle);
}

// The font record of a subject the page shows; false for kinds it does not show.
bool ReadSubjectFont(CScObject* pSubject, CMTE_Property* pProperty)
{
    if (auto* pText = qobject_cast<CScTextMsg*>(pSubject)) {
        *pProperty = pText->GetTextProperty();
        // A text without a stored family in its runs still has the family it is drawn in.
        if (pProperty->GetFontName().isEmpty())
            pProperty->SetFontName(pText->GetFont().family());
        pProperty->SetFontSize(pText->GetFont().pointSize() > 0 ? pText->GetFont().pointSize()
                                                                : pProperty->GetFontSize());
        return true;
    }
    if (auto* pRotated = qobject_cast<CScRotatedTextMsg*>(pSubject)) {
        pRotated->GetTextProperty(pProperty);
        return true;
    }
    if (auto* pLyric = qobject_cast<CScLyricMsg*>(pSubject)) {
        // A syllable's runs share one font as the page writes it: the first run speaks for them all.
        const QVector<CScLyricMsg::Run> runs = pLyric->GetRuns();
        if (!runs.isEmpty())
            SetFontOf(pProperty, CMString(runs.first().face), runs.first().size, runs.first().style);
        pProperty->SetHSpace(pLyric->GetHSpace());
        pProperty->SetVSpaceMode(pLyric->GetVSpaceMode());
        pProperty->SetVSpaceValue(static_cast<int>(pLyric->GetVSpace()));
        return true;
    }
    if (auto* pEnding = qobject_cast<CScEndingMsg*>(pSubject)) {
        SetFontOf(pProperty, pEnding->GetFontName(), pEnding->GetFontSize(), pEnding->GetFontStyle());
        return true;
    }
    if (auto* pBarAlias = qobject_cast<CScMultiBarMsgAlias*>(pSubject)) {
        // An ending shown again in its later bars; an alias of another spanner has no font to show.
        CScMultiBarMsg* pOriginal = pBarAlias->GetOriginalMsg();
        if (!pOriginal)
            return false;
        if (auto* pEnding = qobject_cast<CScEndingMsg*>(pOriginal))
            SetFontOf(pProperty, pEnding->GetFontName(), pEnding->GetFontSize(), pEnding->GetFontStyle());
        return true;
    }
    if (auto* pGlissando = qobject_cast<CScGlissandoMsg*>(pSubject)) {
        const CMFont& font = pGlissando->GetFont();
        SetFontOf(pProperty, font.GetFaceName(), font.GetSize(), font.GetStyle());
        return true;
    }
    if (auto* pExpression = qobject_cast<CScExpressionMsg*>(pSubject)) {
        SetFontOf(pProperty, pExpression->GetFontName(), pExpression->GetFontSize(), pExpression->GetFontStyle());
        return true;
    }
    if (auto* pGuideAlias = qobject_cast<CScGuideMsgAlias*>(pSubject)) {
        // Tempo marks, codas, long rests and rehearsal marks are selected through their per-staff aliases.
        CScGuideMsg* pSymbol = pGuideAlias->GetOriginalMsg();
        // The jump and tempo marks keep the page's spacing too: the page sends its whole record back.
        if (auto* pCoda = qobject_cast<CScCodaMsg*>(pSymbol)) {
            SetFontOf(pProperty, pCoda->GetFontName(), pCoda->GetFontSize(), pCoda->GetFontStyle());
            SpacingAttributes::GiveToProperty(pCoda, pProperty);
        } else if (auto* pRest = qobject_cast<CScLongRest*>(pSymbol)) {
            SetFontOf(pProperty, pRest->GetFontName(), pRest->GetFontSize(), pRest->GetFontStyle());
        } else if (auto* pTempo = qobject_cast<CScTempoMsg*>(pSymbol)) {
            // A mark that shows no word is seen in its value's font, which may differ from the unseen word's
            // (an imported metronome keeps the score's bold tempo font for its word): the page shows the seen
            // one, so that the record it sends back for a spacing or size change keeps the value's style.
            const bool bShowsWord = pTempo->IsLabelVisible() && !pTempo->GetLabel().IsEmpty();
            if (!bShowsWord && pTempo->IsSymbolVisible())
                SetFontOf(pProperty, pTempo->GetTempoValueFontName(), pTempo->GetTempoValueFontSize(),
                          pTempo->GetTempoValueFontStyle());
            else
                SetFontOf(pProperty, pTempo->GetFontName(), pTempo->GetFontSize(), pTempo->GetFontStyle());
            SpacingAttributes::GiveToProperty(pTempo, pProperty);
        } else if (auto* pMark = qobject_cast<CScRehearsalMark*>(pSymbol)) {
            SetFontOf(pProperty, pMark->GetFont().GetFaceName(), pMark->GetFont().GetSize(),
                      pMark->GetFont().GetStyle());
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// The mark a guide alias stands for, when it is a tempo or jump mark (they keep spacing and alignment).
CScGuideMsg* SpacedMarkOf(CScObject* pSubject)
{
    auto* pAlias = qobject_cast<CScGuideMsgAlias*>(pSubject);
    CScGuideMsg* pSymbol = pAlias ? pAlias->GetOriginalMsg() : nullptr;
    return qobject_cast<CScTempoMsg*>(pSymbol) || qobject_cast<CScCodaMsg*>(pSymbol) ? pSymbol : nullptr;
}

// Whether the subject keeps the letter and line spacing of the record the page sends: texts, rotated texts,
// lyrics, and tempo and jump marks. Endings, glissandi, expressions, long rests and rehearsal marks take only
// the font from it.
bool KeepsSpacing(CScObject* pSubject)
{
    return qobject_cast<CScTextMsg*>(pSubject) || qobject_cast<CScRotatedTextMsg*>(pSubject) ||
           qobject_cast<CScLyricMsg*>(pSubject) || SpacedMarkOf(pSubject);
}

// Whether the subject keeps the record's line alignment: texts and tempo and jump marks. A lyric line is
// placed under its notes and has none of its own.
bool KeepsAlignment(CScObject* pSubject)
{
    return qobject_cast<CScTextMsg*>(pSubject) || SpacedMarkOf(pSubject);
}

// A lyric's or a mark's automatic line spacing is a fraction of a line (0 to 1.5); false for other subjects
// or a spacing that is not automatic.
bool ReadRelativeLineShift(CScObject* pSubject, double* pShift)
{
    if (auto* pLyric = qobject_cast<CScLyricMsg*>(pSubject)) {
        *pShift = pLyric->GetVSpace();
        return pLyric->GetVSpaceMode() != 0;
    }
    if (auto* pTempo = qobject_cast<CScTempoMsg*>(SpacedMarkOf(pSubject))) {
        *pShift = pTempo->GetVSpace();
        return pTempo->GetVSpaceMode();
    }
    if (auto* pCoda = qobject_cast<CScCodaMsg*>(SpacedMarkOf(pSubject))) {
        *pShift = pCoda->GetVSpace();
        return pCoda->GetVSpaceMode();
    }
    return false;
}

} // namespace

CTextFontState::CTextFontState() : fontName(LoadTableString(2, 0))
{
    if (fontName.isEmpty())
        fontName = CMString(QStringLiteral("Arial"));
}

void Ui_CProperty_FontView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_FontView"));
    pPage->resize(351, 288);
    pPage->setFixedWidth(351);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    pPage->setStyleSheet(QString());
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(1, 2, 1, 2);

    // Each row is a grid of its own: a label on the left, the control on the right.
    auto addRow = [&](int nRow, QWidget* pLeft, QWidget* pRight) {
        auto* pRowGrid = new QGridLayout;
        pRowGrid->setSpacing(6);
        if (pLeft)
            pRowGrid->addWidget(pLeft, 0, 0);
        else
            pRowGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
        pRowGrid->addWidget(pRight, 0, 1);
        gridLayout->addLayout(pRowGrid, nRow, 0);
    };
    auto makeLabel = [&](const char* name, bool bWrap) {
        auto* pLabel = new QLabel(pPage);
        pLabel->setObjectName(QLatin1String(name));
        pLabel->setWordWrap(bWrap);
        return pLabel;
    };
    QPalette boxPalette = pPage->palette();
    boxPalette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    boxPalette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    boxPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    auto makeCheck = [&](const char* name, QWidget* pParent) {
        auto* pBox = new QCheckBox(pParent);
        pBox->setObjectName(QLatin1String(name));
        pBox->setMinimumHeight(26);
        pBox->setPalette(boxPalette);
        return pBox;
    };

    label = makeLabel("label", false);
    comboBox_FontName = new QFontComboBox(pPage);
    comboBox_FontName->setObjectName(QStringLiteral("comboBox_FontName"));
    comboBox_FontName->setEditable(false);
    comboBox_FontName->setMinimumHeight(20);
    comboBox_FontName->setMaximumWidth(160);
    addRow(0, label, comboBox_FontName);

    label_2 = makeLabel("label_2", false);
    spinBox_FontSize = new QSpinBox(pPage);
    spinBox_FontSize->setObjectName(QStringLiteral("spinBox_FontSize"));
    spinBox_FontSize->setMinimumSize(50, 20);
    addRow(1, label_2, spinBox_FontSize);

    label_5 = makeLabel("label_5", false);
    comboBox_LineAdjust = new QComboBox(pPage);
    comboBox_LineAdjust->setObjectName(QStringLiteral("comboBox_LineAdjust"));
    comboBox_LineAdjust->setMinimumSize(115, 20);
    for (int i = 0; i < 5; ++i)
        comboBox_LineAdjust->addItem(QString());
    addRow(2, label_5, comboBox_LineAdjust);

    groupBox_FontStyle = new QGroupBox(pPage);
    groupBox_FontStyle->setObjectName(QStringLiteral("groupBox_FontStyle"));
    groupBox_FontStyle->setMinimumWidth(115);
    auto* pStyleLayout = new QVBoxLayout(groupBox_FontStyle);
    pStyleLayout->setContentsMargins(4, 4, 4, 4);
    checkBox_Bold = makeCheck("checkBox_Bold", groupBox_FontStyle);
    QFont bold(font);
    bold.setBold(true);
    checkBox_Bold->setFont(bold);
    checkBox_Italic = makeCheck("checkBox_Italic", groupBox_FontStyle);
    QFont italic(font);
    italic.setItalic(true);
    checkBox_Italic->setFont(italic);
    checkBox_Underline = makeCheck("checkBox_Underline", groupBox_FontStyle);
    QFont underline(font);
    underline.setUnderline(true);
    checkBox_Underline->setFont(underline);
    pStyleLayout->addWidget(checkBox_Bold);
    pStyleLayout->addWidget(checkBox_Italic);
    pStyleLayout->addWidget(checkBox_Underline);
    addRow(3, nullptr, groupBox_FontStyle);

    label_3 = makeLabel("label_3", true);
    spinBox_HSpace = new QSpinBox(pPage);
    spinBox_HSpace->setObjectName(QStringLiteral("spinBox_HSpace"));
    spinBox_HSpace->setMinimumSize(50, 20);
    spinBox_HSpace->setRange(-kSpaceLimit, kSpaceLimit);
    addRow(4, label_3, spinBox_HSpace);

    label_4 = makeLabel("label_4", true);
    spinBox_VSpace = new QDoubleSpinBox(pPage);
    spinBox_VSpace->setObjectName(QStringLiteral("spinBox_VSpace"));
    spinBox_VSpace->setMinimumSize(50, 20);
    spinBox_VSpace->setDecimals(0);
    addRow(5, label_4, spinBox_VSpace);

    checkBox_VSpaceMode = makeCheck("checkBox_VSpaceMode", pPage);
    checkBox_VSpaceMode->setMinimumWidth(110);
    checkBox_VSpaceMode->setChecked(true);
    addRow(6, nullptr, checkBox_VSpaceMode);

    retranslateUi(pPage);
}

void Ui_CProperty_FontView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("Text"));
    label->setText(CProperty_FontView::tr("Font:"));
    label_2->setText(CProperty_FontView::tr("Size:"));
    label_5->setText(CProperty_FontView::tr("Align:"));
    const QStringList adjusts = {CProperty_FontView::tr("Left"), CProperty_FontView::tr("Center"),
                                 CProperty_FontView::tr("Right"), CProperty_FontView::tr("Distributed"),
                                 CProperty_FontView::tr("Justify")};
    for (int i = 0; i < adjusts.size(); ++i)
        comboBox_LineAdjust->setItemText(i, adjusts.at(i));
    checkBox_Bold->setText(CProperty_FontView::tr("Bold"));
    checkBox_Italic->setText(CProperty_FontView::tr("Italic"));
    checkBox_Underline->setText(CProperty_FontView::tr("U-line"));
    label_3->setText(CProperty_FontView::tr("Character Spacing:"));
    label_4->setText(CProperty_FontView::tr("Line Spacing:"));
    checkBox_VSpaceMode->setText(CProperty_FontView::tr("Auto"));
}

CProperty_FontView::CProperty_FontView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    connect(ui.comboBox_FontName, &QComboBox::textActivated, this, &CProperty_FontView::OnCmd_FontName);
    connect(ui.checkBox_Bold, &QCheckBox::clicked, this, &CProperty_FontView::OnCmd_FontBold);
    connect(ui.checkBox_Italic, &QCheckBox::clicked, this, &CProperty_FontView::OnCmd_FontItalic);
    connect(ui.checkBox_Underline, &QCheckBox::clicked, this, &CProperty_FontView::OnCmd_FontUnderline);
    connect(ui.checkBox_VSpaceMode, &QCheckBox::clicked, this, &CProperty_FontView::OnCmd_FontVSpaceMode);
    connect(ui.comboBox_LineAdjust, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_FontView::OnCmd_LineAdjust);
    connect(ui.spinBox_FontSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_FontView::OnCmd_FontSizeInput);
    connect(ui.spinBox_HSpace, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_FontView::OnCmd_FontHSpace);
    connect(ui.spinBox_VSpace, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CProperty_FontView::OnCmd_FontVSpace);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    InitControls();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CProperty_FontView::~CProperty_FontView() = default;

QSize CProperty_FontView::sizeHint() const
{
    return geometry().size();
}

void CProperty_FontView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.retranslateUi(this);
}

void CProperty_FontView::InitControls()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    SetOwner(this);
    PropertyPage::FinishPageSetUp(this);
    ui.spinBox_FontSize->setRange(kMinFontSize, kMaxFontSize);
    ui.spinBox_HSpace->setRange(-kSpaceLimit, kSpaceLimit);
    SetVSpace(m_state.bVSpaceMode, m_state.fVSpace);
    SetFontName(m_state.fontName);
    SetLineAdjust(0);
    SetFontSize(14);
    ui.spinBox_VSpace->setPrefix(QStringLiteral("   "));
}

// ---- Targets ----

CScObject* CProperty_FontView::GetSelectedSubject() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore || PropertyPage::IsInPlaceEditorOpen(pScore) || !pScore->GetSelect())
        return nullptr;
    return pScore->GetSelect()->IsAnySelected() ? pScore->GetSelect()->GetFirstSelectedSubject() : nullptr;
}

CMTextEdit* CProperty_FontView::GetTextEditor() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    if (!pEdit)
        return nullptr;
    if (auto* pText = dynamic_cast<CMTextEdit*>(pEdit->GetTextEdit()))
        return pText;
    return dynamic_cast<CMTextEdit*>(pEdit->GetLyricEdit());
}

CMTextEdit* CProperty_FontView::GetStaffNameEditor() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    return pEdit ? dynamic_cast<CMTextEdit*>(pEdit->GetStaffNameEdit()) : nullptr;
}

// ---- Showing values ----

void CProperty_FontView::SetFontName(const CMString& name)
{
    m_state.fontName = name;
    // Exact, case-sensitive match first; a family this system lacks (Verdana, Times New Roman) shows as the
    // family the text is drawn in. The shown name is remembered: while the box still shows it, the text keeps
    // its own family.
    int nIndex = ui.comboBox_FontName->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex < 0 && !name.isEmpty())
        nIndex = ui.comboBox_FontName->findText(QFontInfo(QFont(QString(name))).family(),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui.comboBox_FontName->setCurrentIndex(nIndex);
    m_strShownFamily = ui.comboBox_FontName->currentText();
}

void CProperty_FontView::SetFontSize(int nSize)
{
    m_state.nFontSize = nSize;
    ui.spinBox_FontSize->setValue(nSize);
}

void CProperty_FontView::SetFontStyle(int nStyle)
{
    m_state.nFontStyle = static_cast<unsigned char>(nStyle);
    const bool bDecoded = nStyle >= 1 && nStyle <= 7;
    m_bBold = bDecoded && (nStyle & 1);
    m_bItalic = bDecoded && (nStyle & 2);
    m_bUnderline = bDecoded && (nStyle & 4);
    ui.checkBox_Bold->setChecked(m_bBold);
    ui.checkBox_Italic->setChecked(m_bItalic);
    ui.checkBox_Underline->setChecked(m_bUnderline);
}

void CProperty_FontView::SetLineAdjust(int nAdjust)
{
    m_state.nLineAdjust = nAdjust;
    ui.comboBox_LineAdjust->setCurrentIndex(nAdjust);
}

void CProperty_FontView::SetHSpace(int nSpace)
{
    m_state.nHSpace = nSpace;
    ui.spinBox_HSpace->setValue(nSpace);
}

void CProperty_FontView::SetVSpace(bool bMode, double fValue)
{
    m_state.bVSpaceMode = bMode;
    if (bMode)
        fValue = 0.0;
    m_state.fVSpace = fValue;
    ui.checkBox_VSpaceMode->setChecked(bMode);
    ui.spinBox_VSpace->setDecimals(0);
    ui.spinBox_VSpace->setSingleStep(1);
    ui.spinBox_VSpace->setRange(-kSpaceLimit, kSpaceLimit);
    ui.spinBox_VSpace->setValue(fValue);
    ui.spinBox_VSpace->setEnabled(true);
}

// ---- Reading controls ----

CMString CProperty_FontView::GetFontName()
{
    // Without a current entry, or with the stand-in of a missing family still shown, the text keeps the
    // family it has rather than an empty one or the stand-in's.
    const QString shown = ui.comboBox_FontName->currentText();
    if (ui.comboBox_FontName->currentIndex() >= 0 && !shown.isEmpty() && shown != m_strShownFamily)
        m_state.fontName = shown;
    return m_state.fontName;
}

int CProperty_FontView::GetFontSize()
{
    m_state.nFontSize = ui.spinBox_FontSize->value();
    return m_state.nFontSize;
}

unsigned char CProperty_FontView::GetFontStyle()
{
    m_bBold = ui.checkBox_Bold->isChecked();
    m_bItalic = ui.checkBox_Italic->isChecked();
    m_bUnderline = ui.checkBox_Underline->isChecked();
    m_state.nFontStyle =
        static_cast<unsigned char>((m_bBold ? 1 : 0) + (m_bItalic ? 2 : 0) + (m_bUnderline ? 4 : 0));
    return m_state.nFontStyle;
}

int CProperty_FontView::GetLineAdjust()
{
    m_state.nLineAdjust = std::max(0, ui.comboBox_LineAdjust->currentIndex());
    return m_state.nLineAdjust;
}

int CProperty_FontView::GetHSpace()
{
    m_state.nHSpace = std::clamp(ui.spinBox_HSpace->value(), -kSpaceLimit, kSpaceLimit);
    return m_state.nHSpace;
}

double CProperty_FontView::GetVSpace()
{
    m_state.fVSpace = ui.spinBox_VSpace->value();
    return m_state.fVSpace;
}

bool CProperty_FontView::GetVSpaceMode()
{
    m_state.bVSpaceMode = ui.checkBox_VSpaceMode->isChecked();
    return m_state.bVSpaceMode;
}

// ---- Refresh: never writes ----

void CProperty_FontView::EnableAll(bool bEnable)
{
    for (QWidget* pControl : std::initializer_list<QWidget*>{
             ui.groupBox_FontStyle, ui.comboBox_FontName, ui.spinBox_FontSize, ui.comboBox_LineAdjust,
             ui.spinBox_HSpace, ui.spinBox_VSpace, ui.checkBox_VSpaceMode})
        pControl->setEnabled(bEnable);
}

void CProperty_FontView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScObject* pSubject = GetSelectedSubject();
    // A staff name shown in a system keeps no font of its own here: the page shows it as it shows nothing
    // selected, and its alignment.
    auto* pNameAlias = qobject_cast<CScStaffNameAliasMsg*>(pSubject);
    if (pNameAlias)
        pSubject = nullptr;
    CMTE_Property property;
    if (pSubject && ReadSubjectFont(pSubject, &property)) {
        const bool bRotated = qobject_cast<CScRotatedTextMsg*>(pSubject) != nullptr;
        const bool bAlignment = KeepsAlignment(pSubject);
        EnableAll(true);
        ui.checkBox_Underline->setEnabled(!bRotated);
        ui.comboBox_LineAdjust->setEnabled(bAlignment);
        if (property.GetFontStyle() != m_state.nFontStyle)
            SetFontStyle(property.GetFontStyle());
        if (property.GetFontName() != m_state.fontName ||
            ui.comboBox_FontName->currentText() != m_strShownFamily)
            SetFontName(property.GetFontName());
        if (property.GetFontSize() != m_state.nFontSize)
            SetFontSize(property.GetFontSize());
        if (bAlignment && property.GetLineAdjust() != m_state.nLineAdjust)
            SetLineAdjust(property.GetLineAdjust());
        if (!KeepsSpacing(pSubject)) {
            // Boxes the subject would not follow are off and show nothing of their own.
            SetHSpace(0);
            ui.spinBox_HSpace->setEnabled(false);
            SetVSpace(false, 0.0);
            ui.spinBox_VSpace->setEnabled(false);
            ui.checkBox_VSpaceMode->setEnabled(false);
            return;
        }
        if (property.GetHSpace() != ui.spinBox_HSpace->value())
            SetHSpace(property.GetHSpace());
        double fShift = 0.0;
        if (ReadRelativeLineShift(pSubject, &fShift)) {
            // Shown on the fraction-of-a-line scale; the font state keeps what the box last held, so that a
            // change is written only when its whole part differs.
            ui.checkBox_VSpaceMode->setChecked(true);
            ui.spinBox_VSpace->setDecimals(1);
            ui.spinBox_VSpace->setSingleStep(0.5);
            ui.spinBox_VSpace->setRange(0.0, kRelativeShiftLimit);
            ui.spinBox_VSpace->setValue(fShift);
            return;
        }
        if (property.GetVSpaceMode() != m_state.bVSpaceMode ||
            property.GetVSpaceValue() != static_cast<int>(ui.spinBox_VSpace->value()) ||
            ui.spinBox_VSpace->decimals() != 0)
            SetVSpace(property.GetVSpaceMode(), property.GetVSpaceValue());
        return;
    }
    if (pSubject) {
        // A kind whose font this page does not read: the controls stay as they are.
        return;
    }
    CMTextEdit* pEditor = GetTextEditor();
    if (!pEditor) {
        EnableAll(false);
        SetHSpace(0);
        ui.spinBox_VSpace->setValue(0);
        ui.spinBox_VSpace->setEnabled(false);
        ui.checkBox_VSpaceMode->setChecked(false);
        // A staff name keeps no font of its own here, but its lines have an alignment.
        if (CMTextEdit* pNameEditor = GetStaffNameEditor()) {
            ui.comboBox_LineAdjust->setEnabled(true);
            if (pNameEditor->GetLineAdjust() != m_state.nLineAdjust)
                SetLineAdjust(pNameEditor->GetLineAdjust());
        } else if (pNameAlias && pNameAlias->GetAlignType() != m_state.nLineAdjust) {
            // Shown only: the name takes an alignment in its own editor, where the box is on.
            SetLineAdjust(pNameAlias->GetAlignType());
        }
        return;
    }
    EnableAll(true);
    CMTE_FontInfo info;
    pEditor->GetCurFontInfo(&info);
    if (info.nStyle != m_state.nFontStyle)
        SetFontStyle(info.nStyle);
    if (info.faceName != m_state.fontName)
        SetFontName(info.faceName);
    if (info.nSize != m_state.nFontSize)
        SetFontSize(info.nSize);
    // A lyric line has no alignment of its own: with the lyric editor open the box is off and keeps its entry.
    const bool bLyricEditor = PropertyPage::WorkingScore()->GetEdit()->GetLyricEdit() != nullptr;
    ui.comboBox_LineAdjust->setEnabled(!bLyricEditor);
    if (!bLyricEditor && pEditor->GetLineAdjust() != m_state.nLineAdjust)
        SetLineAdjust(pEditor->GetLineAdjust());
    SetHSpace(pEditor->GetHSpace());
    SetVSpace(pEditor->GetVSpaceMode(), pEditor->GetVSpaceValue());
}

// ---- The user's changes ----

void CProperty_FontView::ApplyFontToSelection()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore || !pScore->GetEdit() || !pScore->GetSelect())
        return;
    CMTE_Property property;
    property.SetFontStyle(GetFontStyle());
    property.SetFontSize(GetFontSize());
    property.SetFontName(GetFontName());
    property.SetHSpace(GetHSpace());
    property.SetVSpaceValue(static_cast<int>(GetVSpace()));
    property.SetVSpaceMode(GetVSpaceMode());
    property.SetLineAdjust(GetLineAdjust());
    if (CScObject* pSubject = GetSelectedSubject()) {
        CMTE_Property shown;
        property.SetColor(ReadSubjectFont(pSubject, &shown) ? shown.GetColor() : pSubject->GetColor());
    }
    const int nCode = MakeActionCode("FtUp");
    PropertyPage::ApplyWithScore(nCode, 323, &property, [&](CScScore* pTarget) {
        CScSelect* pSelect = pTarget->GetSelect();
        pSelect->InvalidateItems();
        pSelect->SetAttribute(nCode, 0, &property);
        pSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}

void CProperty_FontView::ApplyToTarget(const std::function<void(CMTextEdit*)>& toEditor)
{
    if (GetSelectedSubject()) {
        ApplyFontToSelection();
    } else if (CMTextEdit* pEditor = GetTextEditor()) {
        toEditor(pEditor);
    }
}

void CProperty_FontView::OnCmd_FontName(const QString&)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    const QString text = ui.comboBox_FontName->currentText();
    if (text.isEmpty() || text == m_state.fontName || text == m_strShownFamily)
        return;
    ApplyToTarget([&](CMTextEdit* pEditor) { pEditor->SetFontName(GetFontName()); });
}

void CProperty_FontView::OnCmd_FontSizeInput()
{
    if (m_bUpdating || !PropertyPage::WorkingScore() || ui.spinBox_FontSize->value() == m_state.nFontSize)
        return;
    ApplyToTarget([&](CMTextEdit* pEditor) { pEditor->SetFontSize(GetFontSize()); });
}

void CProperty_FontView::ApplyStyle(bool* pFlag, QCheckBox* pBox)
{
    *pFlag = pBox->isChecked();
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    ApplyToTarget([&](CMTextEdit* pEditor) { pEditor->SetFontStyle(GetFontStyle()); });
}

void CProperty_FontView::OnCmd_FontBold()
{
    ApplyStyle(&m_bBold, ui.checkBox_Bold);
}

void CProperty_FontView::OnCmd_FontItalic()
{
    ApplyStyle(&m_bItalic, ui.checkBox_Italic);
}

void CProperty_FontView::OnCmd_FontUnderline()
{
    ApplyStyle(&m_bUnderline, ui.checkBox_Underline);
}

void CProperty_FontView::OnCmd_LineAdjust()
{
    if (m_bUpdating || !PropertyPage::WorkingScore() ||
        ui.comboBox_LineAdjust->currentIndex() == m_state.nLineAdjust)
        return;
    if (GetSelectedSubject() || GetTextEditor()) {
        ApplyToTarget([&](CMTextEdit* pEditor) { pEditor->SetLineAdjust(GetLineAdjust()); });
    } else if (CMTextEdit* pNameEditor = GetStaffNameEditor()) {
        // A name is aligned left, centred or right: the wider choices stand for right.
        pNameEditor->SelectAll();
        pNameEditor->SetLineAdjust(std::min(GetLineAdjust(), kStaffNameRight));
    }
}

void CProperty_FontView::OnCmd_FontHSpace()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    const int nValue = std::clamp(ui.spinBox_HSpace->value(), -kSpaceLimit, kSpaceLimit);
    if (nValue == m_state.nHSpace)
        return;
    ApplyToTarget([&](CMTextEdit* pEditor) { pEditor->SetHSpace(GetHSpace()); });
}

void CProperty_FontView::OnCmd_FontVSpace()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    if (std::trunc(ui.spinBox_VSpace->value()) == std::trunc(m_state.fVSpace))
        return;
    ApplyToTarget([&](CMTextEdit* pEditor) {
        pEditor->SetLineSpace(ui.checkBox_VSpaceMode->isChecked(), static_cast<int>(GetVSpace()));
    });
}

void CProperty_FontView::OnCmd_FontVSpaceMode()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    CScScore* pScore = PropertyPage::WorkingScore();
    if (QWidget* pView = pScore->GetEdit() ? pScore->GetEdit()->GetEditView() : nullptr)
        pView->setFocus();
    const bool bMode = GetVSpaceMode();
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        SetVSpace(bMode, 0.0);
    }
    ApplyToTarget([&](CMTextEdit* pEditor) {
        pEditor->SetLineSpace(bMode, static_cast<int>(ui.spinBox_VSpace->value()));
        pEditor->SetEditFocus();
    });
}
