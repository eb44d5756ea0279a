/*
 * Asks one question with two exclusive radio buttons and reports which of them is checked. The
 * constructor builds the widgets, fits the fixed size to them and lets SetDefaultAction preselect
 * an answer by application mode. No result is stored: the query methods read the buttons as they
 * stand, so the dialog must still exist when the caller asks, and they answer after a Cancel too.
 * Only the dialog's own result, set by OnAccept and OnReject, tells whether the choice counts.
 */
#include "dialogs/symbols/CDlgClef.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgClef::CDlgClef(QWidget* pParent) : QDialog(pParent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("CDlgClef"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(300, 140);
    setWindowTitle(tr("Change Clef"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(0);
    // The widgets get no parent here; the layout installed on the dialog adopts them. That also
    // makes the radio buttons siblings, which is why checking one unchecks the other.
    m_pLabelInfo = new QLabel(tr("Select actions for notes after changing the clef:"));
    m_pLabelInfo->setObjectName(QStringLiteral("labelInfo"));
    m_pLabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pLayout->addWidget(m_pLabelInfo);
    pLayout->addSpacing(10);
    auto* pLine = new QFrame;
    pLine->setObjectName(QStringLiteral("line"));
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLine->setLineWidth(1);
    pLine->setMidLineWidth(0);
    pLayout->addWidget(pLine);
    pLayout->addSpacing(8);
    m_pRadioPosition = new QRadioButton(tr("Change note positions (includes sound)"));
    m_pRadioPosition->setObjectName(QStringLiteral("radioPosition"));
    m_pRadioPosition->setChecked(true);
    pLayout->addWidget(m_pRadioPosition);
    pLayout->addSpacing(5);
    m_pRadioPitch = new QRadioButton(tr("Change note sound only"));
    m_pRadioPitch->setObjectName(QStringLiteral("radioPitch"));
    pLayout->addWidget(m_pRadioPitch);
    pLayout->addSpacing(15);
    auto* pButtons = new QHBoxLayout;
    pButtons->setObjectName(QStringLiteral("horizontalLayoutButtons"));
    pButtons->setSpacing(0);
    pButtons->addStretch();
    m_pButtonOK = new QPushButton(tr("OK"));
    m_pButtonOK->setObjectName(QStringLiteral("buttonOK"));
    m_pButtonOK->setMinimumSize(75, 25);
    // OK is the explicit default for Enter; Cancel keeps its automatic default and takes Enter
    // over while it has the focus.
    m_pButtonOK->setAutoDefault(false);
    m_pButtonOK->setDefault(true);
    m_pButtonCancel = new QPushButton(tr("Cancel"));
    m_pButtonCancel->setObjectName(QStringLiteral("buttonCancel"));
    m_pButtonCancel->setMinimumSize(75, 25);
    pButtons->addWidget(m_pButtonOK);
    pButtons->addWidget(m_pButtonCancel);
    pLayout->addLayout(pButtons);

    // The program's dark theme is the main window's style sheet.
    if (QWidget* pWindow = CMAppServices::Get()->GetMainWindow())
        setStyleSheet(pWindow->styleSheet());
    // The form's size was drawn for Segoe UI; where the font in use runs wider, the question and the answers
    // would be cut off, so the fixed size grows to what they need.
    ensurePolished();
    // Width and height grow separately: a hint of 340 by 130 gives 340 by 140.
    setFixedSize(QSize(300, 140).expandedTo(pLayout->totalSizeHint()));
    connect(m_pButtonOK, &QPushButton::clicked, this, &CDlgClef::OnAccept);
    connect(m_pButtonCancel, &QPushButton::clicked, this, &CDlgClef::OnReject);
    SetDefaultAction();
}

short CDlgClef::IsSoundOnly() const
{
    return m_pRadioPosition->isChecked() ? 0 : 1;
}

bool CDlgClef::IsChangePosition() const
{
    return m_pRadioPosition->isChecked();
}

bool CDlgClef::IsChangePitch() const
{
    return m_pRadioPitch->isChecked();
}

void CDlgClef::SetDefaultAction()
{
    // Checking one button clears the other, so a later call discards what the user picked.
    if (ApplicationMode::Get() == ApplicationMode::kNotation)
        m_pRadioPosition->setChecked(true);
    else
        m_pRadioPitch->setChecked(true);
}

void CDlgClef::OnAccept()
{
    accept();
}

void CDlgClef::OnReject()
{
    reject();
}
