#include "dialogs/mixer/CDlgChangeInstrument.h"

#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "sound/instruments/CInstrumentSetting.h"
#include "sound/instruments/InstrumentCatalogue.h"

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
    InitInstrumentCatalogue();
    const std::vector<CDefaultInstrument_Info>& rows = GetDefaultInstruments();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (!rows[static_cast<size_t>(i)].m_bHidden)
            comboBox_Instruments->addItem(rows[static_cast<size_t>(i)].m_strName, i);
    }
    // The part's own instrument is chosen first, so that OK alone changes nothing.
    if (CScPart* part = m_pStaff ? m_pStaff->GetPart() : nullptr) {
        int own = comboBox_Instruments->findText(part->GetInstrumentName());
        if (own < 0)
            own = comboBox_Instruments->findText(part->GetPartName());
        if (own >= 0)
            comboBox_Instruments->setCurrentIndex(own);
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
    const std::vector<CDefaultInstrument_Info>& rows = GetDefaultInstruments();
    const int row = comboBox_Instruments->currentIndex() >= 0 ? comboBox_Instruments->currentData().toInt() : -1;
    auto* score = part ? qobject_cast<CScScore*>(part->GetSuperObjectOfKind(ScKind::kScore)) : nullptr;
    if (!part || row < 0 || row >= static_cast<int>(rows.size()))
        return;
    CMString name = tr("Change Instrument");
    const bool opened = CScActionProcess::StartProcess(kActionChangeInstrument, score, &name, true);
    ApplyRow(part, m_pStaff, rows[static_cast<size_t>(row)]);
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}

bool CDlgChangeInstrument::ApplyInstrument(CScPart* part, const QString& name)
{
    InitInstrumentCatalogue();
    const CDefaultInstrument_Info* row = FindDefaultInstrument(CMString(name));
    CScStaff* first = part ? part->GetStaffAt(0) : nullptr;
    if (!row || !first)
        return false;
    ApplyRow(part, first, *row);
    return true;
}

void CDlgChangeInstrument::ApplyRow(CScPart* part, CScStaff* source, const CDefaultInstrument_Info& row)
{
    CInstrumentSetting setting;
    setting.SetCatalogueRow(row);
    // A kit row on a part without a kit of its own keeps the part's percussion map; the catalogue has none.
    setting.m_PercInfoList.CopyFrom(source->GetPercInfoList());
    setting.m_nVolume = source->GetVolume();
    setting.m_nPan = source->GetPan();
    // A pitched row whose sound the dictionaries lack keeps the part's sound rather than turning it into a kit.
    if (setting.m_nStaffType == 0 && setting.m_nProgram < 0)
        setting.m_nProgram = part->GetProgramNo();
    setting.ApplyToPart(part);
    for (int s = 0; s < part->GetStaffCount(); ++s)
        setting.ApplyToStaff(part->GetStaffAt(s));
    part->ApplyInstrumentName(setting.m_strName, false);
    // The mixer's instrument menu and the next change of instrument find the part's row by this name.
    part->SetInstrumentName(setting.m_strName);
}
