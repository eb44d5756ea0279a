/*
 * Shows four ways to begin as large buttons in a row and reports the picked one as a number
 * through finished(). The button slots are connected by object name, and each hands its code to
 * Choose(), which stores it, hides the panel and emits the signal. A derived panel can switch the
 * four buttons off and reuse the colours, Choose() and the placement over the score area.
 */
#include "dialogs/startscreen/CDlgStart.h"

#include "dialogs/startscreen/StartPanelIcons.h"

#include <QCoreApplication>
#include <QFrame>
#include <QToolButton>

namespace {

// The object name is more than a label: the automatic connection in setupUi() finds the button's
// slot by it.
QToolButton* MakeButton(QWidget* pPanel, const char* pszName, const QRect& geometry,
                        StartPanelPicture picture)
{
    auto* pButton = new QToolButton(pPanel);
    pButton->setObjectName(QLatin1String(pszName));
    pButton->setGeometry(geometry);
    pButton->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    pButton->setIcon(StartPanelIcon(picture));
    pButton->setIconSize(QSize(80, 80));
    pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pButton->setAutoRaise(true);
    ApplyStartButtonLook(pButton);
    return pButton;
}

QFrame* MakeLine(QWidget* pPanel, const char* pszName, const QRect& geometry)
{
    auto* pLine = new QFrame(pPanel);
    pLine->setObjectName(QLatin1String(pszName));
    pLine->setGeometry(geometry);
    QFont font(QStringLiteral("MS Shell Dlg 2"), 8);
    font.setWeight(75);
    pLine->setFont(font);
    pLine->setFrameShape(QFrame::VLine);
    pLine->setFrameShadow(QFrame::Plain);
    pLine->setLineWidth(1);
    ApplyStartLineLook(pLine);
    return pLine;
}

// Active and inactive get the same colour, so the panel does not change its look when its window
// loses the focus.
void SetRoles(QPalette& palette, std::initializer_list<QPalette::ColorRole> roles, const QColor& normal,
              const QColor& disabled)
{
    for (QPalette::ColorRole role : roles) {
        palette.setBrush(QPalette::Active, role, normal);
        palette.setBrush(QPalette::Inactive, role, normal);
        palette.setBrush(QPalette::Disabled, role, disabled);
    }
}

} // namespace

// The colours are given twice, in the palette and in the style sheet, and have to be changed
// together: 56 is hex 38 and 79 is hex 4f, as in #383838 and #4f4f4f. The hover colour exists only
// in the style sheet.
void ApplyStartButtonLook(QToolButton* pButton)
{
    QPalette palette = pButton->palette();
    SetRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, QColor(204, 204, 204),
             QColor(204, 204, 204));
    SetRoles(palette, {QPalette::Button, QPalette::Base, QPalette::Window}, QColor(56, 56, 56),
             QColor(79, 79, 79));
    SetRoles(palette, {QPalette::PlaceholderText}, QColor(204, 204, 204, 128), QColor(204, 204, 204, 128));
    pButton->setPalette(palette);
    pButton->setStyleSheet(QStringLiteral(
        "QToolButton {border:none; color:rgb(204,204,204); background-color:#383838; min-width: "
        "65px; min-height: 24px;}\n"
        "QToolButton:disabled {background-color: #4f4f4f; color:rgb(204,204,204);} \n"
        "QToolButton:hover {background-color: rgb(0,153,204);color:white;}"));
}

// As with the buttons, palette and style sheet repeat each other: 40 is hex 28, hence #282828.
void ApplyStartLineLook(QFrame* pLine)
{
    QPalette palette = pLine->palette();
    SetRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, QColor(40, 40, 40),
             QColor(40, 40, 40));
    SetRoles(palette, {QPalette::Button, QPalette::Base, QPalette::Window}, QColor(120, 120, 120),
             QColor(120, 120, 120));
    SetRoles(palette, {QPalette::PlaceholderText}, QColor(40, 40, 40, 128), QColor(40, 40, 40, 128));
    pLine->setPalette(palette);
    pLine->setStyleSheet(QStringLiteral("QFrame{color: #282828;\nbackground-color: rgb(120,120,120)}"));
}

void Ui_CDlgStart::setupUi(QWidget* pPanel)
{
    if (pPanel->objectName().isEmpty())
        pPanel->setObjectName(QStringLiteral("CDlgStart"));
    pPanel->resize(871, 120);
    pPanel->setContextMenuPolicy(Qt::NoContextMenu);
    pPanel->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    QPalette palette = pPanel->palette();
    SetRoles(palette, {QPalette::WindowText}, QColor(79, 79, 79), QColor(120, 120, 120));
    pPanel->setPalette(palette);
    // Each button is 211 wide and starts 220 after the one before. The gap of 9 holds a 3 pixel
    // divider with 3 pixels on either side: 211 + 3 = 214 for the first line, and 214 + 3 + 3 =
    // 220 for the next button. The last button ends at 660 + 211 = 871, the panel width.
    toolButton_Scan =
        MakeButton(pPanel, "toolButton_Scan", QRect(0, 0, 211, 121), StartPanelPicture::kScanner);
    toolButton_AddGraphic =
        MakeButton(pPanel, "toolButton_AddGraphic", QRect(220, 0, 211, 121), StartPanelPicture::kAddFiles);
    toolButton_App =
        MakeButton(pPanel, "toolButton_App", QRect(440, 0, 211, 121), StartPanelPicture::kPhoneApp);
    frameLine1 = MakeLine(pPanel, "frameLine1", QRect(214, 10, 3, 96));
    frameLine1_2 = MakeLine(pPanel, "frameLine1_2", QRect(434, 10, 3, 96));
    frameLine1_3 = MakeLine(pPanel, "frameLine1_3", QRect(654, 10, 3, 96));
    toolButton_Open =
        MakeButton(pPanel, "toolButton_Open", QRect(660, 0, 211, 121), StartPanelPicture::kOpenProject);
    retranslateUi(pPanel);
    // Has to come after the buttons exist, since it searches the panel's children. It ties a slot
    // called on_toolButton_Scan_clicked to the clicked signal of the child named toolButton_Scan,
    // so renaming one without the other loses the connection.
    QMetaObject::connectSlotsByName(pPanel);
}

void Ui_CDlgStart::retranslateUi(QWidget* pPanel)
{
    // Context and English text together form the lookup key. A text without a translation is shown
    // as it stands here.
    const auto tr = [](const char* pszText) { return QCoreApplication::translate("CDlgStart", pszText); };
    pPanel->setWindowTitle(tr("Form"));
    const std::pair<QToolButton*, const char*> texts[] = {{toolButton_Scan, "Import from Scanner"},
                                                          {toolButton_AddGraphic, "Import Image/PDF file(s)"},
                                                          {toolButton_App, "Import from App"},
                                                          {toolButton_Open, "Open Project"}};
    for (const auto& [pButton, pszText] : texts) {
        pButton->setText(tr(pszText));
        pButton->setToolTip(tr(pszText));
    }
}

CDlgStart::CDlgStart(QWidget* pParent, bool bShowButtons, const QString& appStyleSheet)
    : QDialog(pParent), m_bShowButtons(bShowButtons), m_appStyleSheet(appStyleSheet),
      m_pUi(std::make_unique<Ui_CDlgStart>())
{
    m_pUi->setupUi(this);
    // Only the customise hint: no window type, so the panel is a plain child of the score area.
    setWindowFlags(Qt::CustomizeWindowHint);
    // Virtual calls do not reach a derived class during this constructor, so the call names the
    // class outright. A derived panel runs its own InitDialog() from its own constructor.
    CDlgStart::InitDialog();
}

CDlgStart::~CDlgStart() = default;

void CDlgStart::RetranslateUi()
{
    if (m_pUi)
        m_pUi->retranslateUi(this);
}

void CDlgStart::InitDialog()
{
    SetOwner(this);
    setStyleSheet(m_appStyleSheet + QStringLiteral("QDialog { background-color:#383838; }\n"));
    m_nResult = 0;
    UpdateData(false);
    // Only the buttons are switched; the three dividers keep their visibility in either case.
    for (QToolButton* pButton : {m_pUi->toolButton_AddGraphic, m_pUi->toolButton_Scan, m_pUi->toolButton_App,
                                 m_pUi->toolButton_Open})
        pButton->setVisible(m_bShowButtons);
    // Raises the 10 points given by MakeButton() to 12 and keeps the family.
    QFont font = m_pUi->toolButton_AddGraphic->font();
    font.setPointSize(12);
    for (QToolButton* pButton : {m_pUi->toolButton_AddGraphic, m_pUi->toolButton_App, m_pUi->toolButton_Open,
                                 m_pUi->toolButton_Scan})
        pButton->setFont(font);
}

// The result is stored and the panel hidden before the signal goes out, so a listener that shows
// the next panel finds this one already gone. finished() is emitted directly, without done(), so
// QDialog's own result() does not carry the code.
void CDlgStart::Choose(int nResult)
{
    m_nResult = nResult;
    hide();
    update();
    emit finished(m_nResult);
}

void CDlgStart::on_toolButton_Scan_clicked()
{
    Choose(kScanner);
}

void CDlgStart::on_toolButton_AddGraphic_clicked()
{
    Choose(kAddFiles);
}

void CDlgStart::on_toolButton_App_clicked()
{
    Choose(kPhoneApp);
}

void CDlgStart::on_toolButton_Open_clicked()
{
    Choose(kOpenProject);
}

// Centres the panel on the widget three levels up, then lifts it by nRaise pixels. With that
// widget's frame at 0, 0 and 1000 x 800 in size, its centre is 499, 399; the 871 x 120 panel has
// its centre at 435, 59, which gives 64, 340, and a raise of 121 makes it 64, 219.
void CDlgStart::PlaceOverScoreArea(int nRaise)
{
    QWidget* pAncestor = parentWidget();
    for (int i = 0; i < 2 && pAncestor; ++i)
        pAncestor = pAncestor->parentWidget();
    // Fewer ancestors than the score area has: the panel stays where it is.
    if (!pAncestor)
        return;
    QPoint position = pAncestor->frameGeometry().center() - rect().center();
    position.ry() -= nRaise;
    move(position);
}

// Placing only moves the panel and never resizes it, so this handler does not trigger itself.
void CDlgStart::resizeEvent(QResizeEvent*)
{
    PlaceOverScoreArea(m_pUi->toolButton_Scan->height());
}
