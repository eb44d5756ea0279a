/*
 * Builds a small fixed-size dialog in code, with one centred input between two labels and an
 * OK/Cancel row below. The text in the input is the only copy of the rate kept here: SetZoomText
 * writes it before the dialog runs and the getters read it afterwards. OK and Cancel only end the
 * dialog, so a caller has to look at the result of the run before using the number.
 */
#include "dialogs/prefs/CDlgZoom.h"

#include "foundation/services/CMAppServices.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

CDlgZoom::CDlgZoom(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("CDlgZoom"));
    resize(375, 107);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setBold(false);
    setFont(font);
    QFont large(QStringLiteral("Segoe UI"), 11);
    large.setBold(false);
    large.setItalic(false);
    large.setStrikeOut(false);
    large.setKerning(false);

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    const QMargins margins = outer->contentsMargins();
    outer->setContentsMargins(margins.left(), margins.top(), margins.right(), 12);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Two expanding spacers, in rows 0 and 2, share the spare height and keep the input row
    // between them.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(large);
    grid->addWidget(label, 1, 0);
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFont(large);
    lineEdit->setAlignment(Qt::AlignCenter);
    // Stands until SetZoomText replaces it, so a dialog run without that call starts at 100.
    lineEdit->setText(QStringLiteral("100"));
    grid->addWidget(lineEdit, 1, 1);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFont(large);
    grid->addWidget(label_2, 1, 2);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setCenterButtons(true);
    buttonBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    buttonBox->setMaximumSize(16777215, 32);
    grid->addWidget(buttonBox, 3, 0, 1, 3);
    outer->addLayout(grid, 0, 0);
    setWindowTitle(tr("Zoom"));
    label->setText(tr("Zoom Rate:"));
    label_2->setText(tr("%(10~400)"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    SetOwner(this);
    setWindowIcon(QIcon(QStringLiteral(":/Image/Resources/icons/app.ico")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (QWidget* window = CMAppServices::Get()->GetMainWindow())
        setStyleSheet(window->styleSheet());
    // Limits typing only: text set from code goes in unfiltered, so SetZoomText can show a rate
    // outside the range.
    lineEdit->setValidator(new QIntValidator(10, 400, this));
    setFixedSize(size());
}

void CDlgZoom::SetZoomText(const QString& text)
{
    lineEdit->setText(text);
    // With the text selected, the first key typed replaces the old rate instead of adding to it.
    lineEdit->selectAll();
}

QString CDlgZoom::GetZoomText() const
{
    return lineEdit->text();
}

// Goes through double so that a fraction put in by SetZoomText still reads: "87.5" gives 87, where
// a direct integer conversion would fail and give 0.
int CDlgZoom::GetZoomValue() const
{
    // Not a number, an empty field included, reads as 0.
    return static_cast<int>(lineEdit->text().toDouble());
}
