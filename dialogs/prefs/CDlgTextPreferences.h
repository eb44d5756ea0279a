#pragma once

#include "score/texts/CMTE_Property.h"

#include <QColor>
#include <QDialog>
#include <QList>

#include <functional>

class CMFont;
class CMFontProperty;
class CScObject;
class CScScore;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;

// The controls of the text preferences page, built in code.
class Ui_CDlgTextPreferences
{
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* comboBox_TextKind = nullptr;
    QLabel* label_4 = nullptr;
    QFontComboBox* comboBox_FontName = nullptr;
    QLabel* label_5 = nullptr;
    QSpinBox* spinBox_FontSize = nullptr;
    QCheckBox* checkBox_Italic = nullptr;
    QCheckBox* checkBox_Underline = nullptr;
    QCheckBox* checkBox_Bold = nullptr;
    QLabel* label_7 = nullptr;
    QComboBox* comboBox_LineAdjust = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spinBox_HSpace = nullptr;
    QLabel* label_6 = nullptr;
    QDoubleSpinBox* spinBox_VSpace = nullptr;
    QCheckBox* checkBox_VSpaceMode = nullptr;
    QLabel* label_CommonProperty = nullptr;
    QLabel* label_Zoom = nullptr;
    QComboBox* comboBox_Zoom = nullptr;
    QLabel* label_Color = nullptr;
    QComboBox* comboBox_Color = nullptr;
    QLabel* label_ShowHide = nullptr;
    QComboBox* comboBox_ShowHide = nullptr;

    void setupUi(QDialog* pPage);
    void retranslateUi(QDialog* pPage);
};

// The "Text" page of the preferences: the score-wide style of one kind of text at a time in the working score
// (common texts, titles, composers, subtitles, lyrics, bar numbers, rehearsal marks). The style lives in the
// score's font settings, one record per kind. Each control change is one undo step: the record takes the
// page's whole style and every object of the kind takes the changed value, keeping its other attributes. Apply
// gives every object of the kind the page's whole style, zoom and visibility.
//
// The page loads a kind when it is chosen, from the score working at that moment; it does not follow the
// working score afterwards.
class CDlgTextPreferences : public QDialog
{
    Q_OBJECT

public:
    // The kind codes behind the Type list, in its order; 9 stands for lyrics, 11 for rehearsal marks.
    static constexpr int kTextKinds[] = {0, 3, 7, 4, 9, 10, 11};
    static constexpr int kTextKindCount = 7;
    static constexpr int kLyricKind = 9;
    static constexpr int kRehearsalMarkKind = 11;
    static constexpr int kZoomPresets[] = {50, 75, 100, 150, 200, 300, 400};
    static constexpr int kZoomPresetCount = 7;
    // "Any" follows the presets; a rate typed there counts only from 10 to 400 percent.
    static constexpr int kAnyZoomIndex = 7;
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;
    static constexpr int kColorPresetCount = 12;
    // "Other..." follows the colour presets.
    static constexpr int kOtherColorIndex = 12;
    static QColor ColorPreset(int index);

    explicit CDlgTextPreferences(QWidget* parent = nullptr);
    ~CDlgTextPreferences() override;

    const Ui_CDlgTextPreferences& Form() const { return *ui; }
    int GetZoom() const { return m_nZoom; }
    QColor GetColor() const { return m_color; }

    void Retranslate();

public slots:
    void OnApply();
    void SetTextKind(int nIndex);
    void SetBold(int);
    void SetItalic(int);
    void SetUnderline(int);
    void SetFontName(int nIndex);
    void SetLineAdjust(int);
    void SetVSpaceMode(int);
    void SetFontSize(int nValue);
    void SetHSpace(int);
    void SetVSpace(double dValue);
    void SetZoom(int nIndex);
    void SetColor(int nIndex);
    void SetShowHide(int nIndex);

protected:
    void showEvent(QShowEvent* event) override;
    // The rate typed into the zoom dialog, or -1 when it was cancelled; the dialog starts at nCurrent. A test
    // answers it without a user.
    virtual int AskZoom(int nCurrent);
    // The colour of the standard colour dialog; invalid when it was cancelled.
    virtual QColor AskColor();

private:
    void Initialize();
    int GetTextKind() const;
    bool IsRehearsalMarkKind() const { return GetTextKind() == kRehearsalMarkKind; }
    CMFontProperty* GetFontProperty() const;
    void UpdateProperty();
    void UpdateZoomSelector();
    void UpdateColorSelector();
    void StoreFontProperty(CScScore* pScore);
    // Opens the step of a change: the selection emptied, the transaction started; null (nothing opened)
    // without a working score or while the page fills itself.
    CScScore* BeginChange();
    void EndChange(CScScore* pScore);
    // Runs the change on each object with the score's own per-object refresh held back.
    void ChangeEach(CScScore* pScore, const QList<CScObject*>& objects, const std::function<void(CScObject*)>& change);
    QList<CScObject*> CollectObjects(CScScore* pScore) const;
    QList<CScObject*> CollectRehearsalMarks(CScScore* pScore) const;
    void ApplyAttribute(int nCode);
    void ApplyZoom(int nZoom);
    void ApplyShowHide(bool bVisible);
    void ApplyAll();
    void ChangeObject(CScObject* pObject, int nCode);
    CMFont MakeFont(const CMTE_Property& property) const;
    void SelectZoomEntry(int nIndex);
    // The family to store for what the font box shows: the stored family while the box shows its stand-in.
    QString ShownFamilyToStore(const QString& shown) const;
    void SelectColorEntry(int nIndex);

    Ui_CDlgTextPreferences* ui = nullptr;
    bool m_bReady = false;
    bool m_bVisible = true;
    int m_nZoom = 100;
    QColor m_color = Qt::black;
    CMTE_Property m_property;
    // The kind's stored family and the family the font box shows for it: a family this machine lacks (a
    // Windows name) shows as the one it is drawn in, and the stored name stays until another is chosen.
    QString m_strStoredFamily;
    QString m_strShownFamily;
};
