#include "app/widgets/CZoomComboBox.h"

#include "dialogs/prefs/CDlgZoom.h"

namespace {

constexpr int kPresets[] = {400, 300, 200, 150, 100, 75, 50};
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

// The program's zoom dialog, opened on the current zoom; -1 when cancelled. A rate outside the range comes
// back as typed and the caller refuses it.
int AskZoomWithDialog(int nCurrentZoom)
{
    CDlgZoom dialog;
    dialog.SetZoomText(QString::number(nCurrentZoom));
    return dialog.exec() == QDialog::Accepted ? dialog.GetZoomValue() : -1;
}

} // namespace

CZoomComboBox::CZoomComboBox(QWidget* pParent) : CCustomComboBox(pParent)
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
        nZoom = AskZoomWithDialog(m_nCurrentZoom);
        if (nZoom < 0) {
            ShowCurrentZoomInFreeEntry();
            return;
        }
        setItemText(kFreeEntry, QStringLiteral("%1%").arg(nZoom));
        setCurrentIndex(kFreeEntry);
    }
    if (nZoom < kMinZoom || nZoom > kMaxZoom) {
        // A rate the view refuses leaves the view where it was, so the box goes on showing that zoom rather
        // than the rate typed.
        ShowCurrentZoomInFreeEntry();
        return;
    }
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
