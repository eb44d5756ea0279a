/*
 * One fixed list of texts supplies the drop-down entries, the validator's bounds and the check
 * made on OK, so the three agree. The constructor builds the widgets and ends with InitDialog,
 * which fills them. The answer is not kept in a field: GetDpi and GetPageSize read the combo box
 * text each time they are called, so a caller asks for it while the dialog object still exists.
 */
#include "dialogs/recognition/CDlgImportDPI.h"

#include "foundation/services/CMAppServices.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

constexpr int kDefaultIndex = 1;

// Text that is no decimal number, or is too large for an int, gives 0. That lies below the lowest
// offered value, so Accept turns it down without a separate test.
int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

const QStringList& CDlgImportDPI::ImportDpiValues()
{
    static const QStringList values = {QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("300"),
                                       QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600")};
    return values;
}

CDlgImportDPI::CDlgImportDPI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgImportDPI"));
    resize(395, 96);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMaximumSize(7777, 7777);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(tr("DPI"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(tr("Please select the DPI of contents:"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumSize(371, 16);
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setFixedSize(70, 20);
    comboBox->setEditable(true);
    comboBox->setMaxCount(20);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(comboBox, 1, 0);
    grid->addWidget(buttonBox, 1, 1);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgImportDPI::Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgImportDPI::Reject);
    InitDialog();
}

CDlgImportDPI::~CDlgImportDPI() = default;

void CDlgImportDPI::InitDialog()
{
    SetOwner(this);
    comboBox->clear();
    comboBox->addItems(ImportDpiValues());
    comboBox->setCurrentIndex(kDefaultIndex);
    // The validator lets an unfinished number such as 20 stand, as it could still become 200. OK
    // can therefore meet a value below the range, and Accept has to test again.
    comboBox->setValidator(
        new QIntValidator(ToInt(ImportDpiValues().first()), ToInt(ImportDpiValues().last()), comboBox));
    setFixedSize(size());
}

int CDlgImportDPI::GetDpi() const
{
    return ToInt(comboBox->currentText());
}

QSize CDlgImportDPI::GetPageSize() const
{
    return PageSizeForDpi(GetDpi());
}

QSize CDlgImportDPI::PageSizeForDpi(int dpi) const
{
    // At 150 dpi this is about 5.9055 pixels per millimetre, so 1240.16 x 1753.94 is cut to 1240 x
    // 1753; rounding would make the height 1754.
    const float perMillimetre = static_cast<float>(dpi) / 25.4f;
    return QSize(static_cast<int>(210.0f * perMillimetre), static_cast<int>(297.0f * perMillimetre));
}

void CDlgImportDPI::Accept()
{
    const int dpi = GetDpi();
    if (dpi >= ToInt(ImportDpiValues().first()) && dpi <= ToInt(ImportDpiValues().last())) {
        accept();
        return;
    }
    ShowRangeMessage(tr("Please use values from the range: 150 - 600"));
    // Puts 200 back in place of the refused text, even if that entry was the current one before
    // the typing.
    comboBox->setCurrentIndex(kDefaultIndex);
}

void CDlgImportDPI::Reject()
{
    reject();
}

void CDlgImportDPI::ShowRangeMessage(const QString& text)
{
    QMessageBox::information(CMAppServices::Get()->GetMainWindow(), QCoreApplication::applicationName(), text,
                             QMessageBox::Ok);
}
