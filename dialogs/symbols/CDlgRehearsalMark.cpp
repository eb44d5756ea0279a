#include "dialogs/symbols/CDlgRehearsalMark.h"

#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideStaff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

CDlgRehearsalMark::CDlgRehearsalMark(QWidget* parent)
    : QDialog(parent), m_pText(new QLineEdit(this)), m_pAuto(new QCheckBox(tr("Number automatically"), this)),
      m_pShape(new QComboBox(this)), m_pThickness(new QSpinBox(this)), m_pRadius(new QSpinBox(this)),
      m_pPadding(new QSpinBox(this))
{
    setWindowTitle(tr("Rehearsal Mark"));
    setObjectName(QStringLiteral("CDlgRehearsalMark"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_pShape->addItems({tr("Square"), tr("Circle"), tr("Triangle")});
    for (QSpinBox* spin : {m_pThickness, m_pRadius, m_pPadding}) {
        spin->setRange(10, 3000);
        spin->setSuffix(QStringLiteral(" %"));
    }
    auto* form = new QFormLayout(this);
    form->addRow(QString(), m_pAuto);
    form->addRow(tr("Text:"), m_pText);
    form->addRow(tr("Frame:"), m_pShape);
    form->addRow(tr("Line weight:"), m_pThickness);
    form->addRow(tr("Corner rounding:"), m_pRadius);
    form->addRow(tr("Padding:"), m_pPadding);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    form->addRow(buttons);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { Apply(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgRehearsalMark::close);
    connect(m_pAuto, &QCheckBox::toggled, m_pText, &QLineEdit::setDisabled);
}

CDlgRehearsalMark::~CDlgRehearsalMark()
{
    if (CScRehearsalMark* mark = GetMark())
        mark->ForgetDialog(this);
}

CScRehearsalMark* CDlgRehearsalMark::GetMark() const
{
    return qobject_cast<CScRehearsalMark*>(m_pMark.data());
}

void CDlgRehearsalMark::SetRehearsalMark(CScRehearsalMark* mark)
{
    if (CScRehearsalMark* old = GetMark())
        old->ForgetDialog(this);
    m_pMark = mark;
    if (!mark)
        return;
    mark->SetDialog(this);
    m_pText->setText(mark->GetText());
    m_pAuto->setChecked(mark->GetFlag(CScRehearsalMark::kFlagAutoSequence));
    m_pShape->setCurrentIndex(mark->GetFrameShape());
    m_pThickness->setValue(mark->GetFrameThickness());
    m_pRadius->setValue(mark->GetCornerRadius());
    m_pPadding->setValue(mark->GetFramePadding());
}

void CDlgRehearsalMark::ForgetMark(CScRehearsalMark* mark)
{
    if (GetMark() == mark)
        m_pMark.clear();
}

bool CDlgRehearsalMark::Apply()
{
    CScRehearsalMark* mark = GetMark();
    CScScore* score = mark && !mark->IsDeleted() ? mark->GetScore() : nullptr;
    if (!score)
        return false;
    CScActionProcess::StartProcess(MakeActionCode("ChGM"), score, nullptr, true);
    mark->Invalidate();
    const bool automatic = m_pAuto->isChecked();
    mark->SetFlag(CScRehearsalMark::kFlagAutoSequence, automatic, true);
    if (!automatic)
        mark->SetText(m_pText->text().trimmed(), true);
    mark->SetFrameShape(m_pShape->currentIndex(), true);
    mark->SetFrameThickness(m_pThickness->value(), true);
    mark->SetCornerRadius(m_pRadius->value(), true);
    mark->SetFramePadding(m_pPadding->value(), true);
    if (CScGuideStaff* guide = score->GetPartList() ? score->GetPartList()->GetGuideStaff() : nullptr)
        guide->UpdateRehearsalMarks();
    mark->Invalidate();
    CScActionProcess::EndProcess(true, mark, mark, true);
    m_pText->setText(mark->GetText());
    emit applied();
    return true;
}
