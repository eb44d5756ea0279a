#include "dialogs/mixer/CDlgChangeInstrument.h"

#include "recognition/services/InstrumentCatalogue.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kActionChangeInstrument = MakeActionCode("ChIn");
}

CDlgChangeInstrument::CDlgChangeInstrument(QWidget* parent, CScObject* staff)
    : QDialog(parent), m_pStaff(qobject_cast<CScStaff*>(staff))
{
    setObjectName(QStringLiteral("CDlgChangeInstrument"));
    setWindowTitle(tr("Change Instrument"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Instrument:"), this));
    comboBox_Instruments = new QComboBox(this);
    comboBox_Instruments->setObjectName(QStringLiteral("comboBox_Instruments"));
    InstrumentCatalogue* catalogue = InstrumentCatalogue::Get();
    for (int i = 0; i < catalogue->GetCount(); ++i) {
        if (const InstrumentDefinition* definition = catalogue->GetAt(i))
            comboBox_Instruments->addItem(definition->strTitle, i);
    }
    layout->addWidget(comboBox_Instruments);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, [this] {
        ApplyChoice();
        accept();
    });
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CDlgChangeInstrument::~CDlgChangeInstrument() = default;

void CDlgChangeInstrument::ApplyChoice()
{
    CScPart* part = m_pStaff ? m_pStaff->GetPart() : nullptr;
    const InstrumentDefinition* definition =
        InstrumentCatalogue::Get()->GetAt(comboBox_Instruments->currentData().toInt());
    auto* score = part ? qobject_cast<CScScore*>(part->GetSuperObjectOfKind(ScKind::kScore)) : nullptr;
    if (!part || !definition || comboBox_Instruments->currentIndex() < 0)
        return;
    CMString name = tr("Change Instrument");
    const bool opened = CScActionProcess::StartProcess(kActionChangeInstrument, score, &name, true);
    part->SetPartName(definition->strTitle);
    part->SetAbbrevName(definition->strShortName);
    if (definition->nTimbre > 0)
        part->SetProgramNo(static_cast<short>(definition->nTimbre - 1));
    part->ApplyInstrumentName(definition->strTitle, false);
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}
