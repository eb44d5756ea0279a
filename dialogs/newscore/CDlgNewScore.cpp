#include "dialogs/newscore/CDlgNewScore.h"

#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "dialogs/newscore/CDlgScoreInformation.h"
#include "dialogs/newscore/CWdgKeySign.h"
#include "dialogs/newscore/CWdgTimeSgnTempo.h"
#include "dialogs/newscore/ScorePreview.h"
#include "dialogs/services/DialogsHost.h"
#include "foundation/core/CMString.h"
#include "foundation/util/ResourceFolder.h"
#include "recognition/run/COCRMusic.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScTextMsg.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

const QSize kPreviewSize(310, 430);
constexpr int kPaperKindCount = 15;
constexpr int kDefaultPaperKind = CScScoreHeadSize::kPaperKindA4;
// Staff connection types.
constexpr int kConnectionBarLine = 0;
constexpr int kConnectionBrace = 2;

CScStaff* FirstStaff(CScScore* pScore)
{
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    return pParts ? pParts->GetStaffAt(0) : nullptr;
}

// Millimetres of paper to model units (288 per inch), scaled by the score's view-to-print staff ratio.
int PaperToModelUnits(float fRatio, int nMillimetres)
{
    return static_cast<int>(static_cast<double>(fRatio * static_cast<float>(nMillimetres)) * 72.0 / 25.4 * 4.0);
}

// Gives every page the paper size and fits the systems into the new margins: narrower paper narrows each
// system, and systems that no longer fit a page's height move on to the next page.
void ApplyPaperSize(CScScore* pScore, int nKind, const QSize& sizeMM)
{
    CScScoreHeadSize* pSize = pScore->GetHeadSize();
    // The view's staff size over the printed one: the pages are the paper at the view's scale.
    float fRatio = 1.0f;
    if (pSize && pSize->GetPrintStaffSize() > 0.0f)
        fRatio = pSize->GetViewportStaffSizeMM() / pSize->GetPrintStaffSize();
    const int nWidth = PaperToModelUnits(fRatio, sizeMM.width());
    const int nHeight = PaperToModelUnits(fRatio, sizeMM.height());
    // Pages added later take their size from the settings.
    if (pSize) {
        pSize->SetPaperKind(static_cast<unsigned char>(nKind));
        pSize->SetPrintPaperWidth(sizeMM.width());
        pSize->SetPrintPaperHeight(sizeMM.height());
        pSize->SetPageWidth(static_cast<unsigned short>(nWidth));
        pSize->SetPageHeight(static_cast<unsigned short>(nHeight));
    }
    for (int i = 0; i < pScore->GetPageCount(); ++i) {
        CScPage* pPage = pScore->GetPage(i);
        pPage->SetWidth(nWidth);
        pPage->SetHeight(nHeight);
        for (CScSystem* pSystem = pPage->GetSystemAt(0); pSystem; pSystem = pSystem->GetNextSystemInPage())
            pSystem->ChangeWidth(static_cast<short>(nWidth - pPage->GetRightMargin() - pSystem->GetPosX()), true,
                                 true);
    }
    // Fitting may add pages; the count is read again on every round.
    for (int i = 0; i < pScore->GetPageCount(); ++i)
        FitSystems(pScore->GetPage(i), nullptr, 0, 0, 0, -1);
}

// A text of the score's style for its kind, in the first system's column.
CScTextMsg* MakeHeadText(CScScore* pScore, CScGuideBar* pColumn, const QString& text, unsigned char kind)
{
    const CMFontProperty* pStyle = pScore->GetGlobalFontPropertiesOfTextKind(kind);
    CMTE_FontInfo font;
    font.faceName = pStyle->GetFontName();
    font.nSize = static_cast<short>(pStyle->GetFontSize());
    font.nStyle = static_cast<unsigned char>(pStyle->GetFontStyle() & 0xFF);
    font.color = pStyle->GetColor();
    return CScTextMsg::MakeTextMsg(pColumn, QStringList{text}, font, kind);
}

// The typed title, composer and lyricist drawn at the head of the first page, in the score's text styles:
// the title centred, the composer under it at the right margin (both kinds place themselves across the
// page), the lyricist on the composer's line at the left margin; the first system moved down when they would
// reach into it. The copyright stands in the page foot, centred, on a footer line the template left free. An
// empty field adds nothing.
void PlaceHeadTexts(CScScore* pScore)
{
    CScStaff* pStaff = FirstStaff(pScore);
    CScBar* pBar = pStaff ? pStaff->GetBarAt(0) : nullptr;
    CScGuideBar* pColumn = pBar ? pBar->GetSuperGuideBar() : nullptr;
    CScSystemStaff* pSystemStaff = pBar ? pBar->GetSuperSystemStaff() : nullptr;
    CScSystem* pSystem = pSystemStaff ? pSystemStaff->GetSystem() : nullptr;
    CScPage* pPage = pSystem ? pSystem->GetPage() : nullptr;
    if (!pColumn || !pPage)
        return;
    CScScoreHeadInfo* pInfo = pScore->GetHeadInfo();
    const QString title = QString(pInfo->GetTitle()).trimmed();
    const QString composer = QString(pInfo->GetComposer()).trimmed();
    // The information page keeps the lyricist in the part-score name field.
    const QString lyricist = QString(pInfo->GetPartScoreName()).trimmed();
    // Page places from the top margin down, a line space between the title and the line under it.
    const int nLineSpace = pSystemStaff->GetStaffHeightPt();
    int y = pPage->GetTopMargin();
    std::vector<std::pair<CScTextMsg*, int>> tops;
    if (!title.isEmpty()) {
        if (CScTextMsg* pText = MakeHeadText(pScore, pColumn, title, CScTextMsg::kKindTitle)) {
            tops.emplace_back(pText, y);
            y += pText->GetFrameRect().Height() + nLineSpace;
        }
    }
    int nLineHeight = 0;
    if (!composer.isEmpty()) {
        if (CScTextMsg* pText = MakeHeadText(pScore, pColumn, composer, CScTextMsg::kKindComposer)) {
            tops.emplace_back(pText, y);
            nLineHeight = pText->GetFrameRect().Height();
        }
    }
    if (!lyricist.isEmpty()) {
        // Drawn in the composer's style, but placed by its own x: a common text keeps where it is put.
        const CMFontProperty* pStyle = pScore->GetGlobalFontPropertiesOfTextKind(CScTextMsg::kKindComposer);
        CMTE_FontInfo font;
        font.faceName = pStyle->GetFontName();
        font.nSize = static_cast<short>(pStyle->GetFontSize());
        font.nStyle = static_cast<unsigned char>(pStyle->GetFontStyle() & 0xFF);
        font.color = pStyle->GetColor();
        if (CScTextMsg* pText =
                CScTextMsg::MakeTextMsg(pColumn, QStringList{lyricist}, font, CScTextMsg::kKindCommon)) {
            pText->SetPosX(pPage->GetLeftMargin() - CScPage::GetBarOriginOnPage(pBar).x());
            tops.emplace_back(pText, y);
            nLineHeight = std::max(nLineHeight, pText->GetFrameRect().Height());
        }
    }
    if (nLineHeight > 0)
        y += nLineHeight + nLineSpace;
    CScPage::PlaceHeaderTextsAbove(pBar, tops, y);

    const QString copyright = QString(pInfo->GetCopyright()).trimmed();
    if (copyright.isEmpty())
        return;
    for (CScHeaderFooter* pFooter : {pScore->GetFooter1(), pScore->GetFooter2()}) {
        if (pFooter && QString(pFooter->GetText()).trimmed().isEmpty()) {
            pFooter->SetText(CMString(copyright));
            pFooter->SetAlign(CScHeaderFooter::kAlignCenter);
            break;
        }
    }
}

// A new score names its staves on the first system, and a keyboard instrument's two staves (piano, harp,
// organ) stand in one brace with joined bar lines, as they are printed.
void ConnectAndNameStaves(CScScore* pScore)
{
    CScPartList* pParts = pScore->GetPartList();
    if (!pParts)
        return;
    for (int p = 0; p < pParts->GetPartCount(); ++p) {
        CScPart* pPart = pParts->GetPartAt(p);
        if (!pPart || pPart->GetStaffCount() == 0)
            continue;
        // A staff without a name of its own takes its instrument's; the later staves of a part stand under
        // the first one's name.
        CScStaff* pNamed = pPart->GetStaffAt(0);
        CScStaffNameMsg* pName = pNamed->GetStaffNameAt(0);
        const CMString partName = pPart->GetPartName();
        if (!partName.IsEmpty() && (!pName || pName->GetFullName(0).isEmpty())) {
            if (pName)
                pName->SetStringLine1(partName);
            else
                pNamed->AddStaffName(partName, CMString(), CMString(), CMString(), 2, 0,
                                     pPart->GetAbbrevName(), 0);
        }
        if (pPart->GetStaffCount() != 2)
            continue;
        const CDefaultInstrument_Info* pRow =
            FindDefaultInstrument(CDlgChangeInstrument::FindCatalogueName(pPart));
        if (!pRow || QString(pRow->m_strGroup) != QLatin1String("Keyboards"))
            continue;
        CScStaff* pUpper = pPart->GetStaffAt(0);
        CScStaff* pLower = pPart->GetStaffAt(1);
        if (pUpper->GetStaffConnection(kConnectionBrace) == CScStaff::kConnectNone) {
            pScore->SetStaffGroupRange(pUpper, pLower, kConnectionBrace);
            pScore->SetStaffGroupRange(pUpper, pLower, kConnectionBarLine);
        }
    }
    pScore->PrepareStaffNames();
}

} // namespace

CDlgNewScore::CDlgNewScore(QWidget* pParent)
    : CDlgNewScore({DialogsHost::Get()->GetTemplatesPath(), GetShippedTemplatesPath()}, pParent)
{
}

CDlgNewScore::CDlgNewScore(const QStringList& templateFolders, QWidget* pParent) : QDialog(pParent)
{
    BuildForm();
    LoadTemplates(templateFolders);
    MakeInstrumentPage();
    m_pWdgTimeSgnTempo = new CWdgTimeSgnTempo(this);
    m_pWdgTimeSgnTempo->SetTimeSign(FirstTimeSign());
    stackedWidget->addWidget(m_pWdgTimeSgnTempo);
    m_pWdgKeySign = new CWdgKeySign(this);
    m_pWdgKeySign->SetKeySign(FirstKeySign());
    stackedWidget->addWidget(m_pWdgKeySign);
    m_pDlgScoreInformation = new CDlgScoreInformation(this, m_pPreviewScore);
    m_pDlgScoreInformation->HideButtons();
    m_pDlgScoreInformation->setWindowFlags(Qt::Widget);
    stackedWidget->addWidget(m_pDlgScoreInformation);

    connect(comboBoxPageSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgNewScore::On_ChangePaperKind);
    connect(pushButtonNext, &QPushButton::clicked, this, &CDlgNewScore::On_ClickedNext);
    connect(pushButtonBack, &QPushButton::clicked, this, &CDlgNewScore::On_ClickedBack);
    connect(pushButtonCreate, &QPushButton::clicked, this, &CDlgNewScore::On_ClickedCreate);
    connect(pushButtonCancel, &QPushButton::clicked, this, &CDlgNewScore::On_ClickedCancel);
    connect(treeWidget, &QTreeWidget::itemClicked, this, &CDlgNewScore::On_TreeItemClicked);
    InitPaperKinds();
    ResetNavigation();
}

void CDlgNewScore::InitPaperKinds()
{
    comboBoxPageSize->addItems(GetPaperNames());
    comboBoxPageSize->setCurrentIndex(kDefaultPaperKind);
}

void CDlgNewScore::AddTemplateItem(QObject* list, const QString& name, const QString& file)
{
    auto* tree = qobject_cast<QTreeWidget*>(list);
    if (!tree)
        return;
    auto* pItem = new QTreeWidgetItem(tree);
    pItem->setText(0, QCoreApplication::translate("CDlgNewScore", name.toUtf8().constData()));
    pItem->setData(0, Qt::UserRole, file);
}

CDlgNewScore::~CDlgNewScore()
{
    // The pages go with the wizard; the score they were bound to goes after them.
    delete m_pDlgChangeInstrument;
    m_pDlgChangeInstrument = nullptr;
    delete m_pWdgTimeSgnTempo;
    m_pWdgTimeSgnTempo = nullptr;
    delete m_pWdgKeySign;
    m_pWdgKeySign = nullptr;
    delete m_pDlgScoreInformation;
    m_pDlgScoreInformation = nullptr;
    SetPreviewScore(nullptr);
    delete m_pCreatedScore;
}

void CDlgNewScore::BuildForm()
{
    setObjectName(QStringLiteral("CDlgNewScore"));
    setWindowTitle(tr("New Score"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(748, 501);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setFixedSize(725, 452);
    stackedWidget->setFrameShape(QFrame::NoFrame);

    page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    treeWidget = new QTreeWidget(page);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setColumnCount(1);
    treeWidget->setHeaderLabel(QStringLiteral("1"));
    treeWidget->header()->hide();
    treeWidget->setRootIsDecorated(false);
    treeWidget->setFixedWidth(320);
    treeWidget->setAlternatingRowColors(true);
    treeWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeWidget->setStyleSheet(
        QStringLiteral("alternate-background-color:rgb(65,65,65); color : rgb(0, 153, 204);"));
    auto* pGroup = new QGroupBox(page);
    pGroup->setObjectName(QStringLiteral("groupBox"));
    auto* pLabelSize = new QLabel(tr("Page Size:"), pGroup);
    pLabelSize->setObjectName(QStringLiteral("label_2"));
    comboBoxPageSize = new QComboBox(pGroup);
    comboBoxPageSize->setObjectName(QStringLiteral("comboBoxPageSize"));
    auto* pGroupLayout = new QHBoxLayout(pGroup);
    pGroupLayout->addWidget(pLabelSize);
    pGroupLayout->addWidget(comboBoxPageSize, 1);
    label = new QLabel(page);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedSize(kPreviewSize);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(treeWidget, 1);
    pLeft->addWidget(pGroup);
    auto* pPageLayout = new QHBoxLayout(page);
    pPageLayout->addLayout(pLeft);
    pPageLayout->addWidget(label);
    stackedWidget->addWidget(page);

    pushButtonBack = new QPushButton(tr("< Back"), this);
    pushButtonBack->setObjectName(QStringLiteral("pushButtonBack"));
    pushButtonNext = new QPushButton(tr("Next >"), this);
    pushButtonNext->setObjectName(QStringLiteral("pushButtonNext"));
    pushButtonCreate = new QPushButton(tr("Create"), this);
    pushButtonCreate->setObjectName(QStringLiteral("pushButtonCreate"));
    pushButtonCancel = new QPushButton(tr("Cancel"), this);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    for (QPushButton* pButton : {pushButtonBack, pushButtonNext, pushButtonCreate, pushButtonCancel})
        pButton->setAutoDefault(false);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pushButtonBack);
    pButtons->addWidget(pushButtonNext);
    pButtons->addWidget(pushButtonCreate);
    pButtons->addWidget(pushButtonCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(stackedWidget);
    pLayout->addLayout(pButtons);
}

namespace {
QString& ShippedTemplatesOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString CDlgNewScore::GetShippedTemplatesPath()
{
    const QString& folder = ShippedTemplatesOverride();
    return folder.isEmpty() ? GetResourceFolder() + QStringLiteral("/templates/") : folder;
}

void CDlgNewScore::SetShippedTemplatesPath(const QString& folder)
{
    ShippedTemplatesOverride() = folder;
}

const QStringList& CDlgNewScore::GetPaperNames()
{
    static const char* const kNames[kPaperKindCount] = {
        "A3", "A4", "A5", "B4", "B5", "B6", "4 x 6 Half Size", "4 x 6 Size", "4 x 6 Double Size",
        "Half Medium Octavo", "Medium Octavo", "Double Medium Octavo", "System", "Wind Music",
        "Standard US Letter"};
    static const QStringList names = [] {
        QStringList list;
        for (int nKind = 0; nKind < kPaperKindCount; ++nKind) {
            int nWidth = 0;
            int nHeight = 0;
            CScScoreHeadSize::GetPaperSize(static_cast<short>(nKind), 100, &nWidth, &nHeight, 1);
            list << QStringLiteral("%1 (%2 x %3mm)").arg(QLatin1String(kNames[nKind])).arg(nWidth).arg(nHeight);
        }
        return list;
    }();
    return names;
}

void CDlgNewScore::LoadTemplates(const QStringList& folders)
{
    QStringList seen;
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        for (const QFileInfo& file :
             QDir(folder).entryInfoList({QStringLiteral("*.cttf")}, QDir::Files, QDir::Name)) {
            // "Lead.Sheet.cttf" is the template "Lead.Sheet": only the extension goes.
            AddTemplateItem(treeWidget, file.completeBaseName(), file.absoluteFilePath());
        }
    }
    QTreeWidgetItem* pFirst = treeWidget->topLevelItem(0);
    if (!pFirst)
        return;
    treeWidget->setCurrentItem(pFirst);
    m_nTemplateIndex = 0;
    ReadTemplate(pFirst);
}

bool CDlgNewScore::ReadTemplate(QTreeWidgetItem* pItem)
{
    const QString path = pItem->data(0, Qt::UserRole).toString();
    CScScore* pRead = nullptr;
    {
        COCRMusic project;
        if (project.ReadProjectArchive(CMString(path)) && project.GetScore() &&
            project.GetScore()->GetPageCount() > 0) {
            pRead = project.GetScore();
            project.TakeScore();
        }
    }
    SetPreviewScore(pRead);
    if (!pRead) {
        label->setPixmap(QPixmap());
        label->setText(tr("The template \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)));
    }
    return pRead != nullptr;
}

void CDlgNewScore::SetPreviewScore(CScScore* pScore)
{
    CScScore* pOld = m_pPreviewScore;
    m_pPreviewScore = pScore;
    g_pPreviewScore = pScore;
    // Every page lets go of the old score before it is freed.
    if (m_pDlgScoreInformation)
        m_pDlgScoreInformation->SetScore(pScore);
    if (m_pDlgChangeInstrument)
        MakeInstrumentPage();
    if (m_pWdgTimeSgnTempo)
        m_pWdgTimeSgnTempo->SetTimeSign(FirstTimeSign());
    if (m_pWdgKeySign)
        m_pWdgKeySign->SetKeySign(FirstKeySign());
    delete pOld;
}

void CDlgNewScore::MakeInstrumentPage()
{
    // A page holds on to the score it lists: a new score gets a new page.
    if (m_pDlgChangeInstrument) {
        stackedWidget->removeWidget(m_pDlgChangeInstrument);
        delete m_pDlgChangeInstrument;
    }
    // The page edits the whole preview score, each of its buttons at once; without a score it lists nothing.
    m_pDlgChangeInstrument = new CDlgChangeInstrument(this, nullptr);
    m_pDlgChangeInstrument->setWindowFlags(Qt::Widget);
    m_pDlgChangeInstrument->HideButtonBox();
    if (m_pPreviewScore)
        m_pDlgChangeInstrument->SetScore(m_pPreviewScore);
    stackedWidget->insertWidget(1, m_pDlgChangeInstrument);
}

void CDlgNewScore::On_ChangePaperKind(int nKind)
{
    if (nKind < 0 || nKind >= kPaperKindCount)
        return;
    m_nPaperKind = nKind;
    int nWidth = 0;
    int nHeight = 0;
    CScScoreHeadSize::GetPaperSize(static_cast<short>(nKind), 100, &nWidth, &nHeight, 1);
    m_sizePaper = QSize(nWidth, nHeight);
    if (!m_pPreviewScore)
        return;
    ApplyPaperSize(m_pPreviewScore, nKind, m_sizePaper);
    m_pPreviewScore->Invalidate();
    UpdatePreview();
}

void CDlgNewScore::ShowStep(int nStep)
{
    m_nPageIndex = nStep;
    switch (nStep) {
    case kStepTemplate:
        stackedWidget->setCurrentWidget(page);
        break;
    case kStepInstruments:
        stackedWidget->setCurrentWidget(m_pDlgChangeInstrument);
        break;
    case kStepTime:
        stackedWidget->setCurrentWidget(m_pWdgTimeSgnTempo);
        break;
    case kStepKey:
        stackedWidget->setCurrentWidget(m_pWdgKeySign);
        break;
    case kStepInformation:
        stackedWidget->setCurrentWidget(m_pDlgScoreInformation);
        break;
    default:
        break;
    }
    pushButtonNext->setEnabled(m_pPreviewScore && nStep < kStepInformation);
    pushButtonBack->setEnabled(nStep > kStepTemplate);
    UpdatePreview();
}

void CDlgNewScore::On_ClickedNext()
{
    // A score without a first staff offers no page to go on to.
    if (!FirstStaff(m_pPreviewScore) || m_nPageIndex >= kStepInformation)
        return;
    m_pPreviewScore->Invalidate();
    // The instrument page may have rebuilt the first bar: the meter and key pages start from the score again.
    if (m_nPageIndex + 1 == kStepTime)
        m_pWdgTimeSgnTempo->SetTimeSign(FirstTimeSign());
    if (m_nPageIndex + 1 == kStepKey)
        m_pWdgKeySign->SetKeySign(FirstKeySign());
    ShowStep(m_nPageIndex + 1);
}

void CDlgNewScore::On_ClickedBack()
{
    if (m_nPageIndex <= kStepTemplate)
        return;
    ShowStep(m_nPageIndex - 1);
}

void CDlgNewScore::On_ClickedCreate()
{
    if (!m_pPreviewScore)
        return;
    ConnectAndNameStaves(m_pPreviewScore);
    PlaceHeadTexts(m_pPreviewScore);
    // What the pages wrote is where the new score starts: none of it is a step the user could undo, or the
    // first Undo in the window would take the chosen meter or key back to the template's.
    if (CScActionManager* pActions = m_pPreviewScore->GetActionManager())
        pActions->Reset();
    m_pCreatedScore = m_pPreviewScore;
    m_pPreviewScore = nullptr;
    g_pPreviewScore = nullptr;
    m_pDlgScoreInformation->SetScore(nullptr);
    m_pWdgKeySign->SetKeySign(nullptr);
    m_pWdgTimeSgnTempo->SetTimeSign(nullptr);
    accept();
}

void CDlgNewScore::On_ClickedCancel()
{
    reject();
}

void CDlgNewScore::On_TreeItemClicked(QTreeWidgetItem* pItem, int)
{
    const int nIndex = pItem ? treeWidget->indexOfTopLevelItem(pItem) : -1;
    if (nIndex < 0 || nIndex == m_nTemplateIndex)
        return;
    m_nTemplateIndex = nIndex;
    ReadTemplate(pItem);
    ResetNavigation();
}

void CDlgNewScore::ResetNavigation()
{
    // The paper list shows A4 again, and the new score is given that size too, so that what the list shows
    // is what the score has.
    {
        const QSignalBlocker block(comboBoxPageSize);
        comboBoxPageSize->setCurrentIndex(kDefaultPaperKind);
    }
    On_ChangePaperKind(kDefaultPaperKind);
    pushButtonCreate->setEnabled(m_pPreviewScore != nullptr);
    ShowStep(kStepTemplate);
}

CScKeySignMsg* CDlgNewScore::FirstKeySign() const
{
    CScStaff* pStaff = FirstStaff(m_pPreviewScore);
    CScBar* pBar = pStaff ? pStaff->GetBarAt(0) : nullptr;
    return pBar ? qobject_cast<CScKeySignMsg*>(pBar->GetKeySign()) : nullptr;
}

CScTimeSignMsg* CDlgNewScore::FirstTimeSign() const
{
    CScStaff* pStaff = FirstStaff(m_pPreviewScore);
    CScBar* pBar = pStaff ? pStaff->GetBarAt(0) : nullptr;
    return pBar ? qobject_cast<CScTimeSignMsg*>(pBar->GetTimeSign()) : nullptr;
}

CScScore* CDlgNewScore::TakeCreatedScore()
{
    CScScore* pScore = m_pCreatedScore;
    m_pCreatedScore = nullptr;
    return pScore;
}

void CDlgNewScore::UpdatePreview()
{
    if (m_nPageIndex != kStepTemplate || !m_pPreviewScore)
        return;
    label->setText(QString());
    label->setPixmap(DrawFirstPagePreview(m_pPreviewScore, label->maximumSize()));
}
