#pragma once

#include <QWidget>

class CMDC;
class CScChordSymbolMsg;
class QListWidget;
class QListWidgetItem;

// Shows one chord symbol through its own drawing: the whole symbol as the score shows it, or the fret diagram
// alone. Editable, a press above the grid toggles a string between open and muted and a press in the grid
// puts the string's finger on that fret row; as a chooser row, a press selects the row. The chord symbol is
// the host's (never freed here); hosts repaint after their own changes.
class CDlgFret_Preview : public QWidget
{
public:
    explicit CDlgFret_Preview(QWidget* parent = nullptr);

    void SetChordSymbol(CScChordSymbolMsg* symbol) { m_pChordSymbol = symbol; }
    CScChordSymbolMsg* GetChordSymbol() const { return m_pChordSymbol; }
    void SetFretboardMode(bool on) { m_bFretboardMode = on; }
    bool IsFretboardMode() const { return m_bFretboardMode; }
    void SetEditable(bool on) { m_bEditable = on; }
    bool IsEditable() const { return m_bEditable; }
    void SetListItem(QListWidget* list, QListWidgetItem* item);

    // Draws the symbol into a context of 4 model units per pixel whose origin is the widget's top left.
    void DrawPreview(CMDC* dc);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A press in widget pixels on the editable diagram; true when a finger byte changed.
    bool EditAt(int x, int y);

    bool m_bFretboardMode = false;
    bool m_bEditable = false;
    CScChordSymbolMsg* m_pChordSymbol = nullptr;
    QListWidget* m_pListWidget = nullptr;
    QListWidgetItem* m_pListItem = nullptr;
};
