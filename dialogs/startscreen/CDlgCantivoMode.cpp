/*
 * Builds a two-button strip on top of the start panel's widgets and reports the chosen mode. The
 * base constructor runs first with its buttons switched off, then this class adds its own widgets,
 * replaces the style sheet and connects the clicks. Both clicks end in the inherited Choose(),
 * which hides the panel and emits finished() with the code.
 */
#include "dialogs/startscreen/CDlgCantivoMode.h"

#include <QCoreApplication>
#include <QFrame>
#include <QToolButton>

namespace {

QToolButton* MakeModeButton(QWidget* pPanel, const char* pszName, const QRect& geometry)
{
    auto* pButton = new QToolButton(pPanel);
    pButton->setObjectName(QLatin1String(pszName));
    pButton->setGeometry(geometry);
    QFont font(QStringLiteral("Myriad Pro"), 32);
    font.setWeight(50);
    pButton->setFont(font);
    // An empty icon size leaves the whole button to its text, although the style places text under
    // an icon.
    pButton->setIconSize(QSize(0, 0));
    pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pButton->setAutoRaise(true);
    ApplyStartButtonLook(pButton);
    return pButton;
}

} // namespace

void Ui_CDlgCantivoMode::setupUi(QWidget* pPanel)
{
    if (pPanel->objectName().isEmpty())
        pPanel->setObjectName(QStringLiteral("CDlgCantivoMode"));
    pPanel->resize(400, 100);
    pPanel->setMinimumSize(400, 100);
    pPanel->setMaximumSize(400, 100);
    pPanel->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font(QStringLiteral("Aharoni"), 32);
    font.setWeight(50);
    pPanel->setFont(font);
    // The buttons leave columns 200 to 204 free for the divider, which takes 201 to 203. Being
    // created after the start panel's widgets, the Score button also lies above that panel's first
    // divider at x = 214, which is not hidden with the start buttons.
    toolButtonScanMode = MakeModeButton(pPanel, "toolButtonScanMode", QRect(0, 0, 200, 100));
    toolButtonScoreMode = MakeModeButton(pPanel, "toolButtonScoreMode", QRect(205, 0, 200, 100));
    frameLine1 = new QFrame(pPanel);
    frameLine1->setObjectName(QStringLiteral("frameLine1"));
    frameLine1->setGeometry(201, 2, 3, 96);
    frameLine1->setFont(font);
    frameLine1->setFrameShape(QFrame::VLine);
    frameLine1->setFrameShadow(QFrame::Plain);
    ApplyStartLineLook(frameLine1);
    retranslateUi(pPanel);
}

void Ui_CDlgCantivoMode::retranslateUi(QWidget* pPanel)
{
    const auto tr = [](const char* pszText) {
        return QCoreApplication::translate("CDlgCantivoMode", pszText);
    };
    pPanel->setWindowTitle(tr("Modes"));
    toolButtonScanMode->setToolTip(tr("Scan Mode"));
    toolButtonScanMode->setText(tr("Scan"));
    toolButtonScoreMode->setToolTip(tr("Score Mode"));
    toolButtonScoreMode->setText(tr("Score"));
}

CDlgCantivoMode::CDlgCantivoMode(QWidget* pParent, const QString& appStyleSheet)
    : CDlgStart(pParent, false, appStyleSheet), m_pModeUi(std::make_unique<Ui_CDlgCantivoMode>())
{
    m_pModeUi->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint);
    InitDialog();
}

CDlgCantivoMode::~CDlgCantivoMode() = default;

// Renews the strip's own texts only; the start buttons below stay hidden here.
void CDlgCantivoMode::RetranslateUi()
{
    if (m_pModeUi)
        m_pModeUi->retranslateUi(this);
}

// Meant to run once per panel: a second call would connect the buttons again, and one click would
// then emit finished() twice.
void CDlgCantivoMode::InitDialog()
{
    SetOwner(this);
    // This replaces the sheet set by the base class, so the dark background is given again. The
    // panel's rules follow the application's and win over equally specific ones.
    setStyleSheet(m_appStyleSheet +
                  QStringLiteral("QDialog { background-color:#383838;} QWidget {font-family: "
                                 "Myriad Pro; font-size: 32pt;} \n"));
    m_nResult = 0;
    UpdateData(false);
    // A click chooses: a press that leaves its button before the release is no choice.
    connect(m_pModeUi->toolButtonScoreMode, &QToolButton::clicked, this,
            &CDlgCantivoMode::on_ScoreModeClicked);
    connect(m_pModeUi->toolButtonScanMode, &QToolButton::clicked, this, &CDlgCantivoMode::on_ScanModeClicked);
}

void CDlgCantivoMode::on_ScanModeClicked()
{
    Choose(kScanChosen);
}

void CDlgCantivoMode::on_ScoreModeClicked()
{
    Choose(kScoreChosen);
}

// Uses the height of the strip's own button, 100, so the strip sits that far above the centre
// instead of the start panel's 121.
void CDlgCantivoMode::resizeEvent(QResizeEvent*)
{
    PlaceOverScoreArea(m_pModeUi->toolButtonScanMode->height());
}
