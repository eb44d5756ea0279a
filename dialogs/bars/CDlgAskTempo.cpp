/*
 * Asks for a tempo through two linked inputs, a text field and a list of named tempos. Picking a
 * name writes its number into the field, and OK reads the field alone, so a number typed later
 * wins over the list. Both paths check the same range before they store a result. Leaving without
 * OK ends in reject(), which replaces whatever the list had stored.
 */
#include "dialogs/bars/CDlgAskTempo.h"

#include "foundation/ui/InteractionHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// Tempo names as musicians read them, with the beats a minute each one stands for; not translated.
const char* const kTempoNames[] = {"Prestissimo(200)", "Presto(168)",  "Vivace(140)",     "Allegro(120)",
                                   "Allegro moder(112)", "Moderato(108)", "Andante(76)",    "Adagietto(70)",
                                   "Adagio(66)",          "Larghetto(60)", "Lento(40)",      "Larghissimo(20)"};
// Index into kTempoNames, counted from 0, so 3 is "Allegro(120)". An entry put in before it shifts
// the preselected tempo.
constexpr int kAllegroEntry = 3;
} // namespace

CDlgAskTempo::CDlgAskTempo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgAskTempo"));
    resize(549, 73);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setSizeGripEnabled(false);
    setWindowTitle(tr("Please enter tempo"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pLabel = new QLabel(tr("No starting tempo was detected. Please enter tempo (bpm):"), this);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pEditTempo = new QLineEdit(QStringLiteral("120"), this);
    m_pEditTempo->setObjectName(QStringLiteral("editTempo"));
    m_pEditTempo->setMinimumSize(40, 23);
    m_pEditTempo->setMaximumWidth(40);
    m_pEditTempo->setMaxLength(3);
    m_pComboBox = new QComboBox(this);
    m_pComboBox->setObjectName(QStringLiteral("comboBox"));
    m_pComboBox->setMinimumSize(160, 23);
    m_pComboBox->setMaximumWidth(160);
    m_pComboBox->setMaxCount(100);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(m_pLabel, 0, 0);
    grid->addWidget(m_pEditTempo, 0, 1);
    grid->addWidget(m_pComboBox, 0, 2);
    outer->addLayout(grid, 0, 0);
    outer->addWidget(m_pButtonBox, 1, 0);
    SetDialogStayOnTop(this, false);

    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CDlgAskTempo::onButtonOK);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &CDlgAskTempo::onButtonCancel);
    connect(m_pComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgAskTempo::onComboboxChanged);

    // Exactly the whole numbers 20 to 350 can be typed.
    m_pEditTempo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-9]|[3-9][0-9]|[12][0-9]{2}|3[0-4][0-9]|350)")), m_pEditTempo));
    // The slot is already connected here: the first item added becomes current and runs
    // onComboboxChanged(0), which puts 200 into the field.
    for (const char* name : kTempoNames)
        m_pComboBox->addItem(QString::fromLatin1(name));
    // Brings field and result back to 120 through the same slot; without it the dialog would open
    // with 200.
    m_pComboBox->setCurrentIndex(kAllegroEntry);
    m_nTempo = GetNumberFromString(m_pComboBox->itemText(kAllegroEntry));
    m_pComboBox->setMaxVisibleItems(m_pComboBox->count());
}

CDlgAskTempo::~CDlgAskTempo() = default;

// "Allegro moder(112)" gives 112. The -1 for text without digits lies below kMinTempo, so the
// callers' range check catches it too.
int CDlgAskTempo::GetNumberFromString(const QString& str)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("[0-9]+")).match(str);
    return match.hasMatch() ? match.captured(0).toInt() : -1;
}

// On a value out of range, the field and the stored tempo both keep what they had.
void CDlgAskTempo::onComboboxChanged(int nIndex)
{
    const int tempo = GetNumberFromString(m_pComboBox->itemText(nIndex));
    if (tempo < kMinTempo || tempo > kMaxTempo) {
        ShowRangeWarning();
        return;
    }
    m_pEditTempo->setText(QString::number(tempo));
    m_nTempo = tempo;
}

// A validator lets unfinished input stand, so the range is checked again here: "1" or an empty
// field (read as 0) brings the warning and the dialog stays open.
void CDlgAskTempo::onButtonOK()
{
    const int tempo = m_pEditTempo->text().toInt();
    if (tempo < kMinTempo || tempo > kMaxTempo) {
        ShowRangeWarning();
        return;
    }
    m_nTempo = tempo;
    accept();
}

void CDlgAskTempo::onButtonCancel()
{
    reject();
}

void CDlgAskTempo::reject()
{
    // Escape and the close box end here as Cancel does: the caller plays without inserting a tempo.
    m_nTempo = -1;
    QDialog::reject();
}

// Blocks until dismissed. The limits are written out in the text, so it must change together with
// kMinTempo, kMaxTempo and the validator's pattern.
void CDlgAskTempo::ShowRangeWarning()
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("Tempo is out of range 20-350 (bpm)."),
                    QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
