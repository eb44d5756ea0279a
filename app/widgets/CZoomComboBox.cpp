#include "app/widgets/CZoomComboBox.h"

#include <QInputDialog>

namespace {

constexpr int kPresets[] = {400, 300, 200, 150, 100, 75, 50};
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

bool AskZoomWithDialog(int nCurrentZoom, double* pZoom)
{
    bool bAccepted = false;
    const double dZoom = QInputDialog::getDouble(nullptr, QObject::tr("Zoom"), QObject::tr("Zoom (%):"), nCurrentZoom,
                                                 0, 100000, 0, &bAccepted);
    if (bAccepted)
        *pZoom = dZoom;
    return bAccepted;
}

} // namespace

CZoomComboBox::CZoomComboBox(QWidget* pParent) : CCustomComboBox(pParent), m_askZoom(AskZoomWithDialog)
{
    for (int nZoom : kPresets)
        addItem(QStringLiteral("%1%").arg(nZoom));
    addItem(QStringLiteral("Any"));
    // Only a user's choice requests a zoom; showZoom changes the index without reaching the view.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CZoomComboBox::onSelectedZoom);
}

int CZoomComboBox::zoomToIndex(int nZoom)
{
    for (int i = 0; i < kFreeEntry; ++i) {
        if (kPresets[i] == nZoom)
            return i;
    }
    return kFreeEntry;
}

int CZoomComboBox::indexToZoom(int nIndex)
{
    if (nIndex >= 0 && nIndex < kFreeEntry)
        return kPresets[nIndex];
    return nIndex == kFreeEntry ? kFreeEntry : -1;
}

void CZoomComboBox::onSelectedZoom(int nIndex)
{
    int nZoom = indexToZoom(nIndex);
    if (nZoom == kFreeEntry) {
        double dZoom = 0;
        if (!m_askZoom || !m_askZoom(m_nCurrentZoom, &dZoom)) {
            ShowCurrentZoomInFreeEntry();
            return;
        }
        nZoom = int(dZoom);
        setItemText(kFreeEntry, QStringLiteral("%1%").arg(nZoom));
        setCurrentIndex(kFreeEntry);
    }
    if (nZoom < kMinZoom || nZoom > kMaxZoom)
        return;
    m_nCurrentZoom = nZoom;
    emit zoomChanged(nZoom);
}

void CZoomComboBox::showZoom(int nZoom)
{
    const int nIndex = zoomToIndex(nZoom);
    if (nIndex == kFreeEntry)
        setItemText(kFreeEntry, QStringLiteral("%1%").arg(nZoom));
    setCurrentIndex(nIndex);
    m_nCurrentZoom = nZoom;
}

void CZoomComboBox::showPopup()
{
    setItemText(kFreeEntry, QStringLiteral("Any"));
    CCustomComboBox::showPopup();
}

void CZoomComboBox::hidePopup()
{
    CCustomComboBox::hidePopup();
    ShowCurrentZoomInFreeEntry();
}

void CZoomComboBox::ShowCurrentZoomInFreeEntry()
{
    setItemText(kFreeEntry, QStringLiteral("%1%").arg(m_nCurrentZoom));
}
