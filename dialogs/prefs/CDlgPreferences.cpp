/*
 * Builds the preferences window in code and joins separate page dialogs into it as tabs. setupUi
 * makes the frame with two placeholder tabs, which InitTabs then deletes and replaces with the
 * real pages, so the constructor has to run them in that order. Apply is passed to the page on
 * top, and key presses that reach a page go through the window's event filter first. The MIDI page
 * can be null, so the code that uses the page pointers tests them.
 */
#include "dialogs/prefs/CDlgPreferences.h"

#include "dialogs/prefs/CDlgMidiDeviceSetup.h"
#include "dialogs/prefs/CDlgOcrPreferencePage.h"
#include "dialogs/prefs/CDlgTextPreferences.h"
#include "sound/player/CMidiPlayer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>

void Ui_CDlgPreferences::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName(QStringLiteral("CDlgPreferences"));
    pDialog->setWindowModality(Qt::ApplicationModal);
    pDialog->setModal(false);
    pDialog->setFixedSize(CDlgPreferences::kWidth, CDlgPreferences::kHeight);
    pDialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pDialog->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    pDialog->setSizeGripEnabled(false);

    gridLayout = new QGridLayout(pDialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    tabWidget = new QTabWidget(pDialog);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tab_1 = new QWidget();
    tab_1->setObjectName(QStringLiteral("tab_1"));
    tabWidget->addTab(tab_1, QString());
    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    tabWidget->addTab(tab_2, QString());
    tabWidget->setCurrentIndex(1);
    gridLayout->addWidget(tabWidget, 0, 0);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton_Apply = new QPushButton(pDialog);
    pushButton_Apply->setObjectName(QStringLiteral("pushButton_Apply"));
    pushButton_Apply->setMaximumWidth(100);
    pushButton_Apply->setLayoutDirection(Qt::LeftToRight);
    horizontalLayout->addWidget(pushButton_Apply);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 1, 0);

    retranslateUi(pDialog);
}

// Runs in two states: from setupUi, while the placeholder tabs exist, and from Retranslate, when
// tab_1 and tab_2 are null. In the second state indexOf gives -1 and the tab texts are left alone;
// Retranslate names the real tabs itself.
void Ui_CDlgPreferences::retranslateUi(QDialog* pDialog)
{
    pDialog->setWindowTitle(CDlgPreferences::tr("Preferences"));
    pushButton_Apply->setText(CDlgPreferences::tr("Apply"));
    const int first = tabWidget->indexOf(tab_1);
    if (first >= 0)
        tabWidget->setTabText(first, CDlgPreferences::tr("Tab 1"));
    const int second = tabWidget->indexOf(tab_2);
    if (second >= 0)
        tabWidget->setTabText(second, CDlgPreferences::tr("Tab 2"));
}

CDlgPreferences::CDlgPreferences(QWidget* parent) : QDialog(parent), ui(new Ui_CDlgPreferences)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pTabWidget = ui->tabWidget;
    connect(ui->pushButton_Apply, &QPushButton::clicked, this, &CDlgPreferences::OnApply);
    // Connected before InitTabs, so onTabChanged also runs while tabs are removed and added. It
    // needs m_pTabWidget, set just above, and must cope with a moment when there is no current
    // page.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &CDlgPreferences::onTabChanged);
    InitTabs();
}

CDlgPreferences::~CDlgPreferences()
{
    delete ui;
}

void CDlgPreferences::InitTabs()
{
    // Counts down because removeTab shifts the higher indexes. removeTab only takes the page out
    // of the tabs without deleting it, hence the explicit delete.
    for (int i = m_pTabWidget->count() - 1; i >= 0; --i) {
        QWidget* pPlaceholder = m_pTabWidget->widget(i);
        m_pTabWidget->removeTab(i);
        delete pPlaceholder;
    }
    // The widgets are gone, and retranslateUi still looks these pointers up on a language change,
    // so they must not dangle.
    ui->tab_1 = nullptr;
    ui->tab_2 = nullptr;

    // Each page is a dialog of its own; as a tab it becomes a plain child widget.
    m_pCommonPage = new CDlgOcrPreferencePage(this);
    m_pCommonPage->setWindowFlags(Qt::Widget);
    m_pCommonPage->HideDialogButtons();
    m_pCommonPage->SetEmbedded();
    m_pTabWidget->addTab(m_pCommonPage, tr("Common"));
    // The filter sees what is delivered to the page itself: a key press arrives there when the
    // focused control inside the page has ignored it.
    m_pCommonPage->installEventFilter(this);

    m_pTextPage = new CDlgTextPreferences(this);
    m_pTextPage->setWindowFlags(Qt::Widget);
    m_pTabWidget->addTab(m_pTextPage, tr("Text"));
    m_pTextPage->installEventFilter(this);

    // Checked once, at construction: a player that appears later brings no tab to this window.
    // This page has to stay the last one added, because the return skips whatever follows.
    if (!CMidiPlayer::GetMusicPlayer())
        return;
    m_pMidiPage = new CDlgMidiDeviceSetup(this);
    m_pMidiPage->setWindowFlags(Qt::Widget);
    m_pTabWidget->addTab(m_pMidiPage, tr("Audio / MIDI"));
    m_pMidiPage->installEventFilter(this);
}

bool CDlgPreferences::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && pWatched != this) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->matches(QKeySequence::Cancel)) {
            reject();
            // Returning true ends the event here, so the page's own dialog handling does not get
            // the key.
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CDlgPreferences::SetNotationEditors(QVector<QString>* pEditorPaths, int* pFavoriteEditor)
{
    if (m_pCommonPage)
        m_pCommonPage->SetEditorList(pEditorPaths, pFavoriteEditor);
}

// The page tests come before the comparisons because currentWidget() may be null too, and would
// then equal a missing page.
void CDlgPreferences::OnApply()
{
    QWidget* pCurrent = m_pTabWidget->currentWidget();
    if (m_pCommonPage && pCurrent == m_pCommonPage)
        m_pCommonPage->Apply();
    else if (m_pTextPage && pCurrent == m_pTextPage)
        m_pTextPage->OnApply();
    // The audio and MIDI page stores each change at once: nothing waits for an apply.
}

void CDlgPreferences::onTabChanged(int)
{
    if (QWidget* pCurrent = m_pTabWidget->currentWidget())
        pCurrent->updateGeometry();
}

void CDlgPreferences::showEvent(QShowEvent*)
{
    adjustSize();
}

// Tabs are found by page pointer, not by a fixed index, so their order can change without touching
// this.
void CDlgPreferences::Retranslate()
{
    ui->retranslateUi(this);
    if (m_pCommonPage)
        m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pCommonPage), tr("Common"));
    if (m_pTextPage)
        m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pTextPage), tr("Text"));
    if (m_pMidiPage)
        m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pMidiPage), tr("Audio / MIDI"));
    if (m_pCommonPage)
        m_pCommonPage->Retranslate();
    if (m_pTextPage)
        m_pTextPage->Retranslate();
    if (m_pMidiPage)
        m_pMidiPage->Retranslate();
    adjustSize();
}
