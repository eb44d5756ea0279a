/*
 * Builds a small form with a width and a height box and, on OK, turns what stands in them into
 * m_size in millimetres. The millimetre spin boxes are what the code reads by default; switching
 * to inches hides them and puts decimal boxes in their layout cells, filled from the current
 * millimetre values and converted back on OK. SetLandscape exchanges only the millimetre boxes, so
 * it has to come before SetInchUnits for the inch boxes to show the exchanged size. Cancel does
 * not touch m_size.
 */
#include "dialogs/recognition/CDlgPaperSize.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

CDlgPaperSize::CDlgPaperSize(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgPaperSize"));
    setWindowTitle(tr("Paper Size"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(240, 112);
    setMaximumSize(2490, 115);

    auto* label = new QLabel(tr("Score Width:"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumWidth(130);
    auto* label_2 = new QLabel(tr("Score Height:"), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    spinBoxWidth = new QSpinBox(this);
    spinBoxWidth->setObjectName(QStringLiteral("spinBoxWidth"));
    spinBoxWidth->setRange(0, 10000);
    spinBoxWidth->setValue(210);
    spinBoxWidth->setMinimumSize(70, 25);
    spinBoxHeight = new QSpinBox(this);
    spinBoxHeight->setObjectName(QStringLiteral("spinBoxHeight"));
    spinBoxHeight->setRange(0, 10000);
    spinBoxHeight->setValue(297);
    spinBoxHeight->setMinimumHeight(25);
    label_4 = new QLabel(tr("mm"), this);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_3 = new QLabel(tr("mm"), this);
    label_3->setObjectName(QStringLiteral("label_3"));
    auto* okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("Btn_OK"));
    // Buttons in a QDialog are auto-default unless told otherwise and would take over Enter when
    // focused; with this off on both, Enter stays with OK.
    okButton->setAutoDefault(false);
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Btn_Cancel"));
    cancelButton->setAutoDefault(false);

    auto* gridLayout_3 = new QGridLayout(this);
    auto* gridLayout_2 = new QGridLayout;
    // SetInchUnits and ReplaceByInchBox find this grid by its name, so a rename here must be made
    // there too.
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->addWidget(label, 0, 0);
    gridLayout_2->addWidget(spinBoxWidth, 0, 1);
    gridLayout_2->addWidget(label_4, 0, 2);
    gridLayout_2->addWidget(label_2, 1, 0);
    gridLayout_2->addWidget(spinBoxHeight, 1, 1);
    gridLayout_2->addWidget(label_3, 1, 2);
    auto* gridLayout = new QGridLayout;
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    gridLayout->addWidget(okButton, 0, 1);
    gridLayout->addWidget(cancelButton, 0, 2);
    gridLayout_3->addLayout(gridLayout_2, 0, 0);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    gridLayout_3->addLayout(gridLayout, 2, 0);

    // Never narrower than its labels and boxes need in the desktop's font.
    gridLayout_3->setSizeConstraint(QLayout::SetMinimumSize);
    resize(262, 112);
    connect(okButton, &QPushButton::clicked, this, &CDlgPaperSize::on_Btn_OK_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &CDlgPaperSize::on_Btn_Cancel_clicked);
    ReadSize();
}

void CDlgPaperSize::ReadSize()
{
    m_size = CMSize(spinBoxWidth->value(), spinBoxHeight->value());
}

void CDlgPaperSize::SetLandscape()
{
    // Both values are read before either box is written; writing one box first would lose the
    // number the other needs. 210 x 297 becomes 297 x 210, and a second call turns it back.
    m_size = CMSize(spinBoxHeight->value(), spinBoxWidth->value());
    spinBoxHeight->setValue(m_size.Height());
    spinBoxWidth->setValue(m_size.Width());
}

QDoubleSpinBox* CDlgPaperSize::ReplaceByInchBox(QSpinBox* box)
{
    auto* grid = findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
    if (!grid)
        return nullptr;
    auto* inches = new QDoubleSpinBox(this);
    inches->setRange(0, 1000);
    inches->setDecimals(2);
    // The quotient in single precision, as the boxes show it: 297 mm gives 11.69, 210 mm 8.27.
    inches->setValue(static_cast<float>(box->value()) / 25.4f);
    // Qt shows this text in place of the minimum, so a size of 0 reads as unset.
    inches->setSpecialValueText(tr("unset"));
    inches->setGeometry(box->geometry());
    inches->setMinimumSize(box->minimumSize());
    inches->setMaximumSize(box->maximumSize());
    grid->replaceWidget(box, inches);
    // The box is out of the layout but still a child of the dialog, so it would stay drawn at its
    // old place; it is hidden, not deleted, because the OK handler still reads it.
    box->hide();
    return inches;
}

void CDlgPaperSize::SetInchUnits()
{
    label_4->setText(tr("inch"));
    label_3->setText(tr("inch"));
    // ReplaceByInchBox returns null only without this grid, so the check lets the lines below use
    // its result directly.
    if (!findChild<QGridLayout*>(QStringLiteral("gridLayout_2")))
        return;
    m_pHeightInch = ReplaceByInchBox(spinBoxHeight);
    m_pHeightInch->setObjectName(QStringLiteral("heightInch"));
    m_pWidthInch = ReplaceByInchBox(spinBoxWidth);
    m_pWidthInch->setObjectName(QStringLiteral("widthInch"));
}

void CDlgPaperSize::on_Btn_OK_clicked()
{
    int width = spinBoxWidth->value();
    int height = spinBoxHeight->value();
    if (label_3->text() == tr("inch") && m_pWidthInch && m_pHeightInch) {
        // The factor is the single-precision 25.4 widened to double, and the millimetres are cut, not
        // rounded: 11.69 inches give 296 mm.
        const double factor = static_cast<double>(25.4f);
        // An untouched 8.27 becomes 210.06 and is stored as 210.
        width = static_cast<int>(m_pWidthInch->value() * factor);
        height = static_cast<int>(m_pHeightInch->value() * factor);
    }
    m_size = CMSize(width, height);
    accept();
}

void CDlgPaperSize::on_Btn_Cancel_clicked()
{
    reject();
}
