/*
 * Chooses a paper kind and an orientation and hands kind and size to the recognition preferences.
 * The list index is the paper kind, and a selection sets m_nPaperKind and m_sizePaper together;
 * the unit buttons change the names shown, while the size of a listed kind stays in millimetres.
 * There are two ways to the end: OK here, which applies the orientation, or accepting the custom
 * size dialog, which commits directly. Both go through CommitPaper, and nothing is stored before
 * it.
 */
#include "dialogs/recognition/CDlgPaperSetup.h"

#include "dialogs/recognition/CDlgPaperSize.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "score/settings/CScScoreHeadSize.h"
#include "settings/names/PitchNames.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>

namespace {

// The names in millimetres are the paper-size names of the string tables; these are their inch forms, written
// as fixed texts like those (the figures are not computed from the millimetres).
const char* const kInchPaperNames[CDlgPaperSetup::kPaperKindCount] = {
    "A3 (11.6\u00d716.5)",
    "A4 (8.2\u00d711.6)",
    "A5 (5.8\u00d78.2)",
    "B4 (10.1\u00d714.3)",
    "B5 (7.1\u00d710.1)",
    "B6 (5\u00d77.1)",
    "4\u00d76 Half Size (3.5\u00d75)",
    "4\u00d76 Size (4.9\u00d77.2)",
    "4\u00d76 Double Size (7.2\u00d710)",
    "Half Medium Octave (4.1\u00d75.7)",
    "Medium Octave (5.7\u00d78.2)",
    "Double Medium Octave (8.2\u00d711.4)",
    "System (9.1\u00d712.5)",
    "Wind Music (9\u00d711.8)",
    "Standard US Letter (8.4\u00d711)",
    "Other...",
};

// The size of a kind at 100 % in millimetres; -1 x -1 for the custom kind.
CMSize PaperSizeMM(int nKind)
{
    // The custom kind has no table entry, so GetPaperSize is not asked and both values remain -1.
    int width = -1;
    int height = -1;
    if (nKind != CDlgPaperSetup::kCustomPaperKind)
        CScScoreHeadSize::GetPaperSize(static_cast<short>(nKind), 100, &width, &height, 1);
    return CMSize(width, height);
}

} // namespace

CDlgPaperSetup::CDlgPaperSetup(QWidget* parent) : QDialog(parent)
{
    SetOwner(this);
    setObjectName(QStringLiteral("CDlgPaperSetup"));
    setWindowTitle(tr("Page Size"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(270, 167);

    radioButton_mm = new QRadioButton(tr("mm   "), this);
    radioButton_mm->setObjectName(QStringLiteral("radioButton_mm"));
    radioButton_mm->setChecked(true);
    radioButton_inches = new QRadioButton(tr("Inches       "), this);
    radioButton_inches->setObjectName(QStringLiteral("radioButton_inches"));
    combo_paperSize = new QComboBox(this);
    combo_paperSize->setObjectName(QStringLiteral("combo_paperSize"));
    combo_paperSize->setMinimumSize(218, 23);
    // The orientation buttons sit in a container of their own so that they and the unit buttons are two
    // exclusive pairs.
    radioButton_Portrait = new QRadioButton(tr("Portrait"), this);
    radioButton_Portrait->setObjectName(QStringLiteral("radioButton_Portrait"));
    radioButton_Portrait->setMinimumHeight(23);
    radioButton_Portrait->setChecked(true);
    radioButton_Landscape = new QRadioButton(tr("Landscape"), this);
    radioButton_Landscape->setObjectName(QStringLiteral("radioButton_Landscape"));
    radioButton_Landscape->setMinimumHeight(23);
    auto* buttonGroup = new QButtonGroup(this);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup->addButton(radioButton_Portrait);
    buttonGroup->addButton(radioButton_Landscape);
    // Without groups of their own, all four radio buttons would exclude one another, as they share
    // one parent.
    auto* unitGroup = new QButtonGroup(this);
    unitGroup->addButton(radioButton_mm);
    unitGroup->addButton(radioButton_inches);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 2, 1);
    gridLayout->addWidget(radioButton_mm, 1, 0);
    gridLayout->addWidget(radioButton_inches, 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    gridLayout->addWidget(combo_paperSize, 3, 0, 1, 3);
    gridLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 1);
    gridLayout->addWidget(radioButton_Portrait, 5, 0);
    gridLayout->addItem(new QSpacerItem(51, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 1);
    gridLayout->addWidget(radioButton_Landscape, 5, 2);
    gridLayout->addItem(new QSpacerItem(215, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 3);
    gridLayout->addWidget(buttonBox, 7, 0, 1, 3);

    // Kind 1 is A4. It has to be set before FillPaperList, which selects the current kind, and the
    // size is set by hand because the list is not connected yet. Connecting after the filling
    // keeps the selection handler from running during construction.
    m_nPaperKind = 1;
    m_sizePaper = PaperSizeMM(1);
    FillPaperList();
    connect(combo_paperSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgPaperSetup::OnSelChange_PaperKind);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgPaperSetup::on_Btn_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgPaperSetup::on_Btn_Cancel_clicked);
    connect(radioButton_mm, &QRadioButton::clicked, this, &CDlgPaperSetup::on_Radio_clicked);
    connect(radioButton_inches, &QRadioButton::clicked, this, &CDlgPaperSetup::on_Radio_clicked);
}

QString CDlgPaperSetup::PaperName(int nKind, bool bInches)
{
    // The range test protects the read from kInchPaperNames. Both name sources are indexed by
    // kind, so a kind added or moved has to change in both, with the custom kind kept at its own
    // index.
    if (nKind < 0 || nKind >= kPaperKindCount)
        return QString();
    if (bInches)
        return QString::fromUtf8(kInchPaperNames[nKind]);
    return GetPaperSizeName(nKind);
}

void CDlgPaperSetup::FillPaperList()
{
    // The kind is saved first because clear() reports index -1, and the handler stores that in
    // m_nPaperKind. The first item inserted into the empty list then becomes current and reports
    // kind 0.
    const int nKind = m_nPaperKind;
    const bool bInches = radioButton_inches->isChecked();
    combo_paperSize->clear();
    for (int i = 0; i < kPaperKindCount; ++i)
        combo_paperSize->insertItem(i, PaperName(i, bInches));
    if (nKind != -1) {
        m_nPaperKind = nKind;
        // Once the list is connected, this selection also brings the size back. With A4 chosen,
        // the kind runs from 1 through -1 and 0 to 1 again, and the size passes through that of A3
        // on the way. If the custom kind was selected, its size dialog opens again here.
        combo_paperSize->setCurrentIndex(nKind);
    }
}

void CDlgPaperSetup::OnSelChange_PaperKind(int nKind)
{
    // Stored before the test for -1, which is why FillPaperList has to keep its own copy.
    m_nPaperKind = nKind;
    if (nKind == -1)
        return; // the list is being cleared
    if (nKind != kCustomPaperKind) {
        m_sizePaper = PaperSizeMM(nKind);
        return;
    }
    // Unit and orientation are handed over before the dialog runs, so that it opens in those
    // chosen here.
    CDlgPaperSize custom(this);
    if (radioButton_inches->isChecked())
        custom.SetInchUnits();
    if (radioButton_Landscape->isChecked())
        custom.SetLandscape();
    const int result = RunPaperSizeDialog(&custom);
    // The size has to be taken before CommitPaper, which stores m_sizePaper. Accepting the custom
    // size thus closes both dialogs with one OK.
    m_sizePaper = custom.m_size;
    // The custom size is final as entered: the landscape exchange of OK does not apply to it.
    if (result == QDialog::Accepted)
        CommitPaper();
}

int CDlgPaperSetup::RunPaperSizeDialog(CDlgPaperSize* dialog)
{
    return dialog->exec();
}

void CDlgPaperSetup::on_Btn_OK_clicked()
{
    // Listed sizes are held upright, so 210 x 297 becomes 297 x 210. The exchange is made in
    // m_sizePaper itself and must run once for a selection; a second run would turn the page back.
    if (radioButton_Landscape->isChecked())
        m_sizePaper = CMSize(m_sizePaper.Height(), m_sizePaper.Width());
    CommitPaper();
}

void CDlgPaperSetup::on_Btn_Cancel_clicked()
{
    reject();
}

void CDlgPaperSetup::on_Radio_clicked()
{
    // Refilling changes the language of the sizes, not the choice: FillPaperList selects the same
    // kind again under its new name.
    FillPaperList();
}

void CDlgPaperSetup::CommitPaper()
{
    // All three values are stored before accept(), so the caller finds kind, width and height in
    // agreement as soon as the dialog returns. The width and height already include the
    // orientation, which is not stored separately here.
    CDlgOcrPreference::SetState_PaperKind(m_nPaperKind);
    CDlgOcrPreference::SetState_PaperSizeCX(m_sizePaper.Width());
    CDlgOcrPreference::SetState_PaperSizeCY(m_sizePaper.Height());
    accept();
}
