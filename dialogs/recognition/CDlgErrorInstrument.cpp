/*
 * Tells the user that the instrument named by a staff's part was not found, and carries out the
 * chosen way on. The constructor copies the part's name; OK opens the change-instrument dialog for
 * the first two choices, and for the second then puts the copied name on the part. The staff is
 * only borrowed and has to outlive the dialog.
 */
#include "dialogs/recognition/CDlgErrorInstrument.h"

#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "score/parts/CScPart.h"
#include "score/staves/CScStaff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgErrorInstrument::CDlgErrorInstrument(CScStaff* staff, QWidget* parent) : QDialog(parent), m_pStaff(staff)
{
    CScPart* part = staff ? staff->GetPart() : nullptr;
    // Copied now, because the part may bear another name once an instrument has been chosen.
    // Without a staff or part the name is empty.
    m_partName = part ? part->GetPartName() : CMString();
    setObjectName(QStringLiteral("CDlgErrorInstrument"));
    setWindowTitle(tr("Change Instrument"));
    setFixedSize(350, 150);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    label_Instrument = new QLabel(this);
    label_Instrument->setObjectName(QStringLiteral("label_Instrument"));
    outer->addWidget(label_Instrument);
    auto* choices = new QVBoxLayout;
    choices->setObjectName(QStringLiteral("verticalLayout"));
    auto make = [this, choices](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        choices->addWidget(button);
        return button;
    };
    radioButton_Choose = make("radioButton_Choose", tr("  Please choose an instrument  "));
    radioButton_Keep = make("radioButton_Keep", tr("  Keep this name, but choose an instrument  "));
    radioButton_Nothing = make("radioButton_Nothing", tr("  Continue  "));
    // The three buttons share one parent, so Qt keeps them exclusive and one is checked from here
    // on.
    radioButton_Choose->setChecked(true);
    outer->addLayout(choices);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    pushButton_Ok = new QPushButton(tr("Ok"), this);
    pushButton_Ok->setObjectName(QStringLiteral("pushButton_Ok"));
    row->addStretch();
    row->addWidget(pushButton_Ok);
    row->addStretch();
    outer->addLayout(row);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A translation has to keep the % sign, which the name replaces: Flute gives "Instrument Flute
    // not found."
    QString text = tr("Instrument % not found.");
    text.replace(QLatin1Char('%'), m_partName);
    label_Instrument->setText(text);
    connect(pushButton_Ok, &QPushButton::clicked, this, &CDlgErrorInstrument::OnCmd_OkClicked);
    // The fixed size is already in force, so 350 by 150 becomes 350 by 165.
    setFixedSize(width(), height() + 15);
    for (QRadioButton* button : {radioButton_Choose, radioButton_Keep, radioButton_Nothing})
        button->setFixedHeight(26);
}

CDlgErrorInstrument::~CDlgErrorInstrument() = default;

void CDlgErrorInstrument::RunChangeInstrument()
{
    CDlgChangeInstrument dialog(this, m_pStaff);
    dialog.exec();
}

void CDlgErrorInstrument::OnCmd_OkClicked()
{
    // The dialog comes before the name, so that the kept name is the last one written.
    // RunChangeInstrument gives back no result, so the steps after it are the same however that
    // dialog ends.
    if (radioButton_Choose->isChecked() || radioButton_Keep->isChecked())
        RunChangeInstrument();
    if (radioButton_Keep->isChecked()) {
        if (CScPart* part = m_pStaff ? m_pStaff->GetPart() : nullptr)
            part->ApplyInstrumentName(m_partName, false);
    }
    accept();
}
