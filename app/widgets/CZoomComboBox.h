#pragma once

#include "app/widgets/CCustomComboBox.h"

// The zoom box of the score area: seven presets and a free entry ("Any") that opens the zoom dialog. While
// the list is closed the free entry shows the current zoom, so a zoom that is no preset still reads in the
// box.
class CZoomComboBox : public CCustomComboBox
{
    Q_OBJECT

public:
    static constexpr int kFreeEntry = 7;

    explicit CZoomComboBox(QWidget* pParent = nullptr);

    // Preset zoom in percent to its entry; any other zoom is the free entry.
    static int zoomToIndex(int nZoom);
    // Entry to its zoom; the free entry gives kFreeEntry, an index outside the box -1.
    static int indexToZoom(int nIndex);

    // Shows a zoom without requesting it (the view changed its zoom itself).
    void showZoom(int nZoom);
    int GetCurrentZoom() const { return m_nCurrentZoom; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void zoomChanged(int nZoom);

public slots:
    void onSelectedZoom(int nIndex);

private:
    void ShowCurrentZoomInFreeEntry();

    int m_nCurrentZoom = 100;
};
