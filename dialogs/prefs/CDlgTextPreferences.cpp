/*
 * Edits the text styles of the working score, one kind of text at a time, and carries each change
 * into the score at once. Choosing a kind loads its style record into m_property and the controls;
 * a control's slot then updates m_property and calls an Apply method. These share one frame:
 * BeginChange opens an undo step, StoreFontProperty writes the record (except for visibility),
 * ChangeEach restyles the objects, and EndChange closes the step and redraws. m_bReady is false
 * while the page fills its own controls, so that loading is not taken for an edit.
 */
#include "dialogs/prefs/CDlgTextPreferences.h"

#include "dialogs/prefs/CDlgZoom.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

namespace {

// The undo step of every change the page makes: entry 323 of the edit action names.
constexpr int kEditActionNames = 4;
constexpr int kFontSettingsName = 323;

// What texts and lyrics read for "VSpc": the mode (non-zero automatic) and the value.
struct LineSpacing
{
    // The struct is handed over as a bare address, so the order and the types of the two fields
    // are a contract with the receiver. The page keeps the value as an int, which has to be
    // widened to double first.
    qint32 nMode;
    double fValue;
};

// The parameter is an array of five chars, four letters and the terminator, so a code of another
// length does not compile. Being constexpr, the result can serve as a case label.
constexpr int MakeCode(const char (&code)[5])
{
    return MakeActionCode(code);
}

// The one record the page shows without a working score; the page never stores into it.
CMFontProperty& DefaultFontProperty()
{
    static CMFontProperty record;
    return record;
}

// Maps a text kind to its record in the score's fonts. Any kind not listed gets the common record,
// and so does the 0 that GetTextKind returns when nothing is selected.
CMFontProperty* StyleRecordOf(CScScoreHeadFont* pFonts, int nKind)
{
    switch (nKind) {
    case 3:
        return pFonts->GetGlobalTitleFontProperties();
    case 7:
        return pFonts->GetGlobalComposerFontProperties();
    case 4:
        return pFonts->GetGlobalSubTitleFontProperties();
    case 9:
        return pFonts->GetGlobalLyricFontProperties();
    case 10:
        return pFonts->GetGlobalBarNumberFontProperties();
    case 11:
        return pFonts->GetGlobalRehearsalMarkFontProperties();
    default:
        return pFonts->GetGlobalCommonFontProperties();
    }
}

// One attribute of the page's property given to a text or a lyric through the object's own change of that
// attribute, which keeps the rest of each run (a title keeps its family when only the size changes). Lyrics
// have no alignment.
void ChangeTextAttribute(CScObject* pObject, const CMTE_Property& property, int nCode)
{
    const bool bLyric = qobject_cast<CScLyricMsg*>(pObject) != nullptr;
    switch (nCode) {
    case MakeCode("Alig"): {
        if (bLyric)
            return;
        int adjust = property.GetLineAdjust();
        pObject->SetAttribute(nCode, 0, &adjust);
        return;
    }
    case MakeCode("FtNm"): {
        CMString name = property.GetFontName();
        pObject->SetAttribute(nCode, 0, &name);
        return;
    }
    case MakeCode("FtSt"): {
        // The style goes out as one byte, while size, alignment and character spacing go out as
        // ints. SetAttribute receives only an address, so the type of the local has to fit the
        // code. The style bits add up to 7 at most here, which fits a byte.
        auto style = static_cast<unsigned char>(property.GetFontStyle());
        pObject->SetAttribute(nCode, 0, &style);
        return;
    }
    case MakeCode("FtSz"): {
        int size = property.GetFontSize();
        pObject->SetAttribute(nCode, 0, &size);
        return;
    }
    case MakeCode("HSpc"): {
        int space = property.GetHSpace();
        pObject->SetAttribute(nCode, 0, &space);
        return;
    }
    case MakeCode("SetC"): {
        CMColorRef color = property.GetColor();
        pObject->SetAttribute(nCode, 0, &color);
        return;
    }
    case MakeCode("VSpc"): {
        // Mode and value travel together under one code, so a change of either sends both. With
        // the automatic mode off and a value of 12 the object gets {0, 12.0}.
        LineSpacing spacing{property.GetVSpaceMode() ? 1 : 0, static_cast<double>(property.GetVSpaceValue())};
        pObject->SetAttribute(nCode, 0, &spacing);
        return;
    }
    default:
        return;
    }
}

// The codes ChangeTextAttribute has a case for; keep the two lists in step. A code added there but
// not here would be dropped by ChangeObject before it reached a text or lyric.
bool IsSingleTextCode(int nCode)
{
    for (int code : {MakeCode("FtNm"), MakeCode("FtSz"), MakeCode("FtSt"), MakeCode("Alig"), MakeCode("HSpc"),
                     MakeCode("VSpc"), MakeCode("SetC")})
        if (nCode == code)
            return true;
    return false;
}

QString ZoomText(int nPercent)
{
    return QString::number(nPercent) + QLatin1Char('%');
}

} // namespace

// Before C++17 a static constexpr array that is indexed at run time needs this definition outside
// the class; from C++17 on it is redundant but allowed.
constexpr int CDlgTextPreferences::kTextKinds[];
constexpr int CDlgTextPreferences::kZoomPresets[];

// The index is the row of the swatch in the colour list, so the order here is the order the user
// sees: 0 is black, 6 is red. An index outside the range gives an invalid QColor.
QColor CDlgTextPreferences::ColorPreset(int index)
{
    static const QColor presets[kColorPresetCount] = {
        QColor(0, 0, 0),     QColor(128, 128, 128), QColor(255, 255, 255), QColor(255, 165, 0),
        QColor(165, 42, 42), QColor(255, 255, 0),   QColor(255, 0, 0),     QColor(255, 192, 203),
        QColor(0, 0, 255),   QColor(0, 128, 0),     QColor(0, 255, 255),   QColor(255, 0, 255)};
    return index >= 0 && index < kColorPresetCount ? presets[index] : QColor();
}

// Only builds the controls and gives them starting values. No slot hears of those values, because
// the constructor connects the signals after this returns.
void Ui_CDlgTextPreferences::setupUi(QDialog* pPage)
{
    pPage->setObjectName(QStringLiteral("CDlgTextPreferences"));
    pPage->resize(300, 354);
    pPage->setMinimumSize(300, 0);
    pPage->setMaximumSize(300, 700);
    pPage->setModal(false);
    pPage->setSizeGripEnabled(false);
    pPage->setFont(QFont(QStringLiteral("Segoe UI"), 9));

    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    int row = 0;
    // Takes the label pointer by reference so that the member itself is filled, and advances the
    // shared row counter. Rows are therefore laid out in the order of the calls, and moving a call
    // moves its row.
    auto addRow = [&](QLabel*& label, const char* labelName, QWidget* control) {
        label = new QLabel(pPage);
        label->setObjectName(QLatin1String(labelName));
        gridLayout->addWidget(label, row, 0);
        gridLayout->addWidget(control, row, 1);
        ++row;
    };
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    comboBox_TextKind = new QComboBox(pPage);
    comboBox_TextKind->setMinimumWidth(115);
    comboBox_TextKind->setMaximumWidth(200);
    addRow(label_2, "label_2", named(comboBox_TextKind, "comboBox_TextKind"));

    comboBox_FontName = new QFontComboBox(pPage);
    comboBox_FontName->setEditable(false);
    comboBox_FontName->setCurrentFont(QApplication::font());
    addRow(label_4, "label_4", named(comboBox_FontName, "comboBox_FontName"));

    spinBox_FontSize = new QSpinBox(pPage);
    spinBox_FontSize->setRange(0, 99);
    spinBox_FontSize->setValue(14);
    // A typed number is one change when it is complete, not one per digit: each change is an undo step.
    spinBox_FontSize->setKeyboardTracking(false);
    addRow(label_5, "label_5", named(spinBox_FontSize, "spinBox_FontSize"));

    // The style boxes show their own style; white on the dark application sheet, grey while disabled.
    const QString boxSheet =
        QStringLiteral("QCheckBox { color: white; } QCheckBox:disabled { color: rgb(120, 120, 120); }");
    auto styleBox = [&](QCheckBox*& box, const char* name, bool italic, bool underline, bool bold) {
        box = new QCheckBox(pPage);
        box->setObjectName(QLatin1String(name));
        QFont font = box->font();
        font.setItalic(italic);
        font.setUnderline(underline);
        // 75 is QFont::Bold on the weight scale of Qt 5.
        if (bold)
            font.setWeight(75);
        box->setFont(font);
        box->setStyleSheet(boxSheet);
    };
    styleBox(checkBox_Italic, "checkBox_Italic", true, false, false);
    styleBox(checkBox_Underline, "checkBox_Underline", false, true, false);
    styleBox(checkBox_Bold, "checkBox_Bold", false, false, true);
    auto* styles = new QHBoxLayout;
    styles->addWidget(checkBox_Italic);
    styles->addWidget(checkBox_Underline);
    styles->addWidget(checkBox_Bold);
    gridLayout->addLayout(styles, row++, 0, 1, 2);

    comboBox_LineAdjust = new QComboBox(pPage);
    // The empty entries reserve the rows; retranslateUi writes their texts. The count has to equal
    // the size of its alignments array, and the row number itself is the alignment value stored in
    // the property.
    for (int i = 0; i < 5; ++i)
        comboBox_LineAdjust->addItem(QString());
    addRow(label_7, "label_7", named(comboBox_LineAdjust, "comboBox_LineAdjust"));

    spinBox_HSpace = new QSpinBox(pPage);
    spinBox_HSpace->setRange(-10, 10);
    spinBox_HSpace->setValue(0);
    spinBox_HSpace->setKeyboardTracking(false);
    addRow(label_3, "label_3", named(spinBox_HSpace, "spinBox_HSpace"));

    spinBox_VSpace = new QDoubleSpinBox(pPage);
    // A double spin box without decimals holds whole numbers only, so the casts to int in
    // SetVSpace and UpdateProperty lose nothing.
    spinBox_VSpace->setDecimals(0);
    spinBox_VSpace->setRange(0, 100);
    spinBox_VSpace->setSingleStep(1);
    spinBox_VSpace->setValue(0);
    spinBox_VSpace->setKeyboardTracking(false);
    addRow(label_6, "label_6", named(spinBox_VSpace, "spinBox_VSpace"));

    checkBox_VSpaceMode = new QCheckBox(pPage);
    checkBox_VSpaceMode->setObjectName(QStringLiteral("checkBox_VSpaceMode"));
    checkBox_VSpaceMode->setChecked(true);
    checkBox_VSpaceMode->setStyleSheet(boxSheet);
    gridLayout->addWidget(checkBox_VSpaceMode, row++, 1);

    label_CommonProperty = new QLabel(pPage);
    label_CommonProperty->setObjectName(QStringLiteral("label_CommonProperty"));
    gridLayout->addWidget(label_CommonProperty, row++, 0, 1, 2);

    comboBox_Zoom = new QComboBox(pPage);
    // Only the presets are listed at this point. Initialize clears the list and fills it again
    // with the "Any" entry at the end.
    for (int i = 0; i < CDlgTextPreferences::kZoomPresetCount; ++i)
        comboBox_Zoom->addItem(ZoomText(CDlgTextPreferences::kZoomPresets[i]));
    comboBox_Zoom->setCurrentIndex(2);
    addRow(label_Zoom, "label_Zoom", named(comboBox_Zoom, "comboBox_Zoom"));

    comboBox_Color = new QComboBox(pPage);
    comboBox_Color->setIconSize(QSize(30, 16));
    addRow(label_Color, "label_Color", named(comboBox_Color, "comboBox_Color"));

    comboBox_ShowHide = new QComboBox(pPage);
    comboBox_ShowHide->addItem(QString());
    comboBox_ShowHide->addItem(QString());
    addRow(label_ShowHide, "label_ShowHide", named(comboBox_ShowHide, "comboBox_ShowHide"));

    // The empty row below the last control takes the spare height, which keeps the rows together
    // at the top.
    gridLayout->setRowStretch(row, 1);
    retranslateUi(pPage);
}

void Ui_CDlgTextPreferences::retranslateUi(QDialog* pPage)
{
    pPage->setWindowTitle(CDlgTextPreferences::tr("Preferences"));
    label_2->setText(CDlgTextPreferences::tr("Type:"));
    label_4->setText(CDlgTextPreferences::tr("Font:"));
    label_5->setText(CDlgTextPreferences::tr("Size:"));
    checkBox_Italic->setText(CDlgTextPreferences::tr("Italic"));
    checkBox_Underline->setText(CDlgTextPreferences::tr("U-line"));
    checkBox_Bold->setText(CDlgTextPreferences::tr("Bold"));
    label_7->setText(CDlgTextPreferences::tr("Align:"));
    const QString alignments[] = {CDlgTextPreferences::tr("Left"), CDlgTextPreferences::tr("Center"),
                                  CDlgTextPreferences::tr("Right"), CDlgTextPreferences::tr("Distributed"),
                                  CDlgTextPreferences::tr("Justify")};
    for (int i = 0; i < 5; ++i)
        comboBox_LineAdjust->setItemText(i, alignments[i]);
    label_3->setText(CDlgTextPreferences::tr("Character Spacing:"));
    label_6->setText(CDlgTextPreferences::tr("Line Spacing:"));
    checkBox_VSpaceMode->setText(CDlgTextPreferences::tr("Auto"));
    label_CommonProperty->setText(CDlgTextPreferences::tr("Common Properties"));
    label_Zoom->setText(CDlgTextPreferences::tr("Zoom Rate:"));
    // Stops at the presets, so an "Any" entry behind them keeps its text here;
    // CDlgTextPreferences::Retranslate renames that one afterwards.
    for (int i = 0; i < CDlgTextPreferences::kZoomPresetCount && i < comboBox_Zoom->count(); ++i)
        comboBox_Zoom->setItemText(i, ZoomText(CDlgTextPreferences::kZoomPresets[i]));
    label_Color->setText(CDlgTextPreferences::tr("Color:"));
    label_ShowHide->setText(CDlgTextPreferences::tr("View:"));
    comboBox_ShowHide->setItemText(0, CDlgTextPreferences::tr("visible"));
    comboBox_ShowHide->setItemText(1, CDlgTextPreferences::tr("invisible"));
}

CDlgTextPreferences::CDlgTextPreferences(QWidget* parent) : QDialog(parent), ui(new Ui_CDlgTextPreferences)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // In Qt 5 this signal has an int and a QString overload, so the int one has to be picked by
    // name.
    auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBox_TextKind, comboChanged, this, &CDlgTextPreferences::SetTextKind);
    connect(ui->comboBox_FontName, comboChanged, this, &CDlgTextPreferences::SetFontName);
    connect(ui->comboBox_LineAdjust, comboChanged, this, &CDlgTextPreferences::SetLineAdjust);
    connect(ui->comboBox_Zoom, comboChanged, this, &CDlgTextPreferences::SetZoom);
    connect(ui->comboBox_Color, comboChanged, this, &CDlgTextPreferences::SetColor);
    connect(ui->comboBox_ShowHide, comboChanged, this, &CDlgTextPreferences::SetShowHide);
    connect(ui->checkBox_Bold, &QCheckBox::stateChanged, this, &CDlgTextPreferences::SetBold);
    connect(ui->checkBox_Italic, &QCheckBox::stateChanged, this, &CDlgTextPreferences::SetItalic);
    connect(ui->checkBox_Underline, &QCheckBox::stateChanged, this, &CDlgTextPreferences::SetUnderline);
    connect(ui->checkBox_VSpaceMode, &QCheckBox::stateChanged, this, &CDlgTextPreferences::SetVSpaceMode);
    connect(ui->spinBox_FontSize, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgTextPreferences::SetFontSize);
    connect(ui->spinBox_HSpace, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgTextPreferences::SetHSpace);
    connect(ui->spinBox_VSpace, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &CDlgTextPreferences::SetVSpace);
    m_color = Qt::black;
    // The slots are connected by now and will fire while Initialize fills the controls. They still
    // write to m_property, but BeginChange refuses to touch the score as long as this is false.
    m_bReady = false;
    Initialize();
}

CDlgTextPreferences::~CDlgTextPreferences()
{
    delete ui;
}

void CDlgTextPreferences::Initialize()
{
    m_bReady = false;
    {
        // The kind is loaded below, once the other lists are filled.
        const QSignalBlocker blocker(ui->comboBox_TextKind);
        // Clearing first lets Initialize run again without doubling the entries. The blocker keeps
        // the clearing and filling from calling SetTextKind for half-built lists.
        ui->comboBox_TextKind->clear();
        // The order must match kTextKinds, through which GetTextKind turns the row into a kind,
        // and the array in Retranslate, which replaces these names with translated ones.
        for (const char* name :
             {"Common", "Title", "Composer", "Subtitle", "Lyric", "Bar Number", "Rehearsal Mark"})
            ui->comboBox_TextKind->addItem(QLatin1String(name));
        ui->comboBox_TextKind->setCurrentIndex(0);
    }

    {
        const QSignalBlocker blocker(ui->comboBox_Zoom);
        ui->comboBox_Zoom->clear();
        for (int i = 0; i < kZoomPresetCount; ++i)
            ui->comboBox_Zoom->addItem(ZoomText(kZoomPresets[i]));
        ui->comboBox_Zoom->addItem(tr("Any"));
        ui->comboBox_Zoom->setCurrentIndex(2);
    }
    // Without a working score UpdateZoomSelector returns at once, and this 100, with the entry at
    // index 2 selected above, is what remains.
    m_nZoom = 100;
    UpdateZoomSelector();

    {
        const QSignalBlocker blocker(ui->comboBox_Color);
        ui->comboBox_Color->clear();
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        for (int i = 0; i < kColorPresetCount; ++i) {
            QPixmap swatch(side, side);
            swatch.fill(ColorPreset(i));
            ui->comboBox_Color->addItem(QIcon(swatch), QString());
        }
        // The second argument is tr's disambiguation. Retranslate has to pass the same one to find
        // the same translation. SetColor recognises this entry by its place behind the presets.
        ui->comboBox_Color->addItem(tr("Other...", "CProperty_CommonView"));
        ui->comboBox_Color->setCurrentIndex(0);
    }
    m_color = ColorPreset(0);
    UpdateColorSelector();

    // Called by hand because the blocker above swallowed the signal. It sets m_bReady to true when
    // it returns, so steps that change controls unblocked belong before this point.
    SetTextKind(ui->comboBox_TextKind->currentIndex());
    // Matters most without a score: SetTextKind then loads nothing, and m_property takes the
    // starting values of the controls instead.
    UpdateProperty();
    m_bReady = true;
    Retranslate();
}

// Renames the entries in place instead of refilling the lists, so the selected rows stay and no
// currentIndexChanged signal starts an edit.
void CDlgTextPreferences::Retranslate()
{
    static const char* const kinds[] = {"Common", "Title",      "Composer",      "Subtitle",
                                        "Lyric",  "Bar Number", "Rehearsal Mark"};
    for (int i = 0; i < kTextKindCount && i < ui->comboBox_TextKind->count(); ++i)
        ui->comboBox_TextKind->setItemText(i, QCoreApplication::translate("CProperty_TextView", kinds[i]));
    if (ui->comboBox_Color->count() > kOtherColorIndex)
        ui->comboBox_Color->setItemText(kOtherColorIndex, tr("Other...", "CProperty_CommonView"));
    ui->retranslateUi(this);
    if (ui->comboBox_Zoom->count() > kAnyZoomIndex)
        ui->comboBox_Zoom->setItemText(kAnyZoomIndex, tr("Any"));
    adjustSize();
}

void CDlgTextPreferences::showEvent(QShowEvent*)
{
    adjustSize();
}

int CDlgTextPreferences::GetTextKind() const
{
    const int index = ui->comboBox_TextKind->currentIndex();
    return index >= 0 && index < kTextKindCount ? kTextKinds[index] : 0;
}

// Does not return null: without a score, or without its fonts, the caller gets the shared default
// record. Use it for reading; StoreFontProperty looks the score's record up itself and so cannot
// write to the shared one.
CMFontProperty* CDlgTextPreferences::GetFontProperty() const
{
    CScScore* pScore = CScoreView::GetWorkingScore();
    if (!pScore || !pScore->GetHeadFont())
        return &DefaultFontProperty();
    return StyleRecordOf(pScore->GetHeadFont(), GetTextKind());
}

void CDlgTextPreferences::SetTextKind(int)
{
    // The slots of the controls set below run during the load. With this false they only write the
    // loaded values back to m_property; with it true, merely choosing a kind would add undo steps
    // and restyle the score.
    m_bReady = false;
    if (CScoreView::GetWorkingScore()) {
        // Rehearsal marks are drawn in one line at their own size: alignment, spacings, zoom and view do not
        // apply to them.
        const bool bEnable = !IsRehearsalMarkKind();
        // Set on every change of kind, so the controls come back when the user leaves the
        // rehearsal marks.
        for (QWidget* pWidget : std::initializer_list<QWidget*>{
                 ui->comboBox_LineAdjust, ui->spinBox_HSpace, ui->spinBox_VSpace, ui->checkBox_VSpaceMode,
                 ui->comboBox_Zoom, ui->comboBox_ShowHide, ui->label_7, ui->label_3, ui->label_6,
                 ui->label_Zoom, ui->label_ShowHide})
            pWidget->setEnabled(bEnable);

        // A score made by an import or by the new-score command has no text styles yet; it gets the
        // program's defaults, as a score file without them gets them when it is read, so that the page does
        // not show, and Apply does not impose, an empty family at size 0.
        if (CScScoreHeadFont::IsUnsetGlobalFontProperty(*GetFontProperty()))
            CScoreView::GetWorkingScore()->FillMissingGlobalFonts();
        // Read after the missing styles have been filled in, so the controls show the defaults and
        // not the empty record.
        const CMFontProperty* pRecord = GetFontProperty();
        CMTE_Property property;
        property.SetFontName(pRecord->GetFontName());
        property.SetFontSize(pRecord->GetFontSize());
        property.SetFontStyle(pRecord->GetFontStyle());
        property.SetColor(pRecord->GetColor());
        property.SetHSpace(pRecord->GetHSpace());
        property.SetVSpaceMode(pRecord->GetVSpaceMode());
        property.SetVSpaceValue(pRecord->GetVSpaceValue());
        property.SetLineAdjust(pRecord->GetLineAdjust());
        // Must come before the controls are set: their slots change single fields of m_property,
        // and a style slot keeps the other bits it finds there. Assigning a fresh property also
        // leaves nothing behind from the previous kind.
        m_property = property;

        // The box shows the family the kind is drawn in, which for a family this machine lacks (a Windows
        // name) is its stand-in; the stored name is what an untouched box gives back.
        m_strStoredFamily = property.GetFontName();
        {
            const QSignalBlocker quiet(ui->comboBox_FontName);
            ui->comboBox_FontName->setCurrentFont(QFont(m_strStoredFamily));
        }
        m_strShownFamily = ui->comboBox_FontName->currentText();
        ui->spinBox_FontSize->setValue(property.GetFontSize());
        // Bit 1 is bold, 2 italic and 4 underline: a stored style of 5 ticks bold and underline.
        ui->checkBox_Bold->setChecked((property.GetFontStyle() & 1) != 0);
        ui->checkBox_Italic->setChecked((property.GetFontStyle() & 2) != 0);
        ui->checkBox_Underline->setChecked((property.GetFontStyle() & 4) != 0);
        ui->spinBox_HSpace->setValue(property.GetHSpace());
        ui->spinBox_VSpace->setValue(property.GetVSpaceValue());
        ui->checkBox_VSpaceMode->setChecked(property.GetVSpaceMode());
        ui->comboBox_ShowHide->setCurrentIndex(0);
        // Set directly because the line above sends no signal when the entry was already 0.
        // Visibility is not loaded from the score; the page starts each kind as visible.
        m_bVisible = true;
        ui->comboBox_LineAdjust->setCurrentIndex(property.GetLineAdjust());
        UpdateZoomSelector();
        UpdateColorSelector();
    }
    m_bReady = true;
}

// Rebuilds m_property from what the controls show, so Apply does not depend on which slots have
// run. Bold and underline ticked give 1 + 4 = 5.
void CDlgTextPreferences::UpdateProperty()
{
    int style = 0;
    if (ui->checkBox_Bold->isChecked())
        style |= 1;
    if (ui->checkBox_Italic->isChecked())
        style |= 2;
    if (ui->checkBox_Underline->isChecked())
        style |= 4;
    m_property.SetFontStyle(style);
    m_property.SetFontSize(ui->spinBox_FontSize->value());
    // With no family selected the name already in m_property stays.
    if (ui->comboBox_FontName->currentIndex() >= 0)
        m_property.SetFontName(CMString(ShownFamilyToStore(ui->comboBox_FontName->currentText())));
    m_property.SetHSpace(ui->spinBox_HSpace->value());
    m_property.SetVSpaceValue(static_cast<int>(ui->spinBox_VSpace->value()));
    m_property.SetVSpaceMode(ui->checkBox_VSpaceMode->isChecked());
    m_property.SetLineAdjust(ui->comboBox_LineAdjust->currentIndex());
    // The colour comes from m_color, not from the list, since the last entry of the list stands
    // for any colour outside the presets.
    m_property.SetColor(CMColorRef(m_color));
}

// Moves the list without running SetZoom. Otherwise selecting the "Any" entry from code would open
// the zoom dialog.
void CDlgTextPreferences::SelectZoomEntry(int nIndex)
{
    const QSignalBlocker blocker(ui->comboBox_Zoom);
    ui->comboBox_Zoom->setCurrentIndex(nIndex);
}

// Blocked for the same reason as the zoom list: selecting the last entry would open the colour
// chooser.
void CDlgTextPreferences::SelectColorEntry(int nIndex)
{
    const QSignalBlocker blocker(ui->comboBox_Color);
    ui->comboBox_Color->setCurrentIndex(nIndex);
}

void CDlgTextPreferences::UpdateZoomSelector()
{
    if (!CScoreView::GetWorkingScore())
        return;
    // Rehearsal marks have no zoom of their own on this page. They are fixed at 100, which is also
    // the rate StoreFontProperty then writes to their record.
    if (IsRehearsalMarkKind()) {
        SelectZoomEntry(2);
        m_nZoom = 100;
        return;
    }
    const int zoom = GetFontProperty()->GetZoomRate();
    for (int i = 0; i < kZoomPresetCount; ++i) {
        if (kZoomPresets[i] == zoom) {
            SelectZoomEntry(i);
            m_nZoom = zoom;
            return;
        }
    }
    if (zoom > 0 && zoom < kMaxZoom) {
        SelectZoomEntry(kAnyZoomIndex);
        m_nZoom = zoom;
    }
}

// Also sets m_color, which UpdateProperty copies into the style on Apply; a list moved without it
// would make Apply impose the colour of the kind shown before.
void CDlgTextPreferences::UpdateColorSelector()
{
    if (!CScoreView::GetWorkingScore())
        return;
    const QColor color = GetFontProperty()->GetColor();
    for (int i = 0; i < kColorPresetCount; ++i) {
        if (ColorPreset(i) == color) {
            SelectColorEntry(i);
            m_color = ColorPreset(i);
            return;
        }
    }
    SelectColorEntry(kOtherColorIndex);
    m_color = color;
}

QString CDlgTextPreferences::ShownFamilyToStore(const QString& shown) const
{
    return shown == m_strShownFamily ? m_strStoredFamily : shown;
}

void CDlgTextPreferences::SetFontName(int nIndex)
{
    m_property.SetFontName(nIndex >= 0 ? CMString(ShownFamilyToStore(ui->comboBox_FontName->itemText(nIndex)))
                                       : CMString());
    ApplyAttribute(MakeCode("FtNm"));
}

// Like the slots after it, ignores the signal's argument and reads the control. m_property has to
// be changed before ApplyAttribute, which takes the new value from there.
void CDlgTextPreferences::SetFontSize(int)
{
    m_property.SetFontSize(ui->spinBox_FontSize->value());
    ApplyAttribute(MakeCode("FtSz"));
}

void CDlgTextPreferences::SetBold(int)
{
    // Clears and sets only its own bit. With style 6 (italic and underline), ticking bold gives 7
    // and unticking it gives 6 again.
    m_property.SetFontStyle((m_property.GetFontStyle() & ~1) | (ui->checkBox_Bold->isChecked() ? 1 : 0));
    ApplyAttribute(MakeCode("FtSt"));
}

void CDlgTextPreferences::SetItalic(int)
{
    m_property.SetFontStyle((m_property.GetFontStyle() & ~2) | (ui->checkBox_Italic->isChecked() ? 2 : 0));
    ApplyAttribute(MakeCode("FtSt"));
}

void CDlgTextPreferences::SetUnderline(int)
{
    m_property.SetFontStyle((m_property.GetFontStyle() & ~4) | (ui->checkBox_Underline->isChecked() ? 4 : 0));
    ApplyAttribute(MakeCode("FtSt"));
}

void CDlgTextPreferences::SetLineAdjust(int)
{
    m_property.SetLineAdjust(ui->comboBox_LineAdjust->currentIndex());
    ApplyAttribute(MakeCode("Alig"));
}

void CDlgTextPreferences::SetHSpace(int)
{
    m_property.SetHSpace(ui->spinBox_HSpace->value());
    ApplyAttribute(MakeCode("HSpc"));
}

void CDlgTextPreferences::SetVSpace(double)
{
    m_property.SetVSpaceValue(static_cast<int>(ui->spinBox_VSpace->value()));
    ApplyAttribute(MakeCode("VSpc"));
}

void CDlgTextPreferences::SetVSpaceMode(int)
{
    // Uses the same code as SetVSpace, because texts and lyrics take the mode and the value as a
    // pair.
    m_property.SetVSpaceMode(ui->checkBox_VSpaceMode->isChecked());
    ApplyAttribute(MakeCode("VSpc"));
}

int CDlgTextPreferences::AskZoom(int nCurrent)
{
    CDlgZoom dialog;
    dialog.SetZoomText(QString::number(nCurrent));
    // -1 stands for a cancelled dialog and is turned away by the range test in SetZoom.
    return dialog.exec() == QDialog::Accepted ? dialog.GetZoomValue() : -1;
}

QColor CDlgTextPreferences::AskColor()
{
    // QColorDialog returns an invalid colour when the user cancels, which is what SetColor tests
    // for.
    return QColorDialog::getColor(Qt::white, nullptr, QString());
}

void CDlgTextPreferences::SetZoom(int nIndex)
{
    // The index is -1 when the list has no selection, which would otherwise read in front of the
    // presets. The m_bReady test also keeps the dialog from opening during a load.
    if (!m_bReady || nIndex < 0)
        return;
    int zoom = m_nZoom;
    if (nIndex >= kAnyZoomIndex)
        zoom = AskZoom(m_nZoom);
    else
        zoom = kZoomPresets[nIndex];
    // A cancelled dialog, or a rate the texts cannot be drawn at, changes nothing; the list shows the rate
    // the kind keeps.
    if (zoom < kMinZoom || zoom > kMaxZoom) {
        // The list has already moved to the entry the user clicked and must go back. With a rate
        // of 100, choosing "Any" and cancelling selects the 100% entry again; a rate outside the
        // presets goes back to "Any".
        int shown = kAnyZoomIndex;
        for (int i = 0; i < kZoomPresetCount; ++i)
            if (kZoomPresets[i] == m_nZoom)
                shown = i;
        SelectZoomEntry(shown);
        return;
    }
    // Must be set before ApplyZoom, because StoreFontProperty takes the rate for the record from
    // m_nZoom and not from the argument.
    m_nZoom = zoom;
    ApplyZoom(m_nZoom);
}

void CDlgTextPreferences::SetColor(int nIndex)
{
    if (!m_bReady || nIndex < 0)
        return;
    QColor color = nIndex >= kOtherColorIndex ? AskColor() : ColorPreset(nIndex);
    if (!color.isValid()) {
        // Cancelled: the colour stays, and so does the swatch that shows it.
        int shown = kOtherColorIndex;
        for (int i = 0; i < kColorPresetCount; ++i)
            if (ColorPreset(i) == m_color)
                shown = i;
        SelectColorEntry(shown);
        return;
    }
    // The colour is held twice: m_color drives the list and UpdateProperty, m_property what goes
    // to the score. Change both together.
    m_color = color;
    m_property.SetColor(CMColorRef(m_color));
    ApplyAttribute(MakeCode("SetC"));
}

void CDlgTextPreferences::SetShowHide(int nIndex)
{
    // Entry 1 is "invisible"; any other index counts as visible.
    m_bVisible = nIndex != 1;
    ApplyShowHide(m_bVisible);
}

// The gate for every change of the score. Null means that the page is loading or that there is no
// score, and the caller must stop. Otherwise an undo step is open, and the caller has to reach
// EndChange to close it.
CScScore* CDlgTextPreferences::BeginChange()
{
    CScScore* pScore = CScoreView::GetWorkingScore();
    if (!m_bReady || !pScore)
        return nullptr;
    if (CScSelect* pSelect = pScore->GetSelect())
        pSelect->ClearSelection(false);
    CMString name = LoadTableString(kEditActionNames, kFontSettingsName);
    CScActionProcess::StartProcess(MakeCode("FtUp"), pScore, &name, true);
    return pScore;
}

// Applies one change to a list collected beforehand, so the walk does not depend on the score's
// structure while objects are being changed. It belongs between BeginChange and EndChange, whose
// redraw makes up for the refreshing switched off here.
void CDlgTextPreferences::ChangeEach(CScScore* pScore, const QList<CScObject*>& objects,
                                     const std::function<void(CScObject*)>& change)
{
    // The whole score is redrawn after the change: measuring every object before and after its change for a
    // dirty rectangle of its own would cost more than the change itself (a text is laid out to be measured).
    const bool bWasAbleToRefresh = pScore->IsAbleToRefresh();
    pScore->SetAbleToRefresh(false);
    for (CScObject* pObject : objects)
        change(pObject);
    // Goes back to the earlier state and not simply to true, so refreshing that was already off
    // stays off.
    pScore->SetAbleToRefresh(bWasAbleToRefresh);
    // The bars keep images of their own, which the score-wide redraw renders again only when marked.
    for (CScObject* pObject : objects)
        if (auto* pBar = qobject_cast<CScBar*>(pObject->GetSuperObjectOfKind(ScKind::kBar)))
            pBar->SetFlagBit9(true);
}

// The step is closed before the redraw. The score is invalidated even when there is no working
// view to refresh.
void CDlgTextPreferences::EndChange(CScScore* pScore)
{
    CScActionProcess::EndProcess(true, pScore, nullptr, true);
    pScore->Invalidate();
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->RefreshScoreViews(false);
}

// Writes the whole of m_property, also when a single attribute changed, so m_property has to be
// complete for the selected kind; SetTextKind sees to that when it loads the kind.
void CDlgTextPreferences::StoreFontProperty(CScScore* pScore)
{
    if (!pScore || !pScore->GetHeadFont())
        return;
    CMFontProperty* pRecord = StyleRecordOf(pScore->GetHeadFont(), GetTextKind());
    pRecord->SetFontName(m_property.GetFontName());
    pRecord->SetFontSize(m_property.GetFontSize());
    pRecord->SetFontStyle(m_property.GetFontStyle());
    pRecord->SetColor(m_property.GetColor());
    pRecord->SetHSpace(m_property.GetHSpace());
    pRecord->SetVSpaceMode(m_property.GetVSpaceMode());
    pRecord->SetVSpaceValue(m_property.GetVSpaceValue());
    pRecord->SetLineAdjust(m_property.GetLineAdjust());
    // The rate is kept outside m_property, in m_nZoom.
    pRecord->SetZoomRate(m_nZoom);
    // For rehearsal marks the score's fonts also hold a ready-made font and colour beside the
    // record, and both forms have to agree.
    if (IsRehearsalMarkKind()) {
        pScore->GetHeadFont()->SetFontRehearsalMark(MakeFont(m_property));
        pScore->GetHeadFont()->SetColorRehearsalMark(m_property.GetColor());
    }
}

// Serves the kinds other than rehearsal marks, which ApplyAttribute and ApplyAll collect
// separately. Lyrics are gathered by object kind, the rest by their text kind.
QList<CScObject*> CDlgTextPreferences::CollectObjects(CScScore* pScore) const
{
    QList<CScObject*> objects;
    const int kind = GetTextKind();
    // A heading need not hang on its page: an import keeps it in the first column or in the page's holder
    // bar, and it must follow the style all the same.
    if (kind == kLyricKind)
        pScore->CollectObjectsOfKind(ScKind::kLyric, kLyricKind, &objects);
    else
        pScore->CollectPageTextsWhereverKept(kind, &objects);
    return objects;
}

// The marks hang on the columns of the guide staff, not on pages. The inner loop follows the chain
// of marks, as one column can hold several. A score without parts or guide staff gives an empty
// list, and the change then touches no mark.
QList<CScObject*> CDlgTextPreferences::CollectRehearsalMarks(CScScore* pScore) const
{
    QList<CScObject*> marks;
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideStaff* pGuide = pParts ? pParts->GetGuideStaff() : nullptr;
    if (!pGuide)
        return marks;
    for (int i = 0; i < pGuide->GetGuideBarCount(); ++i) {
        CScGuideBar* pColumn = pGuide->GetGuideBarAt(i);
        if (!pColumn)
            continue;
        for (CScObject* pMark = pColumn->FindSubObject(ScKind::kRehearsalMark); pMark;
             pMark = pMark->GetNextObjectOfKind(ScKind::kRehearsalMark))
            marks.append(pMark);
    }
    return marks;
}

// The colour is not part of the font, so callers that want the full style set it separately.
CMFont CDlgTextPreferences::MakeFont(const CMTE_Property& property) const
{
    CMFont font;
    font.SetFont(1, property.GetFontName(), property.GetFontSize(), property.GetFontStyle(), 0.0f);
    return font;
}

void CDlgTextPreferences::ChangeObject(CScObject* pObject, int nCode)
{
    if (auto* pMark = qobject_cast<CScRehearsalMark*>(pObject)) {
        // A mark's font can only be replaced as a whole, so the parts that do not change are taken
        // from the mark itself. A bold mark of size 18 that is given a new family stays bold and
        // at 18.
        const CMFont current = pMark->GetFont();
        const CMString family = current.GetFaceName();
        const int size = pMark->GetFontSize();
        const int style = current.GetStyle();
        CMFont font;
        switch (nCode) {
        case MakeCode("FtNm"):
            font.SetFont(1, m_property.GetFontName(), size, style, 0.0f);
            pMark->SetFont(font);
            break;
        case MakeCode("FtSt"):
            font.SetFont(1, family, size, m_property.GetFontStyle(), 0.0f);
            pMark->SetFont(font);
            break;
        case MakeCode("FtSz"):
            font.SetFont(1, family, m_property.GetFontSize(), style, 0.0f);
            pMark->SetFont(font);
            break;
        // The full style sent by ApplyAll: here the mark's own family, size and style are
        // overwritten.
        case MakeCode("FtUp"):
            pMark->SetFont(MakeFont(m_property));
            pMark->SetColor(m_property.GetColor(), true);
            break;
        case MakeCode("SetC"):
            pMark->SetColor(m_property.GetColor(), true);
            break;
        // Alignment and spacing codes mean nothing to a mark, which is left as it is and not
        // redrawn.
        default:
            return;
        }
        pMark->Invalidate();
        return;
    }
    if (!IsSingleTextCode(nCode))
        return;
    if (auto* pText = qobject_cast<CScTextMsg*>(pObject)) {
        // A text without a block has nothing to restyle. An old-layout block is converted by the text's own
        // change first.
        if (pText->GetBufferSize() == 0)
            return;
        ChangeTextAttribute(pText, m_property, nCode);
        return;
    }
    if (qobject_cast<CScLyricMsg*>(pObject))
        ChangeTextAttribute(pObject, m_property, nCode);
}

// Stores the style first, then sends the objects only the attribute named by nCode. If the size
// goes from 14 to 16, the record holds the whole style with 16, while a text in a family of its
// own gets just the new size and keeps that family.
void CDlgTextPreferences::ApplyAttribute(int nCode)
{
    CScScore* pScore = BeginChange();
    if (!pScore)
        return;
    StoreFontProperty(pScore);
    const QList<CScObject*> objects =
        IsRehearsalMarkKind() ? CollectRehearsalMarks(pScore) : CollectObjects(pScore);
    ChangeEach(pScore, objects, [&](CScObject* pObject) { ChangeObject(pObject, nCode); });
    EndChange(pScore);
}

void CDlgTextPreferences::ApplyZoom(int nZoom)
{
    CScScore* pScore = BeginChange();
    if (!pScore)
        return;
    StoreFontProperty(pScore);
    if (!IsRehearsalMarkKind()) {
        ChangeEach(pScore, CollectObjects(pScore), [&](CScObject* pObject) {
            // A fresh copy for each object: SetAttribute gets its address, so nothing written
            // through it could carry over to the next object.
            int zoom = nZoom;
            pObject->SetAttribute(MakeCode("SymZ"), 0, &zoom);
        });
    }
    EndChange(pScore);
}

void CDlgTextPreferences::ApplyShowHide(bool bVisible)
{
    CScScore* pScore = BeginChange();
    if (!pScore)
        return;
    // No style record keeps the visibility.
    if (!IsRehearsalMarkKind()) {
        ChangeEach(pScore, CollectObjects(pScore), [&](CScObject* pObject) {
            bool visible = bVisible;
            pObject->SetAttribute(MakeCode("SHOb"), 0, &visible);
        });
    }
    EndChange(pScore);
}

// Imposes style, zoom and visibility on the objects of the selected kind within one BeginChange
// and EndChange, so the whole Apply is a single undo step.
void CDlgTextPreferences::ApplyAll()
{
    CScScore* pScore = BeginChange();
    if (!pScore)
        return;
    StoreFontProperty(pScore);
    // Read from the list itself, in the same way as SetShowHide: only entry 1 hides.
    const bool bVisible = ui->comboBox_ShowHide->currentIndex() != 1;
    if (IsRehearsalMarkKind()) {
        ChangeEach(pScore, CollectRehearsalMarks(pScore),
                   [&](CScObject* pObject) { ChangeObject(pObject, MakeCode("FtUp")); });
    } else {
        // Apply imposes the whole style, also on what each text had set on its own.
        ChangeEach(pScore, CollectObjects(pScore), [&](CScObject* pObject) {
            // The property covers neither the zoom nor the visibility on this page, so those
            // follow as attributes of their own.
            CMTE_Property property = m_property;
            pObject->SetAttribute(MakeCode("FtUp"), 0, &property);
            int zoom = m_nZoom;
            pObject->SetAttribute(MakeCode("SymZ"), 0, &zoom);
            bool visible = bVisible;
            pObject->SetAttribute(MakeCode("SHOb"), 0, &visible);
        });
    }
    EndChange(pScore);
}

void CDlgTextPreferences::OnApply()
{
    // Has to come first, because ApplyAll takes the style from m_property. Without a working score
    // m_property is still brought up to date, and ApplyAll then does nothing.
    UpdateProperty();
    ApplyAll();
}
