#include "dialogs/symbols/CDlgEditChordSymbol.h"

#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "settings/names/PitchNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

QString NoteText(char letter, char acci)
{
    if (!letter)
        return QString();
    // Double accidentals come from typed names and files; the lists lack them but keep them when shown.
    static const char* const kAccidentals[] = {"", "#", "b", "", "x", "bb"};
    QString text(QChar::fromLatin1(letter));
    if (acci >= 0 && acci <= 5)
        text += QLatin1String(kAccidentals[static_cast<int>(acci)]);
    return text;
}

// Selects the item of the text, first adding it when the list lacks it (a double accidental read from a file).
void SelectText(QComboBox* combo, const QString& text)
{
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace

CDlgEditChordSymbol::CDlgEditChordSymbol(QWidget* parent)
    : QDialog(parent), m_pRoot(new QComboBox(this)), m_pBass(new QComboBox(this)), m_pSuffix(new QComboBox(this)),
      m_pShowName(new QCheckBox(tr("Show chord name"), this)),
      m_pShowDiagram(new QCheckBox(tr("Show fretboard"), this)),
      m_pApplyToAll(new QCheckBox(tr("Apply to all chords"), this))
{
    setWindowTitle(tr("Edit Chord Symbol"));
    setObjectName(QStringLiteral("CDlgEditChordSymbol"));
    m_pBass->addItem(QString());
    // The notes both lists offer: a letter, then "#" for sharp or "b" for flat.
    for (int i = 0; !GetPitchName(i).IsEmpty(); ++i) {
        m_pRoot->addItem(GetPitchName(i));
        m_pBass->addItem(GetPitchName(i));
    }
    for (int i = 0; i < CScChordSymbolDefInfo::GetDefChordCount(); ++i)
        m_pSuffix->addItem(CScChordSymbolDefInfo::GetDefChordName(i));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Root:"), m_pRoot);
    form->addRow(tr("Suffix:"), m_pSuffix);
    form->addRow(tr("Bass:"), m_pBass);
    form->addRow(m_pShowName);
    form->addRow(m_pShowDiagram);
    form->addRow(m_pApplyToAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgEditChordSymbol::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgEditChordSymbol::reject);
}

void CDlgEditChordSymbol::SetChordSymbol(CScChordSymbolMsg* working)
{
    m_pWorking = working;
    if (!working)
        return;
    SelectText(m_pRoot, NoteText(working->GetRootKeyChar(), working->GetRootAcci()));
    SelectText(m_pBass, NoteText(working->GetBaseKeyChar(), working->GetBaseAcci()));
    SelectText(m_pSuffix, working->GetSuffixString());
    m_pShowName->setChecked(working->GetFlag(CScChordSymbolMsg::kFlag8));
    m_pShowDiagram->setChecked(working->GetFlag9());
}

bool CDlgEditChordSymbol::IsApplyToAllChords() const
{
    return m_pApplyToAll->isChecked();
}

void CDlgEditChordSymbol::accept()
{
    if (m_pWorking) {
        char letter = 0;
        char acci = 0;
        ParseKeyName(CMString(m_pRoot->currentText()), &letter, &acci);
        if (letter) {
            m_pWorking->SetRootKeyChar(letter);
            m_pWorking->SetRootAcci(acci);
        }
        ParseKeyName(CMString(m_pBass->currentText()), &letter, &acci);
        m_pWorking->SetBaseKeyChar(letter);
        m_pWorking->SetBaseAcci(acci);
        m_pWorking->SetSuffixString(CMString(m_pSuffix->currentText()));
        m_pWorking->SetFlag8(m_pShowName->isChecked());
        m_pWorking->SetFlag9(m_pShowDiagram->isChecked());
    }
    QDialog::accept();
}
