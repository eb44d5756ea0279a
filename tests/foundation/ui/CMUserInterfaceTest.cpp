#include "foundation/ui/CMUserInterface.h"
#include "kit/ModalDriver.h"
#include "foundation/strings/CMStringList.h"
#include "WindowServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A settings dialog as the application builds them: members shown in and taken from its controls.
class SampleDialog : public QDialog, public CMUserInterface
{
public:
    SampleDialog()
    {
        SetOwner(this);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("nameEdit"));
        count = new QSpinBox(this);
        count->setRange(0, 500);
        loop = new QCheckBox(this);
        auto* group = new QGroupBox(this);
        new QRadioButton(group);
        new QRadioButton(group);
        third = new QRadioButton(group);
        first = group->findChildren<QRadioButton*>().first();
        style = new QComboBox(this);
        style->addItems({QStringLiteral("Plain"), QStringLiteral("Bold"), QStringLiteral("Framed")});
        colour = new QPushButton(this);
        scale = new QLineEdit(this);
    }

    void DoDataExchange(bool bSave) override
    {
        DDX_Text(bSave, name, m_strName);
        DDX_Int(bSave, count, m_nCount);
        DDX_Check(bSave, loop, m_bLoop);
        DDX_Radio(bSave, first, m_nPosition);
        DDX_CurSel(bSave, style, m_nStyle);
        DDX_Color(bSave, colour, m_colour);
        DDX_Double(bSave, scale, m_fScale);
    }

    CMString m_strName;
    int m_nCount = 0;
    bool m_bLoop = false;
    int m_nPosition = -1;
    int m_nStyle = -1;
    QColor m_colour;
    double m_fScale = 0.0;

    QLineEdit* name;
    QSpinBox* count;
    QCheckBox* loop;
    QRadioButton* first;
    QRadioButton* third;
    QComboBox* style;
    QPushButton* colour;
    QLineEdit* scale;
};

class UserInterfaceTest : public ::testing::Test
{
protected:
    CMUserInterface ui;
};

} // namespace

TEST_F(UserInterfaceTest, DataExchangeRunsBothWays)
{
    SampleDialog dialog;
    dialog.m_strName = CMString("Oboe");
    dialog.m_nCount = 42;
    dialog.m_bLoop = true;
    dialog.m_nPosition = 2;
    dialog.m_nStyle = 1;
    dialog.m_colour = QColor(12, 200, 7);
    dialog.m_fScale = 0.75;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.name->text(), QStringLiteral("Oboe"));
    EXPECT_EQ(dialog.count->value(), 42);
    EXPECT_TRUE(dialog.loop->isChecked());
    EXPECT_TRUE(dialog.third->isChecked());
    EXPECT_EQ(dialog.style->currentIndex(), 1);
    EXPECT_EQ(dialog.colour->styleSheet(),
              QStringLiteral("background-color: rgb(12, 200, 7); min-width: 1px; min-height: 1px;"));
    EXPECT_EQ(dialog.scale->text(), QStringLiteral("0.75"));

    // The user edits every control.
    dialog.name->setText(QStringLiteral("Cor anglais"));
    dialog.count->setValue(7);
    dialog.loop->setChecked(false);
    dialog.first->setChecked(true);
    dialog.style->setCurrentIndex(2);
    dialog.SetButtonColor(dialog.colour, QColor(1, 2, 3));
    dialog.scale->setText(QStringLiteral(" 2.5 "));
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_strName, CMString("Cor anglais"));
    EXPECT_EQ(dialog.m_nCount, 7);
    EXPECT_FALSE(dialog.m_bLoop);
    EXPECT_EQ(dialog.m_nPosition, 0);
    EXPECT_EQ(dialog.m_nStyle, 2);
    EXPECT_EQ(dialog.m_colour, QColor(1, 2, 3, 255));
    EXPECT_DOUBLE_EQ(dialog.m_fScale, 2.5);

    EXPECT_EQ(dialog.FindControl(QStringLiteral("nameEdit")), dialog.name);
    EXPECT_EQ(dialog.FindControl(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(ui.FindControl(QStringLiteral("nameEdit")), nullptr);
}

TEST_F(UserInterfaceTest, TextByControlKind)
{
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("C Major"), QStringLiteral("G Major")});
    auto* spin = new QSpinBox(&form);
    spin->setRange(-100, 100);
    spin->setPrefix(QStringLiteral("   "));
    auto* edit = new QLineEdit(&form);
    auto* text = new QTextEdit(&form);
    auto* plain = new QPlainTextEdit(&form);
    auto* label = new QLabel(&form);
    auto* other = new QWidget(&form);
    struct Case
    {
        QObject* pControl;
        const char* pszSet;
        const char* pszGet;
    };
    const Case cases[] = {
        {combo, "g major", "G Major"},    // an item matches, letter case aside
        {spin, "-12", "-12"},             // the value, without the spin box's prefix
        {spin, "twelve", "0"},            // no number
        {edit, "Flute 1", "Flute 1"},     //
        {text, "Line\nTwo", "Line\nTwo"}, //
        {plain, "Solo", "Solo"},          //
        {label, "Tempo", "Tempo"},        //
        {other, "Window", "Window"},      // any other widget: its window title
    };
    for (const Case& c : cases) {
        ui.SetControlText(c.pControl, CMString(c.pszSet));
        EXPECT_EQ(ui.GetControlText(c.pControl), CMString(c.pszGet)) << c.pszSet;
    }
    EXPECT_EQ(other->windowTitle(), QStringLiteral("Window"));
}

TEST_F(UserInterfaceTest, ComboTextSelectsMatchingItemOrKeepsSelection)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("A Minor"), QStringLiteral("C Major"), QStringLiteral("D Major")});
    combo.setCurrentIndex(2);
    ui.SetControlText(&combo, CMString("c major"));
    EXPECT_EQ(combo.currentIndex(), 1);
    ui.SetControlText(&combo, CMString("F sharp"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("C Major"));

    combo.setEditable(true);
    ui.SetControlText(&combo, CMString("F sharp"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("F sharp"));
}

TEST_F(UserInterfaceTest, IntegersByControlKind)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("60"), QStringLiteral("120 bpm"), QStringLiteral("120")});
    struct ComboCase
    {
        int nIndex;
        int nExpected;
    };
    // The number is read from the text, never the index.
    for (const ComboCase& c : {ComboCase{0, 60}, ComboCase{1, 0}, ComboCase{2, 120}}) {
        combo.setCurrentIndex(c.nIndex);
        EXPECT_EQ(ui.GetControlInt(&combo), c.nExpected) << "index " << c.nIndex;
    }
    // A combo box used with numbers becomes and stays editable.
    ui.SetControlInt(&combo, 96);
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.currentText(), QStringLiteral("96"));
    EXPECT_EQ(ui.GetControlInt(&combo), 96);

    QSpinBox spin;
    spin.setRange(0, 1000);
    QSlider slider;
    slider.setRange(0, 1000);
    QLineEdit edit;
    QLabel label;
    QWidget other;
    for (QWidget* control : std::initializer_list<QWidget*>{&spin, &slider, &edit, &label, &other}) {
        ui.SetControlInt(control, 321);
        EXPECT_EQ(ui.GetControlInt(control), 321) << control->metaObject()->className();
    }
    EXPECT_EQ(label.text(), QStringLiteral("321"));
    EXPECT_EQ(other.windowTitle(), QStringLiteral("321"));
    edit.setText(QStringLiteral("12a"));
    EXPECT_EQ(ui.GetControlInt(&edit), 0);
}

TEST_F(UserInterfaceTest, RadioGroupCountsOnlyRadioButtons)
{
    QGroupBox group;
    new QLabel(&group);
    auto* a = new QRadioButton(&group);
    new QCheckBox(&group);
    auto* b = new QRadioButton(&group);
    EXPECT_EQ(ui.GetRadio(a), -1);
    b->setChecked(true);
    EXPECT_EQ(ui.GetRadio(a), 1);
    ui.SetRadio(b, 0);
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    ui.SetRadio(a, 5); // no such button: nothing changes
    EXPECT_EQ(ui.GetRadio(b), 0);

    QRadioButton orphan;
    EXPECT_EQ(ui.GetRadio(&orphan), -1);
    QCheckBox check;
    EXPECT_EQ(ui.GetRadio(&check), -1);
}

TEST_F(UserInterfaceTest, SelectionsOfComboAndTable)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    ui.SetCurSel(&combo, 1);
    EXPECT_EQ(ui.GetCurSel(&combo), 1);

    QStandardItemModel model(4, 3);
    QTableView table;
    table.setModel(&model);
    EXPECT_EQ(ui.GetCurSel(&table), -1);
    ui.SetCurSel(&table, 2);
    EXPECT_EQ(ui.GetCurSel(&table), 2);
    EXPECT_EQ(table.currentIndex().column(), 0);

    QLineEdit edit;
    EXPECT_EQ(ui.GetCurSel(&edit), -1);
}

TEST_F(UserInterfaceTest, FontsOnlyThroughFontCombo)
{
    QFontComboBox fonts;
    const QFont font(QStringLiteral("DejaVu Sans"));
    ui.SetControlFont(&fonts, font);
    EXPECT_EQ(ui.GetControlFont(&fonts).family(), fonts.currentFont().family());
    QLineEdit edit;
    EXPECT_EQ(ui.GetControlFont(&edit), QFont());
    QFont member(QStringLiteral("Serif"));
    ui.DDX_Font(true, nullptr, member);
    EXPECT_EQ(member, QFont());

    QComboBox combo;
    ui.AddComboItem(&combo, CMString("Violin"));
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Violin"));
    EXPECT_FALSE(combo.itemData(0).isValid());
}

TEST_F(UserInterfaceTest, ButtonColourRoundTripsThroughStyleSheet)
{
    QPushButton button;
    ui.SetButtonColor(&button, QColor(12, 200, 7));
    EXPECT_EQ(ui.GetButtonColor(&button), QColor(12, 200, 7, 255));

    struct Case
    {
        const char* pszSheet;
        QColor expected;
    };
    const Case cases[] = {
        {"background-color:rgb( 1 ,2, 3 )", QColor(1, 2, 3)},
        {"border: 1px; background-color: rgb(255, 128, 0);", QColor(255, 128, 0)},
        {"border-style: outset;", QColor()},
        {"Background-Color: rgb(1, 2, 3)", QColor()}, // letter case counts
        {"", QColor()},
    };
    for (const Case& c : cases) {
        button.setStyleSheet(QString::fromLatin1(c.pszSheet));
        EXPECT_EQ(ui.GetButtonColor(&button), c.expected) << c.pszSheet;
    }
    QLabel label;
    EXPECT_FALSE(ui.GetButtonColor(&label).isValid());
}

TEST_F(UserInterfaceTest, DoublesShowSixSignificantDigits)
{
    QLineEdit edit;
    struct Case
    {
        double fValue;
        const char* pszShown;
    };
    for (const Case& c : {Case{1234567.0, "1.23457e+06"}, Case{0.5, "0.5"}, Case{-2.0, "-2"}}) {
        double f = c.fValue;
        ui.DDX_Double(false, &edit, f);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.pszShown));
    }
    edit.setText(QStringLiteral("abc"));
    double f = 9.0;
    ui.DDX_Double(true, &edit, f);
    EXPECT_EQ(f, 0.0);
}

TEST_F(UserInterfaceTest, LimitsAndRanges)
{
    struct Case
    {
        int nDigits;
        int nMaximum;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 999}, Case{9, 999999999}}) {
        QSpinBox spin;
        ui.SetLimitText(&spin, c.nDigits);
        EXPECT_EQ(spin.maximum(), c.nMaximum) << c.nDigits << " digits";
    }
    QLineEdit edit;
    ui.SetLimitText(&edit, 5);
    EXPECT_EQ(edit.maxLength(), 5);
    QComboBox combo;
    combo.setEditable(true);
    ui.SetLimitText(&combo, 4);
    EXPECT_EQ(combo.lineEdit()->maxLength(), 4);
    QComboBox fixedCombo;
    ui.SetLimitText(&fixedCombo, 4); // no line edit to limit

    QSlider slider;
    ui.SetControlRange(&slider, -5, 50);
    int nMin = 1, nMax = 1;
    ui.GetControlRange(&slider, &nMin, &nMax);
    EXPECT_EQ(nMin, -5);
    EXPECT_EQ(nMax, 50);
    nMin = nMax = 77;
    ui.GetControlRange(&edit, &nMin, &nMax);
    EXPECT_EQ(nMin, 77);
    EXPECT_EQ(nMax, 77);
}

namespace {

class EventCounter : public QObject
{
public:
    int nEnabledChanges = 0;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::EnabledChange)
            ++nEnabledChanges;
        return false;
    }
};

} // namespace

TEST_F(UserInterfaceTest, EnableCallsThePlatformOnlyOnChange)
{
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    EventCounter counter;
    edit->installEventFilter(&counter);
    ui.EnableControl(edit, true);
    EXPECT_EQ(counter.nEnabledChanges, 0);
    ui.EnableControl(edit, false);
    EXPECT_EQ(counter.nEnabledChanges, 1);
    EXPECT_FALSE(ui.IsControlEnabled(edit));
    ui.EnableControl(edit, false);
    EXPECT_EQ(counter.nEnabledChanges, 1);

    // A control disabled only through its parent still gets its own setting.
    ui.EnableControl(edit, true);
    parent.setEnabled(false);
    ui.EnableControl(edit, false);
    parent.setEnabled(true);
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(UserInterfaceTest, NullControlsAreLeftAlone)
{
    EXPECT_TRUE(ui.GetControlText(nullptr).IsEmpty());
    EXPECT_EQ(ui.GetControlInt(nullptr), 0);
    EXPECT_FALSE(ui.GetCheck(nullptr));
    EXPECT_EQ(ui.GetRadio(nullptr), -1);
    EXPECT_EQ(ui.GetCurSel(nullptr), -1);
    EXPECT_FALSE(ui.IsControlEnabled(nullptr));
    EXPECT_FALSE(ui.IsControlVisible(nullptr));
    EXPECT_FALSE(ui.GetButtonColor(nullptr).isValid());
    EXPECT_TRUE(ui.CheckControlRange(nullptr, 1, 5));
    ui.SetControlText(nullptr, CMString("x"));
    ui.SetControlInt(nullptr, 1);
    ui.SetCheck(nullptr, true);
    ui.SetRadio(nullptr, 0);
    ui.SetCurSel(nullptr, 0);
    ui.SetLimitText(nullptr, 3);
    ui.EnableControl(nullptr, true);
    ui.ShowControl(nullptr, true);
    ui.SetFocusControl(nullptr);
    ui.SelectControlText(nullptr);
    ui.RepaintControl(nullptr);

    // Taking input from a missing control: a selection and a colour become "none", the rest stay.
    CMString text("kept");
    int nInt = 5, nSel = 5, nRadio = 5;
    bool bCheck = true;
    double fReal = 1.5;
    QColor colour(1, 2, 3);
    ui.DDX_Text(true, nullptr, text);
    ui.DDX_Int(true, nullptr, nInt);
    ui.DDX_Check(true, nullptr, bCheck);
    ui.DDX_Radio(true, nullptr, nRadio);
    ui.DDX_Double(true, nullptr, fReal);
    ui.DDX_CurSel(true, nullptr, nSel);
    ui.DDX_Color(true, nullptr, colour);
    EXPECT_EQ(text, CMString("kept"));
    EXPECT_EQ(nInt, 5);
    EXPECT_TRUE(bCheck);
    EXPECT_EQ(nRadio, 5);
    EXPECT_EQ(fReal, 1.5);
    EXPECT_EQ(nSel, -1);
    EXPECT_FALSE(colour.isValid());
}

namespace {

CMString gMessages[51];
CMStringList::TableRef gTables[6];

} // namespace

TEST_F(UserInterfaceTest, RangeCheckWarnsAndFocusesTheControl)
{
    gMessages[50] = CMString("Enter a value between %d and %d.");
    for (int t = 0; t < 6; ++t)
        gTables[t] = {gMessages, t == 5 ? 51 : 0};
    CMStringList::SetTableSource(gTables, 6);
    CMStringList::CreateGlobal();
    QMainWindow mainWindow;
    uitest::WindowServices services(&mainWindow);

    SampleDialog dialog;
    auto* other = new QLineEdit(&dialog);
    auto* bars = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    other->setFocus();

    bars->setText(QStringLiteral("12"));
    {
        uitest::BoxAnswerer answer;
        EXPECT_TRUE(dialog.CheckControlRange(bars, 1, 12));
        EXPECT_EQ(answer.Count(), 0);
    }
    bars->setText(QStringLiteral("13"));
    uitest::BoxAnswerer answer;
    EXPECT_FALSE(dialog.CheckControlRange(bars, 1, 12));
    ASSERT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Seen().text, QStringLiteral("Enter a value between 1 and 12."));
    EXPECT_EQ(answer.Seen().icon, QMessageBox::Warning);
    EXPECT_EQ(dialog.focusWidget(), bars);
    EXPECT_EQ(bars->selectedText(), QStringLiteral("13"));

    CMStringList::DeleteGlobal();
    CMStringList::SetTableSource(nullptr, 0);
}
