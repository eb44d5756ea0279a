#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

class CBarNavigator;
class CCustomComboBox;
class CPageNavigator;
class CZoomComboBox;
class QToolButton;

// The scroll area of the score pane; its widget is the editor frame. Beside the left end of its horizontal
// scroll bar it carries the page navigator and the view tool bar: rulers, voice and instrument filters, zoom,
// the seven page arrangements, full screen and the bar navigator. The area does nothing to the score: every
// control ends in a signal that the main window connects, and the window feeds the page and bar counts, the
// pages shown, the caret bar, the zoom and the part names back.
class CScrollAreaWithToolbar : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollAreaWithToolbar(QWidget* pParent = nullptr);

    // The texts of the tool bar in the installed language; refilling the voice box selects "All Voices".
    void retranslate();
    void showZoom(int nZoom);
    // "Original Score", a separator, then an entry for each name in order; a name given more than once
    // shows the number of its place in the list (the part's number).
    void setInstrumentNames(const QStringList& names);
    // The part name the box's chosen entry asks for, and how many entries before it ask for the same name:
    // which of several parts of one name the entry stands for (0 for the "Original Score" entry).
    QString CurrentInstrumentName() const;
    int CurrentInstrumentRank() const;
    // The style sheet the strip and the page navigator wear while shown: the window's theme, handed over when
    // the window builds its form.
    void setStripStyleSheet(const QString& styleSheet) { m_strStripStyleSheet = styleSheet; }
    void showToolbar(bool bShow);
    void showScrollBars(bool bShow);
    void setFullScreenIcon(bool bFullScreen);
    // Scroll bars that stay drawn (the horizontal one always on), so the tool bar beside it always has room.
    void useNoTransientScrollBars();

    QWidget* GetToolbar() const { return m_pToolbar; }
    CPageNavigator* GetPageNavigator() const { return m_pPageNavigator; }
    CBarNavigator* GetBarNavigator() const { return m_pBarNavigator; }
    CZoomComboBox* GetZoomBox() const { return m_pZoomBox; }
    CCustomComboBox* GetInstrumentBox() const { return m_pInstrumentBox; }
    CCustomComboBox* GetVoiceBox() const { return m_pVoiceBox; }
    QToolButton* GetFullScreenButton() const { return m_pFullScreenButton; }

signals:
    void pageSelected(int nNumber);
    void barNumberChanged(int nNumber);
    void setFitHeight();
    void setFitWidth();
    void setSinglePageVertically();
    void setActualSzeSinglePageVertically();
    void setTwoPagesVertically();
    void setSpreadsHorisontally();
    void setSpreadsVertically();
    void setFullScreen();
    void setShowRulers();
    void setNewZoom(int nZoom);
    void setActiveInstrument(QString& strName);
    void setActiveVoice(int nVoice);

public slots:
    void setPagesCount(int nPagesCount);
    void selectPages(QList<int> listPagesNumber);
    void setBarsCount(int nBarsCount);
    void setBarNumber(int nNumber);
    void setZoom(int nVal);
    void setInstrument(int nIndex);
    void setVoice(int nVoice);
    void setFullScreenMode();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The part name an entry asks for: a part's name as the part has it, else the entry's text.
    QString InstrumentEntryName(int index) const;

    QWidget* m_pToolbar = nullptr;
    CPageNavigator* m_pPageNavigator = nullptr;
    CBarNavigator* m_pBarNavigator = nullptr;
    CZoomComboBox* m_pZoomBox = nullptr;
    CCustomComboBox* m_pInstrumentBox = nullptr;
    CCustomComboBox* m_pVoiceBox = nullptr;
    QToolButton* m_pFullScreenButton = nullptr;
    QString m_strStripStyleSheet;
};
