/*
 * Shows the assistant's steps one at a time in a frameless window and signals which step is
 * entered, left or asked for its tool. m_currentStep indexes m_steps; the button slots change it
 * and call updateStep, which fills the widgets and then fits the height to the new text. Fitting
 * starts with the first show, which runs updateStep again. Having no title bar, the window is
 * dragged by its own surface through eventFilter, which also opens the two pop-ups on hover.
 * m_anchor keeps the last place the program gave the window, so that a resize does not lose it.
 */
#include "dialogs/assistant/CDlgScanAssistant.h"

#include "dialogs/assistant/AssistantPictures.h"
#include "foundation/util/SettingsValue.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// QSettings can be neither copied nor moved; returning the temporary works because C++17 builds it
// directly in the caller. Each call makes its own object, whose destructor writes pending changes,
// so a value set on the temporary is written when the statement ends.
QSettings Settings()
{
    return QSettings(QLatin1String(gSettingsOrganization), QLatin1String(gSettingsApplication));
}

// The layout that gets the spacer by addItem takes ownership of it.
QSpacerItem* Spacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton* RowButton(QDialog* pDialog, const char* pszName)
{
    auto* pButton = new QPushButton(pDialog);
    pButton->setObjectName(QLatin1String(pszName));
    pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return pButton;
}

// screenAt gives null for a point on no screen, such as the centre of a window dragged mostly off
// the desktop; the primary screen then serves.
QScreen* ScreenAt(const QPoint& point)
{
    QScreen* pScreen = QGuiApplication::screenAt(point);
    return pScreen ? pScreen : QGuiApplication::primaryScreen();
}

// The pop-ups: windows of their own that take no focus and no pointer.
QLabel* MakePopup(const QString& styleSheet)
{
    // Created without a parent, so no widget tree deletes the label; the dialog's destructor has
    // to.
    auto* pLabel = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    pLabel->setAttribute(Qt::WA_ShowWithoutActivating);
    pLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    pLabel->setStyleSheet(styleSheet);
    pLabel->hide();
    return pLabel;
}

} // namespace

void Ui_CDlgScanAssistant::setupUi(QDialog* pDialog)
{
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("CDlgScanAssistant"));
    pDialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pDialog->setMinimumSize(450, 0);
    // Equal minimum and maximum widths pin the width to 450, while the height stays open for
    // fitHeightToContent.
    pDialog->setMaximumSize(450, 9999);
    verticalLayout = new QVBoxLayout(pDialog);
    headerLayout = new QVBoxLayout();
    headerLayout->addItem(Spacer());
    titleRow = new QHBoxLayout();
    titleRow->addItem(Spacer());
    labelTitle = new QLabel(pDialog);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setAlignment(Qt::AlignCenter);
    labelTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    titleRow->addWidget(labelTitle);
    // The spacers on both sides centre the title. The constructor later appends the preview button
    // after this one, at the right end of the row.
    titleRow->addItem(Spacer());
    headerLayout->addLayout(titleRow);
    progressRow = new QHBoxLayout();
    progressRow->addItem(Spacer());
    labelProgress = new QLabel(pDialog);
    labelProgress->setObjectName(QStringLiteral("labelProgress"));
    labelProgress->setAlignment(Qt::AlignHCenter);
    labelProgress->setStyleSheet(QStringLiteral("color: gray; font-size: 9pt;"));
    progressRow->addWidget(labelProgress);
    progressRow->addItem(Spacer());
    headerLayout->addLayout(progressRow);
    verticalLayout->addLayout(headerLayout);

    descriptionRow = new QHBoxLayout();
    labelDescription = new QLabel(pDialog);
    labelDescription->setObjectName(QStringLiteral("labelDescription"));
    labelDescription->setWordWrap(true);
    labelDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    descriptionRow->addWidget(labelDescription);
    rightColumnLayout = new QVBoxLayout();
    labelStepImage = new QLabel(pDialog);
    labelStepImage->setObjectName(QStringLiteral("labelStepImage"));
    labelStepImage->setAlignment(Qt::AlignCenter);
    labelStepImage->setScaledContents(false);
    rightColumnLayout->addWidget(labelStepImage);
    buttonReopen = new QPushButton(pDialog);
    buttonReopen->setObjectName(QStringLiteral("buttonReopen"));
    buttonReopen->setMinimumSize(100, 30);
    buttonReopen->setStyleSheet(QStringLiteral(
        "QPushButton#buttonReopen {background-color: rgb(41,41,41); color: white; font-weight: bold; "
        "font-family: "
        "Segoe UI; font-size: 9pt; border: 1px solid rgb(0,153,204); border-radius: 3px; padding: 4px 12px; "
        "min-width: 80px; min-height: 26px;}\n"
        "QPushButton#buttonReopen:hover {background-color: rgb(0,153,204); color: white;}\n"
        "QPushButton#buttonReopen:pressed {background-color: rgb(0,122,163); border: 1px solid "
        "rgb(0,122,163);}\n"
        "QPushButton#buttonReopen:disabled {background-color: rgb(79,79,79); color: #aaaaaa; border: 1px "
        "solid "
        "rgb(79,79,79);}"));
    rightColumnLayout->addWidget(buttonReopen);
    descriptionRow->addLayout(rightColumnLayout);
    verticalLayout->addLayout(descriptionRow);

    checkBoxDontShow = new QCheckBox(pDialog);
    checkBoxDontShow->setObjectName(QStringLiteral("checkBoxDontShow"));
    verticalLayout->addWidget(checkBoxDontShow);
    buttonLayout = new QHBoxLayout();
    buttonBack = RowButton(pDialog, "buttonBack");
    buttonNext = RowButton(pDialog, "buttonNext");
    buttonClose = RowButton(pDialog, "buttonClose");
    buttonLayout->addWidget(buttonBack);
    buttonLayout->addWidget(buttonNext);
    buttonLayout->addWidget(buttonClose);
    verticalLayout->addLayout(buttonLayout);
    // Comes last because it writes to labels and buttons created above.
    retranslateUi(pDialog);
}

// Sets the captions and some placeholders. showCurrentStep overwrites title, progress, description
// and the Next button, so a later call has to be followed by updateStep, as in retranslate.
void Ui_CDlgScanAssistant::retranslateUi(QDialog*)
{
    const auto tr = [](const char* pszText) {
        return QCoreApplication::translate("CDlgScanAssistant", pszText);
    };
    labelTitle->setText(tr("Step Title"));
    labelProgress->setText(tr("Step 1 of N"));
    labelDescription->setText(tr("Step description goes here..."));
    buttonReopen->setText(tr("Open Tool"));
    checkBoxDontShow->setText(tr("Don't show this assistant again"));
    buttonBack->setText(tr("Back"));
    buttonNext->setText(tr("Next"));
    buttonClose->setText(tr("Close"));
}

CDlgScanAssistant::CDlgScanAssistant(QWidget* pParent, const QString& appStyleSheet)
    : QDialog(pParent), ui(std::make_unique<Ui_CDlgScanAssistant>())
{
    // The step signals may cross a queued connection.
    qRegisterMetaType<AssistantStepId>("AssistantStepId");
    ui->setupUi(this);
    setStyleSheet(appStyleSheet);
    QSizePolicy policy = ui->labelDescription->sizePolicy();
    // Lets the layout ask the label for a height that depends on its width, as wrapped text needs.
    policy.setHeightForWidth(true);
    ui->labelDescription->setSizePolicy(policy);
    // initAssistant fills m_steps, which updateStep reads. The preview button and the pop-ups do
    // not exist yet, hence the null tests in showCurrentStep. The requestStepEnter emitted here
    // reaches no outside listener, since none can connect before the constructor ends; the first
    // show emits it again.
    initAssistant();
    updateStep();
    connect(ui->buttonBack, &QPushButton::clicked, this, &CDlgScanAssistant::onBackClicked);
    connect(ui->buttonNext, &QPushButton::clicked, this, &CDlgScanAssistant::onNextClicked);
    connect(ui->buttonClose, &QPushButton::clicked, this, &CDlgScanAssistant::onCloseClicked);
    connect(ui->buttonReopen, &QPushButton::clicked, this, &CDlgScanAssistant::onReopenClicked);
    connect(ui->checkBoxDontShow, &QCheckBox::toggled, this, &CDlgScanAssistant::onCheckBoxDontShowToggled);

    m_previewButton = new QPushButton(QStringLiteral("i"), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setFixedSize(20, 20);
    m_previewButton->setCursor(Qt::PointingHandCursor);
    m_previewButton->setToolTip(tr("Preview"));
    m_previewButton->setStyleSheet(QStringLiteral(
        "QPushButton {  background-color: #292929;  color: white;  border: 1px solid #0099cc;  "
        "border-radius: 10px;"
        "  min-width: 20px;  max-width: 20px;  min-height: 20px;  max-height: 20px;  font-weight: bold;  "
        "font-style: italic;  font-family: Segoe UI;  font-size: 9pt;  padding: 0px;  margin: 0px;}"
        "QPushButton:hover {  background-color: #0099cc;}"
        "QPushButton:pressed {  background-color: #007aa3;  border-color: #007aa3;}"));
    m_previewButton->hide();
    m_previewButton->installEventFilter(this);
    ui->titleRow->addWidget(m_previewButton, 0, Qt::AlignVCenter);

    m_previewPopup = MakePopup(
        QStringLiteral("QLabel {  border: 1px solid #5bc8f5;  background-color: #1a1a1a;  padding: 4px;}"));
    m_previewPopup->setAlignment(Qt::AlignCenter);
    m_hintPopup = MakePopup(QStringLiteral("QLabel {  background-color: #353d42;  color: #cfe8f5;  border: "
                                           "1px solid #3d454a;  border-left: 3px solid "
                                           "#0099cc;  padding: 10px 14px;  font-size: 10pt;}"));
    m_hintPopup->setWordWrap(true);

    ui->buttonClose->installEventFilter(this);
    ui->checkBoxDontShow->installEventFilter(this);
    // The dialog filters its own events too, so a press on its bare background starts a drag as
    // one on a label does.
    installEventFilter(this);
    installChildFilters();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &CDlgScanAssistant::onFocusWindowChanged);
}

CDlgScanAssistant::~CDlgScanAssistant()
{
    for (QLabel* pPopup : {m_previewPopup, m_hintPopup}) {
        pPopup->hide();
        delete pPopup;
    }
}

void CDlgScanAssistant::initAssistant()
{
    setWindowModality(Qt::NonModal);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QScreen* pScreen = QGuiApplication::primaryScreen();
    if (QWidget* pParent = parentWidget()) {
        if (QScreen* pAtParent = QGuiApplication::screenAt(pParent->mapToGlobal(pParent->rect().center())))
            pScreen = pAtParent;
    }
    if (pScreen) {
        const QRect g = pScreen->geometry();
        // The whole-number division comes first: on a screen 1920 wide at x = 0, a width of 450
        // gives 735 + 21 * 32 = 1407, near the right edge.
        const int x = g.x() + (g.width() - width()) / 2 + 21 * (g.width() / 60);
        const int y = g.y() + (g.height() - height()) / 2 - 18 * (g.height() / 40);
        move(x, y);
    }
    m_steps = BuildAssistantSteps();
    // Ticked before the toggle is connected, so reading the setting writes nothing.
    if (!ReadSettingsBool(Settings(), QStringLiteral("ShowScanAssistant"), true))
        ui->checkBoxDontShow->setChecked(true);
    m_currentStep = 0;
}

void CDlgScanAssistant::onFocusWindowChanged(QWindow* pFocus)
{
    // Above the score while the user works there; below a dialog of the program that the user works in (the
    // tools "Open Tool" opens among them), which would otherwise open hidden behind the assistant. Focus
    // leaving the program, or going to a menu or a pop-up, changes nothing.
    QWindow* pOwn = windowHandle();
    if (!pFocus || !pOwn || !isVisible())
        return;
    const Qt::WindowType type = pFocus->type();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return;
    QWidget* pParent = parentWidget();
    // The parent's windowHandle may be null, but pFocus is not at this point, so the comparison
    // cannot match by accident.
    const bool bOnTop = pFocus == pOwn || (pParent && pFocus == pParent->window()->windowHandle());
    // The flag is changed on the QWindow because QWidget::setWindowFlags would hide the dialog.
    // The test leaves the window alone when nothing changes.
    if (pOwn->flags().testFlag(Qt::WindowStaysOnTopHint) != bOnTop)
        pOwn->setFlag(Qt::WindowStaysOnTopHint, bOnTop);
}

// Widgets placed in the nested layouts are still direct children of the dialog, so one level is
// enough. Layouts fail the widget cast; buttons and the check box are left out so that a press on
// them stays a click.
void CDlgScanAssistant::installChildFilters()
{
    for (QObject* pChild : children()) {
        auto* pWidget = qobject_cast<QWidget*>(pChild);
        if (pWidget && !qobject_cast<QPushButton*>(pWidget) && !qobject_cast<QCheckBox*>(pWidget))
            pWidget->installEventFilter(this);
    }
}

// updateStep has to follow, to replace the placeholders that retranslateUi puts back. It also
// emits requestStepEnter again for the step already shown, with no exit in between.
void CDlgScanAssistant::retranslate()
{
    if (ui)
        ui->retranslateUi(this);
    updateStep();
}

// The texts go first because the height is measured from them.
void CDlgScanAssistant::updateStep()
{
    showCurrentStep();
    fitHeightToContent();
}

// Needs a filled m_steps with m_currentStep inside it, since at() checks its index in debug builds
// only.
void CDlgScanAssistant::showCurrentStep()
{
    const AssistantStep& step = m_steps.at(m_currentStep);
    // Looks the stored text up with itself as the key. A list built before a translator was
    // installed is thus translated on display; text that is not found comes back unchanged.
    const auto again = [](const QString& text) {
        return QCoreApplication::translate("CDlgScanAssistant", text.toLocal8Bit().constData());
    };
    ui->labelTitle->setText(again(step.title));
    ui->labelDescription->setTextFormat(Qt::RichText);
    ui->labelDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ui->labelDescription->setText(again(step.description));
    ui->labelProgress->setText(tr("Step %1 of %2").arg(m_currentStep + 1).arg(m_steps.size()));
    ui->buttonBack->setEnabled(m_currentStep > 0);
    ui->buttonNext->setText(m_currentStep + 1 == m_steps.size() ? tr("Finish") : tr("Next"));
    ui->buttonReopen->setVisible(step.hasToolAction);
    // Goes out after the texts and buttons are set but before the picture is, so a directly
    // connected slot still finds the previous step's picture in place.
    emit requestStepEnter(step.id);
    for (QLabel* pPopup : {m_previewPopup, m_hintPopup})
        if (pPopup)
            pPopup->hide();

    if (!step.imagePath.isEmpty() && step.imageAsPreview) {
        ui->labelStepImage->hide();
        if (m_previewButton)
            m_previewButton->show();
        const QPixmap picture = LoadAssistantPicture(step.imagePath, step.title);
        if (!picture.isNull() && m_previewPopup) {
            // The width reaches its limit first for the 1240 x 720 drawing, which becomes 800 x
            // 464.
            m_previewPopup->setPixmap(
                picture.scaled(800, 560, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            m_previewPopup->adjustSize();
        }
        return;
    }
    if (m_previewButton)
        m_previewButton->hide();
    if (step.imagePath.isEmpty()) {
        ui->labelStepImage->hide();
        return;
    }
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    ui->labelStepImage->show();
    const qreal r = ui->labelStepImage->devicePixelRatioF();
    QPixmap picture = LoadAssistantPicture(step.imagePath, step.title);
    if (!picture.isNull()) {
        // Scales to device pixels, then sets the ratio so that the picture takes up at most 150 x
        // 110 logical pixels. At r = 2 the 32 x 26 split drawing becomes 270 x 220 pixels and
        // shows as 135 x 110.
        picture = picture.scaled(QSize(qRound(150 * r), qRound(110 * r)), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        picture.setDevicePixelRatio(r);
    }
    // A null picture clears the one left by an earlier step.
    ui->labelStepImage->setPixmap(picture);
}

// Starts from the layout's height for the current width, adds what the label underestimates for
// its rich text, then one line of slack. Before the first show it returns at once.
void CDlgScanAssistant::fitHeightToContent()
{
    if (!m_firstShown || !layout())
        return;
    // Applies pending layout changes now, so that the label width read below is up to date.
    layout()->activate();
    int h = layout()->totalHeightForWidth(width());
    if (h < 1)
        h = layout()->totalSizeHint().height();
    const int w = ui->labelDescription->width();
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(ui->labelDescription->font());
    document.setHtml(ui->labelDescription->text());
    document.setTextWidth(w);
    const int d = static_cast<int>(std::ceil(document.size().height()));
    const int l = ui->labelDescription->heightForWidth(w);
    // Only a shortfall counts: d = 240 and l = 225 add 15, while d = 220 adds nothing.
    if (d > l)
        h += d - l;
    h += ui->labelDescription->fontMetrics().lineSpacing();
    // Replaces the limits fixed for the previous step, so the window can shrink as well as grow.
    setFixedSize(width(), h);
    // Under some X window managers a frameless window shown and resized at once is told it stands at the
    // screen's corner, and the next resize then really puts it there, over the menus a step points to. Each
    // step's resize keeps it where it was last placed or dragged.
    if (m_anchored && pos() != m_anchor)
        move(m_anchor);
}

void CDlgScanAssistant::moveEvent(QMoveEvent* pEvent)
{
    // Only the program places a frameless window (at its first show, by a drag of its labels); what the
    // window system reports on its own is not taken as the new place.
    if (!pEvent->spontaneous()) {
        m_anchor = pEvent->pos();
        m_anchored = true;
    }
    QDialog::moveEvent(pEvent);
}

void CDlgScanAssistant::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (!m_firstShown) {
        // Set before updateStep, because fitHeightToContent does nothing until it is true. Later
        // shows skip this block and keep the step and the size.
        m_firstShown = true;
        setFixedWidth(width());
        updateStep();
    }
}

void CDlgScanAssistant::onBackClicked()
{
    if (m_currentStep <= 0)
        return;
    // Sent before the index changes; updateStep then sends the enter. Going back from step id 5, a
    // listener gets exit 5, then enter 4.
    emit requestStepExit(m_steps.at(m_currentStep).id);
    --m_currentStep;
    updateStep();
}

void CDlgScanAssistant::onNextClicked()
{
    if (m_currentStep < m_steps.size() - 1) {
        emit requestStepExit(m_steps.at(m_currentStep).id);
        ++m_currentStep;
        updateStep();
        return;
    }
    // On the last step, index 19 of 20, the button reads "Finish": the exit goes out and the
    // dialog is accepted, with no enter after it.
    emit requestStepExit(m_steps.at(m_currentStep).id);
    accept();
}

// Moves on without requestStepExit, so a listener gets only the enter of the next step. On the
// last step it does nothing.
void CDlgScanAssistant::onSkipClicked()
{
    if (m_currentStep >= m_steps.size() - 1)
        return;
    ++m_currentStep;
    updateStep();
}

// Sends no requestStepExit; the close shows in QDialog's rejected and finished signals.
void CDlgScanAssistant::onCloseClicked()
{
    reject();
}

void CDlgScanAssistant::onReopenClicked()
{
    emit requestStepAction(m_steps.at(m_currentStep).id);
}

void CDlgScanAssistant::onCheckBoxDontShowToggled(bool bChecked)
{
    // The box says "don't show" while the setting stores "show", hence the negation here and in
    // initAssistant.
    Settings().setValue(QStringLiteral("ShowScanAssistant"), !bChecked);
}

// Prefers the left side of r, with a gap of 8, and takes the right side when the left has no room.
// With r.left() = 1407 and a pop-up 810 wide, x is 589; with r.left() = 300 it would be -518, so
// on a screen starting at 0 the right side is used.
QPoint CDlgScanAssistant::PreviewPopupPosition(const QRect& r, const QSize& p, const QRect& a)
{
    int x = r.left() - p.width() - 8;
    int y = r.top() + (r.height() - p.height()) / 2;
    if (x < a.left())
        x = r.right() + 8;
    // The bottom limit is applied first and the top limit last, so a pop-up taller than the screen
    // area keeps its upper edge visible.
    y = qMin(y, a.bottom() - p.height());
    y = qMax(y, a.top());
    return QPoint(x, y);
}

// Below r with a gap of 6, or above it when that would pass the lower edge: with r.bottom() =
// 1000, a height of 60 and a.bottom() = 1039, 1006 + 60 is too far, so y becomes r.top() - 66.
QPoint CDlgScanAssistant::HintPosition(const QRect& r, int nHintHeight, const QRect& a)
{
    int y = r.bottom() + 6;
    if (y + nHintHeight > a.bottom())
        y = r.top() - nHintHeight - 6;
    return QPoint(r.left(), y);
}

void CDlgScanAssistant::showPreviewPopup()
{
    if (!m_previewPopup || !m_previewButton || !m_previewButton->isVisible() ||
        m_previewPopup->pixmap(Qt::ReturnByValue).isNull())
        return;
    // The dialog's rectangle is used, not the button's, so the pop-up stands beside the window and
    // leaves the step's text readable.
    const QRect r = geometry();
    const QRect a = ScreenAt(r.center())->availableGeometry();
    m_previewPopup->move(PreviewPopupPosition(r, m_previewPopup->sizeHint(), a));
    m_previewPopup->show();
    m_previewPopup->raise();
}

void CDlgScanAssistant::showCloseHint()
{
    if (!m_hintPopup)
        return;
    m_hintPopup->setFont(font());
    m_hintPopup->setText(
        tr("You can always bring up the Scan Assistant from the Help Menu (or %1) again, if you "
           "closed it.")
            .arg(QKeySequence(QStringLiteral("Ctrl+Shift+G")).toString(QKeySequence::NativeText)));
    // The width has to be fixed before adjustSize, which then finds the height of the wrapped
    // text; HintPosition needs that height.
    m_hintPopup->setFixedWidth(width());
    m_hintPopup->adjustSize();
    const QRect r = geometry();
    const QRect a = ScreenAt(r.center())->availableGeometry();
    m_hintPopup->move(HintPosition(r, m_hintPopup->height(), a));
    m_hintPopup->show();
    m_hintPopup->raise();
}

// Handles hover on the preview and Close buttons first, then lets events of buttons and the check
// box pass, and treats what remains as a possible drag. Returning true consumes the event, so a
// label that is dragged does not handle the press itself.
bool CDlgScanAssistant::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_previewButton) {
        if (pEvent->type() == QEvent::Enter) {
            showPreviewPopup();
            // false lets the button receive the event as well, which its hover style needs.
            return false;
        }
        if (pEvent->type() == QEvent::Leave) {
            if (m_previewPopup)
                m_previewPopup->hide();
            return false;
        }
    } else if (pWatched == ui->buttonClose) {
        if (pEvent->type() == QEvent::Enter)
            showCloseHint();
        else if (pEvent->type() == QEvent::Leave && m_hintPopup)
            m_hintPopup->hide();
        return QDialog::eventFilter(pWatched, pEvent);
    }
    if (qobject_cast<QPushButton*>(pWatched) || qobject_cast<QCheckBox*>(pWatched))
        return QDialog::eventFilter(pWatched, pEvent);
    auto* pMouse = dynamic_cast<QMouseEvent*>(pEvent);
    if (pMouse && pEvent->type() == QEvent::MouseButtonPress && pMouse->button() == Qt::LeftButton) {
        m_dragging = true;
        // The distance from the window's corner to the pointer, kept for the whole drag. Pressed
        // at (1500, 200) with the window at (1407, 150) it is (93, 50); a move to (1520, 210) puts
        // the window at (1427, 160).
        m_dragOffset = pMouse->globalPos() - frameGeometry().topLeft();
        return true;
    }
    // A move event reports no single button, so the held ones are read from buttons().
    if (pMouse && pEvent->type() == QEvent::MouseMove && m_dragging && (pMouse->buttons() & Qt::LeftButton)) {
        move(pMouse->globalPos() - m_dragOffset);
        return true;
    }
    if (pMouse && pEvent->type() == QEvent::MouseButtonRelease && pMouse->button() == Qt::LeftButton) {
        m_dragging = false;
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CDlgScanAssistant::mousePressEvent(QMouseEvent* pEvent)
{
    // childAt gives null over the bare background; both casts then give null too, and the drag
    // starts.
    QWidget* pChild = childAt(pEvent->pos());
    if (pEvent->button() == Qt::LeftButton && !qobject_cast<QPushButton*>(pChild) &&
        !qobject_cast<QCheckBox*>(pChild)) {
        m_dragging = true;
        m_dragOffset = pEvent->globalPos() - frameGeometry().topLeft();
        pEvent->accept();
        return;
    }
    QDialog::mousePressEvent(pEvent);
}

void CDlgScanAssistant::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_dragging && (pEvent->buttons() & Qt::LeftButton)) {
        move(pEvent->globalPos() - m_dragOffset);
        pEvent->accept();
        return;
    }
    QDialog::mouseMoveEvent(pEvent);
}

void CDlgScanAssistant::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        // Without this a later move with the left button held would shift the window although its
        // press had started no drag.
        m_dragging = false;
        pEvent->accept();
        return;
    }
    QDialog::mouseReleaseEvent(pEvent);
}
