#include "dialogs/properties/CProperty_NoteView.h"

#include "ui_CProperty_NoteView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"

#include <QComboBox>
#include <QIcon>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>

namespace {

// Undo step names (string table 4).
constexpr int kNameDurationScale = 203;
constexpr int kNameVelocity = 204;
constexpr int kNameStemHeight = 206;
constexpr int kNameNoteProperty = 209;
constexpr int kNameBeam = 43;
constexpr int kNameStemDirection = 80;

// Head types: 21 is "no shape", 22 to 35 the fourteen shapes of the list; on a drum staff the shapes are
// 1000 to 1013 and "no shape" 1021, so that a head of the other kind of staff ignores them.
constexpr int kHeadTypeNone = 21;
constexpr int kDrumMark = 1000;
constexpr int kDrumHeadEntries = 22;

// What "CVel" reads: mode 0 sets the velocity; the two values and the two heads serve a ramp (mode 1).
struct VelocityRecord
{
    qint32 mode = 0;
    qint32 first = 0;
    qint32 second = 0;
    void* pFirstObject = nullptr;
    void* pLastObject = nullptr;
};

const char* const kResourceFolder = ":/Image/Resources/images/";

// An item with the picture of the resources; where the picture is missing (a build without the painted
// pictures) the item carries a short name instead, so that the list can still be read.
void AddPictureItem(QComboBox* pBox, const char* pszFile, const QString& fallback)
{
    const QIcon icon(QLatin1String(kResourceFolder) + QLatin1String(pszFile));
    if (icon.availableSizes().isEmpty())
        pBox->addItem(fallback);
    else
        pBox->addItem(icon, QString());
}

CScStem* AsChord(CScObject* pObject)
{
    return qobject_cast<CScStem*>(pObject);
}

} // namespace

CProperty_NoteView::CProperty_NoteView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_NoteView)
{
    ui->setupUi(this);
    const auto valueChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto activated = QOverload<int>::of(&QComboBox::activated);
    connect(ui->spinBox_Velocity, valueChanged, this, &CProperty_NoteView::OnCmd_Velocity);
    connect(ui->spinBox_DurationScale, valueChanged, this, &CProperty_NoteView::OnCmd_DurationScale);
    connect(ui->spinBox_Height, valueChanged, this, &CProperty_NoteView::OnCmd_Height);
    connect(ui->comboBox_NoteHeadType, activated, this, &CProperty_NoteView::OnCmd_NoteHeadType);
    connect(ui->comboBox_RestType, indexChanged, this, &CProperty_NoteView::OnCmd_RestType);
    connect(ui->comboBox_StemType, indexChanged, this, &CProperty_NoteView::OnCmd_StemType);
    connect(ui->comboBox_StemPos, indexChanged, this, &CProperty_NoteView::OnCmd_StemPos);
    connect(ui->comboBox_TailVisible, indexChanged, this, &CProperty_NoteView::OnCmd_TailVisible);
    connect(ui->comboBox_GraceSlash, indexChanged, this, &CProperty_NoteView::OnCmd_GraceSlash);
    connect(ui->spinBox_DeltaX, valueChanged, this, &CProperty_NoteView::OnCmd_DeltaX);
    connect(ui->comboBox_BeamDirection, activated, this, &CProperty_NoteView::OnCmd_BeamDirection);
    connect(ui->comboBox_StemDirection, indexChanged, this, &CProperty_NoteView::OnCmd_StemDirection);
    InitPage();
}

CProperty_NoteView::~CProperty_NoteView() = default;

void CProperty_NoteView::InitPage()
{
    SetOwner(this);
    SetLimitText(ui->spinBox_Velocity, 3);
    SetLimitText(ui->spinBox_DurationScale, 3);
    SetLimitText(ui->spinBox_Height, 3);
    SetLimitText(ui->spinBox_DeltaX, 4);
    // The bias reaches below zero as far as above.
    ui->spinBox_DeltaX->setMinimum(-9999);
    installEventFilter(this);
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        FillLists();
    }
    PropertyPage::FinishPageSetUp(this);
    // The lists take the width their column leaves, so that the labels beside them are read in full.
    for (QComboBox* pBox : findChildren<QComboBox*>()) {
        pBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        pBox->setMinimumContentsLength(6);
    }
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
}

void CProperty_NoteView::FillLists()
{
    QComboBox* pHeads = ui->comboBox_NoteHeadType;
    pHeads->clear();
    pHeads->addItem(tr("None"));
    const struct
    {
        const char* pszFile;
        const char* pszName;
    } heads[] = {
        {"notehead_type_Default.png", QT_TR_NOOP("Normal")},
        {"notehead_type_XHead.png", QT_TR_NOOP("Cross")},
        {"notehead_type_OpenDiamond.png", QT_TR_NOOP("Open diamond")},
        {"notehead_type_SlantLine.png", QT_TR_NOOP("Slash")},
        {"notehead_type_XDiamond.png", QT_TR_NOOP("Cross in diamond")},
        {"notehead_type_Diamond.png", QT_TR_NOOP("Diamond")},
        {"notehead_type_HalfCirCle.png", QT_TR_NOOP("Half circle")},
        {"notehead_type_RegularTriangule.png", QT_TR_NOOP("Triangle")},
        {"notehead_type_Square.png", QT_TR_NOOP("Square")},
        {"notehead_type_fan.png", QT_TR_NOOP("Fan")},
        {"notehead_type_UpRightTriangule.png", QT_TR_NOOP("Triangle up right")},
        {"notehead_type_DownRightTriangule.png", QT_TR_NOOP("Triangle down right")},
        {"notehead_type_OnlyOpen.png", QT_TR_NOOP("Open")},
        {"notehead_type_SlantLineX.png", QT_TR_NOOP("Slashed cross")},
    };
    for (const auto& head : heads)
        AddPictureItem(pHeads, head.pszFile, tr(head.pszName));

    ui->comboBox_RestType->clear();
    AddPictureItem(ui->comboBox_RestType, "rest_type_1.png", tr("Rest"));
    AddPictureItem(ui->comboBox_RestType, "rest_type_2.png", tr("Slash"));
    ui->comboBox_StemType->clear();
    AddPictureItem(ui->comboBox_StemType, "icon_steam_type_1.png", tr("Solid"));
    AddPictureItem(ui->comboBox_StemType, "icon_steam_type_2.png", tr("Dashed"));
    ui->comboBox_StemPos->clear();
    AddPictureItem(ui->comboBox_StemPos, "stem_pos_right.png", tr("Side"));
    AddPictureItem(ui->comboBox_StemPos, "stem_pos_middle.png", tr("Middle"));
    ui->comboBox_GraceSlash->clear();
    AddPictureItem(ui->comboBox_GraceSlash, "grace_note.png", tr("Without slash"));
    AddPictureItem(ui->comboBox_GraceSlash, "grace_note_line.png", tr("With slash"));

    QComboBox* pBeam = ui->comboBox_BeamDirection;
    pBeam->clear();
    pBeam->addItem(tr("Any"));
    const struct
    {
        const char* pszFile;
        const char* pszName;
    } beams[] = {
        {"beam_direction_Remove.png", QT_TR_NOOP("Own flag")},
        {"beam_direction_Start.png", QT_TR_NOOP("Beam starts")},
        {"beam_direction_Middle.png", QT_TR_NOOP("Beam goes on")},
        {"beam_direction_End.png", QT_TR_NOOP("Beam ends")},
        {"beam_direction_OnlyLeftCon.png", QT_TR_NOOP("Second beam left")},
        {"beam_direction_RightCon.png", QT_TR_NOOP("Second beam right")},
        {"beam_direction_OnlyLeftShortCon.png", QT_TR_NOOP("Short second beam left")},
        {"beam_direction_OnlyRightShortCon.png", QT_TR_NOOP("Short second beam right")},
    };
    for (const auto& beam : beams)
        AddPictureItem(pBeam, beam.pszFile, tr(beam.pszName));
}

void CProperty_NoteView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui->retranslateUi(this);
    // The form's texts of the beam list are "Auto" and eight empty ones; the items we filled carry pictures,
    // or names where there are none, which the fill writes again in the new language.
    FillLists();
    ui->comboBox_BeamDirection->setItemText(0, tr("Auto"));
    ui->comboBox_BeamDirection->setCurrentIndex(m_nBeam);
    ui->comboBox_NoteHeadType->setCurrentIndex(m_nLastHeadShape >= 0 ? m_nHeadShape : -1);
    ui->comboBox_RestType->setCurrentIndex(m_nRestType);
    ui->comboBox_StemType->setCurrentIndex(m_nStemType);
    ui->comboBox_StemPos->setCurrentIndex(m_nStemPos);
    ui->comboBox_GraceSlash->setCurrentIndex(m_nGraceSlash);
    ui->comboBox_TailVisible->setCurrentIndex(m_nTail);
    ShowHeading();
}

QString CProperty_NoteView::NoteValueName(int nValue)
{
    const int nType = nValue >> 4;
    const int nDots = nValue & 0x0F;
    static const char* const kTypes[] = {
        QT_TR_NOOP("double whole"), QT_TR_NOOP("whole"), QT_TR_NOOP("half"),  QT_TR_NOOP("quarter"),
        QT_TR_NOOP("eighth"),       QT_TR_NOOP("16th"),  QT_TR_NOOP("32nd"),  QT_TR_NOOP("64th"),
        QT_TR_NOOP("128th")};
    if (nType < 0 || nType >= static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0])))
        return QString();
    const QString type = tr(kTypes[nType]);
    switch (nDots) {
    case 0:
        return type;
    case 1:
        return tr("dotted %1").arg(type);
    case 2:
        return tr("double-dotted %1").arg(type);
    default:
        return tr("triple-dotted %1").arg(type);
    }
}

void CProperty_NoteView::ShowHeading()
{
    // The page serves notes and rests alike; its heading says which of them the values are of, and the
    // value they all have (the note palette's buttons show the tool armed for entry, not the selection).
    QString heading;
    if (m_bNoteShown && !m_bRestShown)
        heading = tr("Note");
    else if (m_bRestShown && !m_bNoteShown)
        heading = tr("Rest");
    else
        heading = tr("Note, Rest");
    const QString value = m_nShownValue >= 0 ? NoteValueName(m_nShownValue) : QString();
    ui->label->setText(value.isEmpty() ? heading : tr("%1: %2").arg(heading, value));
}

int CProperty_NoteView::CommonNoteValue(CScSelect* pSelect, unsigned char voice)
{
    if (!pSelect)
        return -1;
    // The chords and rests the selection holds, a selected head standing for its chord.
    QList<CScBaseNote*> notes;
    for (const int kind : {ScKind::kStem, ScKind::kRest, ScKind::kNoteHead}) {
        CMPtrArray objects;
        pSelect->CollectSelectedObjectsOfKind(&objects, kind, voice);
        for (int i = 0; i < objects.GetSize(); ++i) {
            auto* object = static_cast<CScObject*>(objects.GetAt(i));
            auto* head = qobject_cast<CScNoteHead*>(object);
            CScBaseNote* note = head ? head->GetSuperStem() : qobject_cast<CScBaseNote*>(object);
            if (note && !notes.contains(note))
                notes.append(note);
        }
    }
    int value = -1;
    for (CScBaseNote* note : notes) {
        const int own = (note->GetNoteType() << 4) | note->GetDotCount();
        if (value >= 0 && own != value)
            return -1;
        value = own;
    }
    return value;
}

bool CProperty_NoteView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    return QFrame::eventFilter(pWatched, pEvent);
}

// ---- Refill ----

void CProperty_NoteView::ShowValue(QWidget* pControl, int nValue, int& nMember, int& nLastShown)
{
    if (nValue != nLastShown && nValue != nMember) {
        nMember = nValue;
        if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
            pCombo->setCurrentIndex(nValue >= 0 && nValue < pCombo->count() ? nValue : -1);
            RepaintControl(pCombo);
        } else if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
            pSpin->setValue(nValue);
        }
    }
    nLastShown = nMember;
}

void CProperty_NoteView::OnCmd_Update(CScoreView*)
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    const unsigned char voice = PropertyPage::CurrentVoice(pScore);

    CScStem* pChord = pSelect ? AsChord(pSelect->GetFirstSelectedObject(ScKind::kStem, voice)) : nullptr;
    auto* pHead = pSelect ? qobject_cast<CScNoteHead*>(pSelect->GetFirstSelectedObject(ScKind::kNoteHead, voice))
                          : nullptr;
    if (!pHead && pChord)
        pHead = pChord->GetFirstNoteHead();
    CScStem* pUnbeamed = pSelect ? AsChord(pSelect->GetFirstUnbeamedChord(voice)) : nullptr;
    auto* pRest = pSelect ? qobject_cast<CScRest*>(pSelect->GetFirstSelectedObject(ScKind::kRest, voice)) : nullptr;
    m_bNoteShown = pHead != nullptr || pChord != nullptr;
    m_bRestShown = pRest != nullptr;
    m_nShownValue = CommonNoteValue(pSelect, voice);
    ShowHeading();

    // 1, 2: velocity and note-value scale of the first head.
    EnableControl(ui->spinBox_Velocity, pHead != nullptr);
    EnableControl(ui->spinBox_DurationScale, pHead != nullptr);
    if (pHead) {
        m_nVelocity = pHead->GetVelocity();
        ui->spinBox_Velocity->setValue(m_nVelocity);
        m_nDurationScale = pHead->GetRealDurRatio();
        ui->spinBox_DurationScale->setValue(m_nDurationScale);
    }

    // 3: stem height in half staff spaces, of the first chord without a beam.
    const int nHalfStaff = pUnbeamed ? pUnbeamed->GetStaffSize() / 2 : 0;
    EnableControl(ui->spinBox_Height, pUnbeamed && nHalfStaff > 0);
    if (pUnbeamed && nHalfStaff > 0) {
        m_nStemHeight = std::abs(pUnbeamed->GetStemLengthNow() / nHalfStaff);
        ui->spinBox_Height->setValue(m_nStemHeight);
    }

    // 4: head shape of the first chord's first head, else of the first selected head, as a list index.
    CScNoteHead* pShapeHead = pChord ? pChord->GetFirstNoteHead() : pHead;
    CScObject* pNote = pSelect ? pSelect->GetFirstSelectedNote(voice) : nullptr;
    CScObject* pStaff = pNote ? pNote->GetSuperObjectOfKind(ScKind::kStaff) : nullptr;
    bool bKeepEnabledState = false;
    if (pShapeHead && pStaff) {
        const bool bDrum = static_cast<CScStaff*>(pStaff)->IsDrumStaff();
        if (bDrum != m_bDrumStaff) {
            m_bDrumStaff = bDrum;
            bKeepEnabledState = true;
        }
    }
    if (!pShapeHead) {
        EnableControl(ui->comboBox_NoteHeadType, false);
    } else {
        if (!bKeepEnabledState)
            EnableControl(ui->comboBox_NoteHeadType, true);
        // The box shows the shape the head is drawn with, not its stored type: a head that keeps the type of
        // the other kind of staff (its staff's kind was changed) would otherwise show a wrong entry or none.
        // On a drum staff that is its entry of the percussion heads, moved by one; entry 21 is "no shape".
        const int nIndex = m_bDrumStaff ? (pShapeHead->GetBasicHeadType() + 1) % kDrumHeadEntries
                                        : pShapeHead->GetShapeHeadType() - kHeadTypeNone;
        ShowValue(ui->comboBox_NoteHeadType, nIndex, m_nHeadShape, m_nLastHeadShape);
    }

    // 5 to 10.
    EnableControl(ui->comboBox_RestType, pRest != nullptr);
    if (pRest)
        ShowValue(ui->comboBox_RestType, pRest->GetRestType(), m_nRestType, m_nLastRestType);
    for (QWidget* pControl : {static_cast<QWidget*>(ui->comboBox_StemType), static_cast<QWidget*>(ui->comboBox_StemPos),
                              static_cast<QWidget*>(ui->comboBox_TailVisible),
                              static_cast<QWidget*>(ui->comboBox_GraceSlash)})
        EnableControl(pControl, pChord != nullptr);
    if (pChord) {
        ShowValue(ui->comboBox_StemType, pChord->GetStemType(), m_nStemType, m_nLastStemType);
        ShowValue(ui->comboBox_StemPos, pChord->GetStemJoinType(), m_nStemPos, m_nLastStemPos);
        ShowValue(ui->comboBox_TailVisible, pChord->IsTailHidden() ? 1 : 0, m_nTail, m_nLastTail);
        ShowValue(ui->comboBox_GraceSlash, pChord->IsHideSlantLineOfGrace() ? 0 : 1, m_nGraceSlash,
                  m_nLastGraceSlash);
    }
    // The bias from the time slice means nothing over a page image.
    const bool bScan = ApplicationMode::Get() == ApplicationMode::kScan;
    EnableControl(ui->spinBox_DeltaX, pChord && !bScan);
    if (pChord && !bScan)
        ShowValue(ui->spinBox_DeltaX, pChord->GetTimeSliceOffsetX(), m_nDeltaX, m_nLastDeltaX);

    // 11: the beam box keeps the item last chosen. 12: stem direction of the first chord without a beam.
    EnableControl(ui->comboBox_StemDirection, pUnbeamed != nullptr);
    if (pUnbeamed) {
        const int nIndex = pUnbeamed->GetAutoStemType() - 1;
        if (nIndex >= 0 && nIndex < ui->comboBox_StemDirection->count())
            ui->comboBox_StemDirection->setCurrentIndex(nIndex);
    }
}

// ---- Applies ----

int CProperty_NoteView::ReadClamped(QSpinBox* pBox, int nMin, int nMax)
{
    const int nValue = std::clamp(pBox->value(), nMin, nMax);
    if (nValue != pBox->value()) {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        pBox->setValue(nValue);
    }
    return nValue;
}

void CProperty_NoteView::OnCmd_Velocity()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nVelocity = ReadClamped(ui->spinBox_Velocity, kMinVelocity, kMaxVelocity);
    VelocityRecord record;
    record.first = record.second = m_nVelocity;
    PropertyPage::ApplyToSelection(MakeActionCode("CVel"), kNameVelocity, &record);
}

void CProperty_NoteView::OnCmd_DurationScale()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nDurationScale = ReadClamped(ui->spinBox_DurationScale, 1, kMaxDurationScale);
    ScDurationRecord record;
    record.changeValue = 0;
    record.changeScale = 1;
    record.value.given = 0;
    record.scale = static_cast<qint16>(m_nDurationScale);
    PropertyPage::ApplyWithScore(MakeActionCode("CDRL"), kNameDurationScale, &record,
                                 [&](CScScore* pScore) { pScore->ChangeNoteDurations(&record); });
}

void CProperty_NoteView::OnCmd_Height()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nStemHeight = ReadClamped(ui->spinBox_Height, 0, kMaxStemHeight);
    unsigned char height = static_cast<unsigned char>(m_nStemHeight);
    // Closed with the height, so that the part scores give their chords the same stems.
    if (PropertyPage::ApplyToSelection(MakeActionCode("StSL"), kNameStemHeight, &height))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_NoteView::ApplyNoteProperty(const ScNotePropertiesRecord& given)
{
    ScNotePropertiesRecord record = given;
    if (PropertyPage::ApplyWithScore(MakeActionCode("CNHP"), kNameNoteProperty, &record,
                                     [&](CScScore* pScore) { pScore->ApplyNoteProperties(&record); }))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_NoteView::OnCmd_NoteHeadType()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nHeadShape = ui->comboBox_NoteHeadType->currentIndex();
    ScNotePropertiesRecord record;
    record.hasHeadType = 1;
    if (m_bDrumStaff)
        record.headType = (m_nHeadShape == 0 ? kHeadTypeNone : m_nHeadShape - 1) + kDrumMark;
    else
        record.headType = m_nHeadShape + kHeadTypeNone;
    ApplyNoteProperty(record);
    // A head of the other kind of staff refuses the shape: show again what the heads hold, not the choice.
    m_nLastHeadShape = -1;
    m_nHeadShape = -1;
    OnCmd_Update();
}

void CProperty_NoteView::OnCmd_RestType()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nRestType = ui->comboBox_RestType->currentIndex();
    ScNotePropertiesRecord record;
    record.hasRestType = 1;
    record.restType = static_cast<unsigned char>(m_nRestType);
    ApplyNoteProperty(record);
}

void CProperty_NoteView::OnCmd_StemType()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nStemType = ui->comboBox_StemType->currentIndex();
    ScNotePropertiesRecord record;
    record.hasStemType = 1;
    record.stemType = static_cast<unsigned char>(m_nStemType);
    ApplyNoteProperty(record);
}

void CProperty_NoteView::OnCmd_StemPos()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nStemPos = ui->comboBox_StemPos->currentIndex();
    ScNotePropertiesRecord record;
    record.hasStemPosition = 1;
    record.stemPosition = static_cast<unsigned char>(m_nStemPos);
    ApplyNoteProperty(record);
}

void CProperty_NoteView::OnCmd_TailVisible()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nTail = ui->comboBox_TailVisible->currentIndex();
    ScNotePropertiesRecord record;
    record.hasTailVisible = 1;
    record.tailVisible = m_nTail == 1 ? 1 : 0;
    ApplyNoteProperty(record);
}

void CProperty_NoteView::OnCmd_GraceSlash()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nGraceSlash = ui->comboBox_GraceSlash->currentIndex();
    ScNotePropertiesRecord record;
    record.hasGraceSlash = 1;
    record.graceSlash = m_nGraceSlash == 0 ? 1 : 0;
    ApplyNoteProperty(record);
}

void CProperty_NoteView::OnCmd_DeltaX()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nDeltaX = ReadClamped(ui->spinBox_DeltaX, -kMaxDeltaX, kMaxDeltaX);
    qint32 offset = m_nDeltaX;
    // Closed with the offset, so that the part scores move their notes the same way.
    if (PropertyPage::ApplyToSelection(MakeActionCode("CNOf"), kNameNoteProperty, &offset))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_NoteView::OnCmd_BeamDirection()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nBeam = ui->comboBox_BeamDirection->currentIndex();
    unsigned char beam = static_cast<unsigned char>(m_nBeam);
    if (PropertyPage::ApplyToSelection(MakeActionCode("StBD"), kNameBeam, &beam))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_NoteView::OnCmd_StemDirection(int nIndex)
{
    if (m_bUpdating || nIndex < 0)
        return;
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    CScStem* pChord = pSelect ? AsChord(pSelect->GetFirstUnbeamedChord(PropertyPage::CurrentVoice(pScore))) : nullptr;
    if (!pChord || pChord->GetAutoStemType() == nIndex + 1)
        return;
    // The user's direction for the selected chords, as the stem command of the note menu sets it: one undo
    // step that the part scores repeat.
    unsigned char direction = nIndex == 0 ? 1 : 2;
    if (PropertyPage::ApplyToSelection(MakeActionCode("SteD"), kNameStemDirection, &direction))
        PropertyPage::RefreshWorkingViews();
}
