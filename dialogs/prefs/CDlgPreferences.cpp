#include "dialogs/prefs/CDlgPreferences.h"

#include "dialogs/prefs/CDlgOcrPreferencePage.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CDlgPreferences::CDlgPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgPreferences"));
    setWindowTitle(tr("Preferences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabWidget"));

    // The page is a dialog of its own; as a tab it becomes a plain child widget without its buttons.
    m_pOcrPage = new CDlgOcrPreferencePage(this);
    m_pOcrPage->setWindowFlags(Qt::Widget);
    m_pOcrPage->HideButtons();
    m_pOcrPage->SetEmbedded();
    m_pTabs->addTab(m_pOcrPage, tr("Common"));

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPreferences::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPreferences::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CDlgPreferences::Apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
}

void CDlgPreferences::AddPage(QWidget* page, const QString& title)
{
    m_pTabs->addTab(page, title);
}

void CDlgPreferences::Apply()
{
    if (m_pTabs->currentWidget() == m_pOcrPage)
        m_pOcrPage->Apply();
}

void CDlgPreferences::accept()
{
    Apply();
    QDialog::accept();
}

void CDlgPreferences::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_pOcrPage)
        m_pOcrPage->Retranslate();
    QDialog::changeEvent(event);
}
