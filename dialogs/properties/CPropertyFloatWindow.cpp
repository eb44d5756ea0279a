#include "dialogs/properties/CPropertyFloatWindow.h"

#include "dialogs/common/PlayStopKey.h"

#include <QLabel>
#include <QVBoxLayout>

CPropertyFloatWindow::CPropertyFloatWindow(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("CPropertyFloatWindow"));
    setWindowTitle(tr("Properties"));
    SetOwner(this);
    auto* pLayout = new QVBoxLayout(this);
    m_pContent = new QLabel(this);
    m_pContent->setWordWrap(true);
    pLayout->addWidget(m_pContent);
    pLayout->addStretch();
    AddPlayStopKey(this);
    Reset();
}

void CPropertyFloatWindow::ShowSelection(int nObjects)
{
    m_pContent->setText(nObjects > 0 ? tr("%n object(s) selected", nullptr, nObjects) : QString());
    setEnabled(nObjects > 0);
}

QString CPropertyFloatWindow::GetContentText() const
{
    return m_pContent->text();
}
