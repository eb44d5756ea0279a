/*
 * Edits a score's two headers and two footers in one form, one text at a time. SetHeaderFooter or
 * a click on a switch button picks the text, and LoadHeaderFooter copies it into the controls and
 * into member mirrors that the control signals keep up to date. IsModified compares those mirrors
 * with the loaded text, and SaveHeaderFooter writes the differences as one action process and
 * emits saved. OK saves without asking; Cancel and the switch buttons go through AskToSave first
 * when something has changed.
 */
#include "dialogs/setup/CDlgEditHeaderFooter.h"

#include "dialogs/properties/CProperty_CommonView.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/root/CScScore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kEditHeaderFooterCode = MakeActionCode("HdFt");
// Index of the "Other..." entry, one past the last table colour. This holds only while
// InitColorComboBox adds the table colours first and in table order.
constexpr int kOtherColorIndex = CProperty_CommonView::kColorCount;
// The text field shows the chosen family and style at this fixed size, so a 127 point header does
// not blow up the form.
constexpr int kPreviewPointSize = 10;

const char kSwitchStyle[] = "QToolButton { border: none; margin: 2px; padding: 2px; background: rgb(40,40,40); "
                            "color: white; }"
                            "QToolButton:disabled { background: rgb(127,127,127); }"
                            "QToolButton:hover, QToolButton:checked { background: rgb(0,153,204); }";
} // namespace

CDlgEditHeaderFooter::CDlgEditHeaderFooter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgEditHeaderFooter"));
    setWindowTitle(tr("Edit Header/Footer"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // The form has to exist before the connects below, which need the controls. Connecting
    // afterwards also means that value changes made while building, such as setRange lifting the
    // font size from 0 to 7, reach no handler.
    BuildForm();
    InitColorComboBox();

    // activated fires only when the user picks an entry, not on setCurrentIndex. Loading a text
    // with a colour outside the table can therefore select "Other..." without opening the colour
    // chooser.
    connect(m_pColor, QOverload<int>::of(&QComboBox::activated), this, &CDlgEditHeaderFooter::OnCmd_Color);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgEditHeaderFooter::OnCmd_OK);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CDlgEditHeaderFooter::reject);
    connect(m_pFontFamily, &QFontComboBox::currentFontChanged, this, &CDlgEditHeaderFooter::OnCmd_FontFamilyChanged);
    // textEdited reports typing but not setText, so code that sets the text itself must also
    // update m_text, as AppendField does.
    connect(m_pText, &QLineEdit::textEdited, this, &CDlgEditHeaderFooter::OnCmd_TextChanged);
    connect(m_pAlignGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgEditHeaderFooter::OnCmd_RadioButtonClicked);
    connect(m_pSwitchGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgEditHeaderFooter::OnCmd_HeaderFooterButtonClicked);
    // buttonToggled, unlike the buttonClicked of the other two groups, also fires on setChecked,
    // so this handler runs while a text is being loaded.
    connect(m_pCheckGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &CDlgEditHeaderFooter::OnCmd_CheckButtonClicked);
    connect(m_pInsertPageNumber, &QPushButton::clicked, this, &CDlgEditHeaderFooter::OnCmd_InsertPageNumber);
    connect(m_pInsertTime, &QPushButton::clicked, this, &CDlgEditHeaderFooter::OnCmd_InsertTime);
    connect(m_pInsertDate, &QPushButton::clicked, this, &CDlgEditHeaderFooter::OnCmd_InsertDate);
    connect(m_pFontSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgEditHeaderFooter::OnCmd_FontSizeChanged);
    connect(m_pCoverPages, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgEditHeaderFooter::OnCmd_CoverPageChanged);
    connect(m_pStartPage, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgEditHeaderFooter::OnCmd_StartPageChanged);
    connect(m_pEvenOdd, &QCheckBox::stateChanged, this, &CDlgEditHeaderFooter::OnCmd_FlipChanged);

    resize(600, 470);
    setFixedSize(600, 470);
}

void CDlgEditHeaderFooter::BuildForm()
{
    // Hands the widget back so that a label can be created, named and placed in a single
    // expression.
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    // The four switch buttons, side by side without spacing.
    m_pSwitchGroup = new QButtonGroup(this);
    m_pSwitchGroup->setExclusive(true);
    auto* switches = new QHBoxLayout;
    switches->setSpacing(0);
    const char* switchNames[4] = {"toolButtonHeader_1", "toolButtonHeader_2", "toolButtonFooter_1",
                                  "toolButtonFooter_2"};
    const QString switchTexts[4] = {tr("Header 1"), tr("Header 2"), tr("Footer 1"), tr("Footer 2")};
    for (int i = 0; i < 4; ++i) {
        m_pSwitch[i] = new QToolButton(this);
        named(m_pSwitch[i], switchNames[i]);
        m_pSwitch[i]->setText(switchTexts[i]);
        m_pSwitch[i]->setCheckable(true);
        m_pSwitch[i]->setStyleSheet(QLatin1String(kSwitchStyle));
        // The identity passed to GetHeaderFooter, counted from 1: the third button, "Footer 1",
        // has i = 2 and identity 3. SetHeaderFooter and CheckCurrentButton subtract 1 to get back
        // to the array index.
        m_pSwitch[i]->setProperty("Identify", i + 1);
        m_pSwitchGroup->addButton(m_pSwitch[i]);
        switches->addWidget(m_pSwitch[i]);
    }
    switches->addStretch();

    auto* textLabel = new QLabel(tr("Text:"), this);
    named(textLabel, "label_8");
    m_pText = new QLineEdit(this);
    named(m_pText, "lineEditText");
    m_pText->setFont(QFont(QStringLiteral("Segoe UI"), kPreviewPointSize));
    m_pInsertPageNumber = new QPushButton(tr("Insert Page Number"), this);
    named(m_pInsertPageNumber, "pushButtonInsertPageNumber");
    m_pInsertDate = new QPushButton(tr("Insert Date"), this);
    named(m_pInsertDate, "pushButtonInsertDate");
    m_pInsertTime = new QPushButton(tr("Insert Time"), this);
    named(m_pInsertTime, "pushButtonInsertTime");
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textLabel);
    textRow->addWidget(m_pText, 1);
    auto* insertRow = new QHBoxLayout;
    insertRow->addStretch();
    insertRow->addWidget(m_pInsertPageNumber);
    insertRow->addWidget(m_pInsertDate);
    insertRow->addWidget(m_pInsertTime);

    // Text style.
    auto* style = new QGroupBox(tr("Text Style"), this);
    named(style, "groupBox");
    style->setMinimumHeight(180);
    m_pFontFamily = new QFontComboBox(style);
    named(m_pFontFamily, "fontComboBox");
    m_pFontSize = new QSpinBox(style);
    named(m_pFontSize, "spinBoxFontSize");
    m_pFontSize->setRange(7, 127);
    m_pBold = new QCheckBox(tr("Bold"), style);
    named(m_pBold, "checkBoxBold");
    m_pItalic = new QCheckBox(tr("Italic"), style);
    named(m_pItalic, "checkBoxItalic");
    m_pUnderline = new QCheckBox(tr("Underline"), style);
    named(m_pUnderline, "checkBoxUnderline");
    m_pCheckGroup = new QButtonGroup(this);
    // Bold, italic and underline combine freely, so the group must not be exclusive; it serves to
    // bring the three toggles to one handler.
    m_pCheckGroup->setExclusive(false);
    QCheckBox* checks[3] = {m_pBold, m_pItalic, m_pUnderline};
    for (int i = 0; i < 3; ++i) {
        // Despite its name this property is not the check state but the number of the style, which
        // OnCmd_CheckButtonClicked switches on: 0 bold, 1 italic, 2 underline.
        checks[i]->setProperty("Checked", i);
        m_pCheckGroup->addButton(checks[i]);
    }
    m_pColor = new QComboBox(style);
    named(m_pColor, "comboBoxFontColor");

    auto* align = new QGroupBox(tr("Align Paragraph"), style);
    named(align, "groupBox_3");
    m_pAlignGroup = new QButtonGroup(this);
    m_pAlignGroup->setExclusive(true);
    const char* alignNames[3] = {"radioButtonAlignLeft", "radioButtonAlignCenter", "radioButtonAlignRight"};
    const QString alignTexts[3] = {tr("Align Left"), tr("Align Center"), tr("Align Right")};
    auto* alignLayout = new QVBoxLayout(align);
    for (int i = 0; i < 3; ++i) {
        m_pAlign[i] = new QRadioButton(alignTexts[i], align);
        named(m_pAlign[i], alignNames[i]);
        // The index doubles as the stored alignment value: 0 left, 1 centre, 2 right. Reordering
        // the buttons would change what is written to the score.
        m_pAlign[i]->setProperty("Align", i);
        m_pAlignGroup->addButton(m_pAlign[i]);
        alignLayout->addWidget(m_pAlign[i]);
    }

    auto* styleGrid = new QGridLayout;
    styleGrid->addWidget(named(new QLabel(tr("Font Name:"), style), "label_3"), 0, 0);
    styleGrid->addWidget(m_pFontFamily, 0, 1, 1, 3);
    styleGrid->addWidget(named(new QLabel(tr("Font Size:"), style), "label_4"), 1, 0);
    styleGrid->addWidget(m_pFontSize, 1, 1);
    styleGrid->addWidget(named(new QLabel(tr("(7 ~ 127)"), style), "label_7"), 1, 2);
    styleGrid->addWidget(named(new QLabel(tr("Font Style"), style), "label_5"), 2, 0);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(m_pBold);
    checkRow->addWidget(m_pItalic);
    checkRow->addWidget(m_pUnderline);
    checkRow->addStretch();
    styleGrid->addLayout(checkRow, 2, 1, 1, 3);
    styleGrid->addWidget(named(new QLabel(tr("Font Color"), style), "label_6"), 3, 0);
    styleGrid->addWidget(m_pColor, 3, 1);
    auto* styleLayout = new QHBoxLayout(style);
    styleLayout->addLayout(styleGrid, 1);
    styleLayout->addWidget(align);

    // Cover pages.
    auto* cover = new QGroupBox(tr("Cover Pages"), this);
    named(cover, "groupBox_2");
    cover->setMinimumHeight(90);
    m_pCoverPages = new QSpinBox(cover);
    named(m_pCoverPages, "spinBoxCoverPages");
    // The box shows the stored title page count plus one, so its range of 1 to 99 stands for
    // counts of 0 to 98.
    m_pCoverPages->setRange(1, 99);
    m_pEvenOdd = new QCheckBox(tr("Exchange even page and odd page"), cover);
    named(m_pEvenOdd, "checkBoxEvenOdd");
    m_pStartPage = new QSpinBox(cover);
    named(m_pStartPage, "spinBoxStartPage");
    m_pStartPage->setRange(1, 99);
    auto* coverGrid = new QGridLayout(cover);
    coverGrid->addWidget(named(new QLabel(tr("Cover Pages"), cover), "label"), 0, 0);
    coverGrid->addWidget(m_pCoverPages, 0, 1);
    coverGrid->addWidget(m_pEvenOdd, 0, 2);
    coverGrid->addWidget(named(new QLabel(tr("Start Page:"), cover), "label_2"), 1, 0);
    coverGrid->addWidget(m_pStartPage, 1, 1);
    coverGrid->setColumnStretch(3, 1);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(m_pButtons, "buttonBox");

    // The row layouts above were made without a parent; adding them here passes them to this
    // layout and so to the dialog, which deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    layout->addLayout(textRow);
    layout->addLayout(insertRow);
    layout->addWidget(style);
    layout->addWidget(cover);
    layout->addStretch();
    layout->addWidget(m_pButtons);
}

void CDlgEditHeaderFooter::InitColorComboBox()
{
    m_pColor->clear();
    m_pColor->setFixedWidth(73);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    for (int i = 0; i < CProperty_CommonView::kColorCount; ++i) {
        QPixmap swatch(side, side);
        swatch.fill(CProperty_CommonView::TableColor(i));
        m_pColor->addItem(QIcon(swatch), QString());
    }
    // Must come last, so that its index equals kOtherColorIndex.
    m_pColor->addItem(QCoreApplication::translate("CDlgEditHeaderFooter", "Other...", "CProperty_CommonView"));
    m_color = CProperty_CommonView::TableColor(0);
}

// Gives the combo box entry for a colour. The loop runs on after a match, so of equal table
// colours the last one wins; a colour that is not in the table yields the "Other..." entry.
int CDlgEditHeaderFooter::ColorIndex(const CMColorRef& color)
{
    int index = kOtherColorIndex;
    for (int i = 0; i < CProperty_CommonView::kColorCount; ++i) {
        if (CProperty_CommonView::TableColor(i) == color)
            index = i;
    }
    return index;
}

// Picks the text to edit, replacing what the controls hold without asking to save. A null score
// changes nothing. With an identity out of range the score is still kept, so the switch buttons
// can load a text later.
void CDlgEditHeaderFooter::SetHeaderFooter(CScScore* score, int identity)
{
    if (!score)
        return;
    m_pScore = score;
    if (identity < CScHeaderFooter::kHeader1 || identity > CScHeaderFooter::kFooter2)
        return;
    m_pHeaderFooter = score->GetHeaderFooter(identity);
    m_nIdentity = identity;
    // Checking the button in code unchecks the other three but sends no buttonClicked, so the
    // click handler with its question about saving does not run.
    m_pSwitch[identity - 1]->setChecked(true);
    if (m_pHeaderFooter)
        LoadHeaderFooter();
}

// Fills controls and mirrors from m_pHeaderFooter, which must not be null. Setting a control may
// run its change handler in the middle of this method, so several mirrors are assigned again after
// their control, and the preview font is set near the end.
void CDlgEditHeaderFooter::LoadHeaderFooter()
{
    CScHeaderFooter* text = m_pHeaderFooter;
    m_align = text->GetAlign();
    m_text = text->GetText();
    m_bFlipOddEven = text->GetFlipOddEven() != 0;
    m_titlePageCount = text->GetTitlePageCount();
    m_startPageNo = text->GetStartPageNo();
    m_font = text->GetFontText();
    m_fontName = m_font.family();
    m_bBold = m_font.bold();
    m_bItalic = m_font.italic();
    m_bUnderline = m_font.underline();
    SelectColor(text->GetColor());
    // Only values 0 to 2 have a button; a larger one would index past m_pAlign.
    if (m_align <= CScHeaderFooter::kAlignRight)
        m_pAlign[m_align]->setChecked(true);
    // The change signals keep the mirrors equal to the controls: a stored size outside the box's range is
    // shown clamped, and that is what a write takes.
    m_fontSize = text->GetFontSize();
    m_pFontSize->setValue(m_fontSize);
    // Reading back is needed because valueChanged fires only on a real change: a stored 5 is
    // clamped to 7, and if the box already stood at 7, no signal would correct the mirror.
    m_fontSize = m_pFontSize->value();
    m_pBold->setChecked(m_font.bold());
    m_pItalic->setChecked(m_font.italic());
    m_pUnderline->setChecked(m_font.underline());
    m_bBold = m_font.bold();
    m_bItalic = m_font.italic();
    m_bUnderline = m_font.underline();
    m_pText->setText(m_text);
    m_pCoverPages->setValue(m_titlePageCount + 1);
    m_titlePageCount = static_cast<unsigned short>(m_pCoverPages->value() - 1);
    m_pStartPage->setValue(m_startPageNo);
    m_startPageNo = static_cast<unsigned short>(m_pStartPage->value());
    m_pEvenOdd->setChecked(m_bFlipOddEven);
    // A family the list does not hold keeps the list's entry; the loaded family stays the one compared.
    const int entry = m_pFontFamily->findText(m_font.family(), Qt::MatchFixedString);
    // Selecting the entry runs OnCmd_FontFamilyChanged, which overwrites m_fontName; the lines
    // below settle its final value.
    if (entry >= 0)
        m_pFontFamily->setCurrentIndex(entry);
    m_fontName = entry >= 0 ? m_pFontFamily->currentFont().family() : m_font.family();
    // The lookup ignores case but IsModified does not. If the text stores "arial" and the list has
    // "Arial", the stored spelling is kept, so that loading alone does not count as a change.
    if (entry >= 0 && m_fontName.compare(m_font.family(), Qt::CaseInsensitive) == 0)
        m_fontName = m_font.family();
    QFont preview = m_font;
    preview.setPointSize(kPreviewPointSize);
    m_pText->setFont(preview);
    SetTextAlignment(m_align);
}

// Bold, italic and underline are compared with m_font, the font taken at load time, and the rest
// with the text as it is now. Without a loaded text the answer is false, so the dialog closes
// without a question.
bool CDlgEditHeaderFooter::IsModified() const
{
    const CScHeaderFooter* text = m_pHeaderFooter;
    if (!text)
        return false;
    auto* mutableText = const_cast<CScHeaderFooter*>(text);
    return m_bBold != m_font.bold() || m_bItalic != m_font.italic() || m_bUnderline != m_font.underline() ||
           m_bFlipOddEven != (text->GetFlipOddEven() != 0) || m_align != text->GetAlign() ||
           m_titlePageCount != text->GetTitlePageCount() || m_startPageNo != text->GetStartPageNo() ||
           m_fontSize != text->GetFontSize() || m_color != mutableText->GetColor() ||
           m_text != text->GetText() || m_fontName != text->GetFontText().family();
}

// Writes the form into the text as one action process. Most values are read from the controls, but
// colour and family come from m_color and m_fontName, since the combo boxes may show an entry that
// does not name the real value. m_font is not refreshed here, so after a save the callers either
// load a text again or close the dialog.
void CDlgEditHeaderFooter::SaveHeaderFooter()
{
    CScHeaderFooter* text = m_pHeaderFooter;
    if (!text || !m_pScore)
        return;
    const unsigned char align = m_pAlign[1]->isChecked() ? 1 : m_pAlign[2]->isChecked() ? 2 : 0;
    // Starting from the stored font keeps the attributes the form does not offer, such as
    // strike-out. The size is not put into this font but written separately through SetFontSize.
    QFont font = text->GetFontText();
    font.setBold(m_pBold->isChecked());
    font.setItalic(m_pItalic->isChecked());
    font.setUnderline(m_pUnderline->isChecked());
    // The family chosen in the list, or the loaded one while the list shows an entry of its own for a family
    // it lacks.
    font.setFamily(m_fontName);
    const CMString textValue(m_pText->text());
    const auto titlePages = static_cast<unsigned short>(m_pCoverPages->value() - 1);
    const auto startPage = static_cast<unsigned short>(m_pStartPage->value());
    const unsigned char flip = m_pEvenOdd->isChecked() ? 1 : 0;
    const auto size = static_cast<unsigned short>(m_pFontSize->value());

    CMString name(tr("Edit Header/Footer"));
    // Every setter below, and the adjustment of the first systems after them, has to stay between
    // StartProcess and EndProcess to belong to this one step. The null checks come earlier, so no
    // return can leave the process open.
    CScActionProcess::StartProcess(kEditHeaderFooterCode, m_pScore, &name, true);
    // Only what differs is written, so the step holds only the user's changes.
    if (align != text->GetAlign())
        text->SetAlign(align);
    if (!(textValue == text->GetText()))
        text->SetText(textValue);
    if (m_color != text->GetColor())
        text->SetColor(m_color, true);
    if (font != text->GetFontText())
        text->SetFont(font);
    if (titlePages != text->GetTitlePageCount())
        text->SetTitlePageCount(titlePages);
    if (startPage != text->GetStartPageNo())
        text->SetStartPageNo(startPage);
    if (flip != text->GetFlipOddEven())
        text->SetFlipOddEven(flip);
    if (size != text->GetFontSize())
        text->SetFontSize(size);
    // A header that now shows, or grew, may reach down into the first system of its pages.
    m_pScore->KeepFirstSystemsBelowHeaders();
    text->Invalidate();
    m_pScore->Invalidate();
    CScActionProcess::EndProcess(true, m_pScore, nullptr, false);
    // Sent after EndProcess, so receivers see the finished change.
    emit saved();
}

void CDlgEditHeaderFooter::SelectColor(const CMColorRef& color)
{
    m_pColor->setCurrentIndex(ColorIndex(color));
    m_color = color;
}

// Puts the check mark back on the button of the text being edited, after a click on another one
// was called off. With no text picked yet, m_nIdentity outside 1 to 4 leaves the buttons alone.
void CDlgEditHeaderFooter::CheckCurrentButton()
{
    if (m_nIdentity >= 1 && m_nIdentity <= 4)
        m_pSwitch[m_nIdentity - 1]->setChecked(true);
}

// Aligns only the text field as a preview and leaves m_align to the caller. Any value other than
// centre or right is shown as left.
void CDlgEditHeaderFooter::SetTextAlignment(int align)
{
    switch (align) {
    case CScHeaderFooter::kAlignCenter:
        m_pText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    case CScHeaderFooter::kAlignRight:
        m_pText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        m_pText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
}

// Saves right away on Yes and returns the button pressed, so callers need to test only for Cancel.
// Closing the box with Escape counts as Cancel too.
int CDlgEditHeaderFooter::AskToSave()
{
    const auto answer = QMessageBox::question(this, tr("Cantivo"), tr("Do you want to save?\n"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        SaveHeaderFooter();
    return answer;
}

void CDlgEditHeaderFooter::OnCmd_Color(int index)
{
    if (index >= kOtherColorIndex) {
        const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
        // A cancelled chooser keeps the colour the text had in the dialog.
        if (!chosen.isValid()) {
            // The box already shows "Other..." at this point, so it goes back to the entry of
            // m_color, which is "Other..." again if that colour is not in the table.
            m_pColor->setCurrentIndex(ColorIndex(m_color));
            return;
        }
        m_color = CMColorRef(chosen);
    } else {
        m_color = CProperty_CommonView::TableColor(index);
    }
}

void CDlgEditHeaderFooter::OnCmd_OK()
{
    if (IsModified())
        SaveHeaderFooter();
    accept();
}

// QDialog also calls this for Escape and for the window's close button, so those ask about unsaved
// changes just as Cancel does. Returning without the base call keeps the dialog open.
void CDlgEditHeaderFooter::reject()
{
    if (IsModified() && AskToSave() == QMessageBox::Cancel)
        return;
    QDialog::reject();
}

// Runs for the user's choice and also when LoadHeaderFooter selects an entry. Changing only the
// family of the field's current font keeps its style and preview size.
void CDlgEditHeaderFooter::OnCmd_FontFamilyChanged(const QFont& font)
{
    QFont preview = m_pText->font();
    preview.setFamily(font.family());
    m_pText->setFont(preview);
    m_fontName = font.family();
}

void CDlgEditHeaderFooter::OnCmd_TextChanged()
{
    m_text = m_pText->text();
}

void CDlgEditHeaderFooter::OnCmd_RadioButtonClicked(QAbstractButton* button)
{
    const int align = button->property("Align").toInt();
    SetTextAlignment(align);
    m_align = static_cast<unsigned char>(align);
}

void CDlgEditHeaderFooter::OnCmd_HeaderFooterButtonClicked(QAbstractButton* button)
{
    if (IsModified() && AskToSave() == QMessageBox::Cancel) {
        // The exclusive group checked the new button before this handler ran, so Cancel has to
        // move the mark back to the text still loaded.
        CheckCurrentButton();
        return;
    }
    if (!m_pScore)
        return;
    m_nIdentity = button->property("Identify").toInt();
    m_pHeaderFooter = m_pScore->GetHeaderFooter(m_nIdentity);
    // Loading overwrites controls and mirrors, which is how the edits are dropped when the answer
    // was No. A click on the button already checked reloads the same text.
    if (m_pHeaderFooter)
        LoadHeaderFooter();
}

void CDlgEditHeaderFooter::OnCmd_CheckButtonClicked(QAbstractButton* button, bool checked)
{
    QFont preview = m_pText->font();
    switch (button->property("Checked").toInt()) {
    case 0:
        preview.setBold(checked);
        m_bBold = checked;
        break;
    case 1:
        preview.setItalic(checked);
        m_bItalic = checked;
        break;
    default:
        preview.setUnderline(checked);
        m_bUnderline = checked;
        break;
    }
    m_pText->setFont(preview);
}

// Adds the code at the end of the text, wherever the cursor stands: "Page " becomes "Page #P". The
// dialog keeps the code as plain characters and does not expand it.
void CDlgEditHeaderFooter::AppendField(const char* code)
{
    m_pText->setText(m_pText->text() + QLatin1String(code));
    // setText sends no textEdited, so without this line IsModified would miss the inserted field.
    m_text = m_pText->text();
}

void CDlgEditHeaderFooter::OnCmd_InsertPageNumber()
{
    // A page number means something only for a score's pages.
    if (m_pScore)
        AppendField("#P");
}

void CDlgEditHeaderFooter::OnCmd_InsertTime()
{
    AppendField("#T");
}

void CDlgEditHeaderFooter::OnCmd_InsertDate()
{
    AppendField("#D");
}

// Updates the mirror alone; the preview keeps its fixed point size.
void CDlgEditHeaderFooter::OnCmd_FontSizeChanged(int value)
{
    m_fontSize = value;
}

void CDlgEditHeaderFooter::OnCmd_CoverPageChanged(int value)
{
    // Undoes the plus one of the display: 3 in the box is a count of 2, and the box's minimum of 1
    // keeps the result from going below 0.
    m_titlePageCount = static_cast<unsigned short>(value - 1);
}

void CDlgEditHeaderFooter::OnCmd_StartPageChanged(int value)
{
    m_startPageNo = static_cast<unsigned short>(value);
}

void CDlgEditHeaderFooter::OnCmd_FlipChanged(int state)
{
    // The state is a Qt::CheckState, where checked is 2 and not 1, hence the test against 0.
    m_bFlipOddEven = state != 0;
}
