/*
 * Shows the key of the preview score and writes the key the user clicks into it. SetKeySign makes
 * a private copy of the key sign, which serves as the handle to bar and score; ReadKeySign turns
 * it into a chooser index. A click then runs from OnCmd_KeySignKind through ApplyKeySign to the
 * shared key editing code, and the picture is drawn again.
 */
#include "dialogs/newscore/CWdgKeySign.h"

#include "dialogs/newscore/ScorePreview.h"
#include "dialogs/symbols/CKeySignChooser.h"
#include "dialogs/symbols/KeySignEditing.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {
const QSize kPreviewSize(380, 430);
// The key without accidentals always shows the naturals that cancel the old key.
constexpr int kShowNaturals = 3;
} // namespace

CWdgKeySign::CWdgKeySign(QWidget* pParent) : QWidget(pParent), m_nKeySignKind(CKeySignChooser::kNoKey)
{
    setObjectName(QStringLiteral("CWdgKeySign"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(750, 450);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    auto* pGroup = new QGroupBox(tr("Key Signature"), this);
    pGroup->setObjectName(QStringLiteral("groupBox"));
    pGroup->setFont(font);
    pGroup->setMinimumSize(0, 430);
    pGroup->setMaximumSize(500, 500);
    m_pChooser = new CKeySignChooser(pGroup, 118);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    label->setFixedSize(kPreviewSize);
    label->setAlignment(Qt::AlignCenter);
    auto* pLayout = new QGridLayout(this);
    pLayout->setObjectName(QStringLiteral("gridLayout"));
    pLayout->addWidget(pGroup, 0, 0);
    pLayout->addWidget(label, 0, 1);
    connect(m_pChooser, &CKeySignChooser::keyChosen, this, &CWdgKeySign::OnCmd_KeySignKind);
}

CWdgKeySign::~CWdgKeySign()
{
    // The page owns the copy made in SetKeySign.
    delete m_pKeySign;
}

void CWdgKeySign::SetKeySign(CScKeySignMsg* pKeySign)
{
    // The old copy and score go first, so a null key leaves the page without either. The index
    // last shown stays, because ReadKeySign then returns early.
    delete m_pKeySign;
    m_pKeySign = nullptr;
    m_pScore = nullptr;
    if (pKeySign) {
        // Under the same bar, so that the copy finds its bar, staff and score, but not in the bar's list.
        m_pKeySign = new CScKeySignMsg(pKeySign->GetSuperObject());
        m_pKeySign->CopyFrom(pKeySign);
        m_pScore = g_pPreviewScore;
    }
    if (m_pScore)
        m_pScore->Invalidate();
    UpdatePreview();
    ReadKeySign();
    // The key the score has is the one shown chosen.
    m_pChooser->SetIndex(m_nKeySignKind);
}

void CWdgKeySign::ReadKeySign()
{
    if (!m_pKeySign)
        return;
    m_nKeySignKind =
        CKeySignChooser::IndexOfKey(m_pKeySign->GetAcciKind(), m_pKeySign->GetAcciCount(), m_nKeySignKind);
    auto* pBar = qobject_cast<CScBar*>(m_pKeySign->GetSuperObjectOfKind(ScKind::kBar));
    if (pBar)
        m_nNaturalMode = keysignediting::NaturalModeOfBar(pBar, m_nNaturalMode);
}

void CWdgKeySign::OnCmd_KeySignKind(int nIndex)
{
    m_nKeySignKind = nIndex;
    ApplyKeySign();
    UpdatePreview();
}

// The copy only tells ApplyKeyChange where to work; the wish itself travels in the KeyChange.
bool CWdgKeySign::ApplyKeySign()
{
    if (!m_pKeySign || !m_pKeySign->GetScore())
        return false;
    keysignediting::KeyChange change;
    change.nKeyIndex = m_nKeySignKind;
    change.bAllStaves = true;
    // m_nNaturalMode itself is not changed: with mode 2, a key with accidentals sends 2, the key
    // without sends 3, and the next key with accidentals sends 2 again.
    change.nNaturalMode = static_cast<unsigned char>(
        m_nKeySignKind == CKeySignChooser::kNoAccidentals ? kShowNaturals : m_nNaturalMode);
    // Only an existing selection sets the range end; otherwise the default of KeyChange stands. A
    // last value of 5 gives 5, and -1 is raised to 0.
    if (CScSelect* pSelect = m_pKeySign->GetScore()->GetSelect()) {
        int nFirst = 0;
        int nLast = 0;
        if (pSelect->GetSelectRange(&nFirst, &nLast, nullptr, nullptr, nullptr))
            change.nRangeEnd = std::max(nLast, 0);
    }
    const bool bApplied = keysignediting::ApplyKeyChange(m_pKeySign, change);
    if (bApplied && m_pScore)
        m_pScore->Invalidate();
    return bApplied;
}

void CWdgKeySign::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The score may have changed on another page since the last picture.
    if (visible && m_pScore) {
        m_pScore->Invalidate();
        UpdatePreview();
    }
}

void CWdgKeySign::UpdatePreview()
{
    label->setPixmap(DrawFirstPagePreview(m_pScore, label->maximumSize()));
}
