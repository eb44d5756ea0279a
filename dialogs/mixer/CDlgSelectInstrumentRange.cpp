/*
 * Fills a group list and an instrument list from the catalogue and turns the current rows and the
 * two bar boxes into a name and a range. A group change refills the instruments and picks the
 * first; the current instrument then goes into the label and the result. Each bar box can push the
 * other. The result members change as the user moves about, not on OK, so after Cancel they hold
 * the last choice too and a caller must look at how the dialog ended.
 */
#include "dialogs/mixer/CDlgSelectInstrumentRange.h"

#include "dialogs/mixer/InstrumentMenuGroups.h"
#include "foundation/services/ApplicationMode.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The translation context is the one the mixer row's instrument menu uses, so a group reads the
// same in both. List captions and catalogue groups both pass through here, which is what lets them
// be compared as shown text.
QString TranslatedGroup(const QString& group)
{
    return QCoreApplication::translate("CDlgChangeInstrument", group.toUtf8().constData());
}

// The text is stored under Qt::UserRole as well, and instrument names are read back from there
// rather than from the caption.
void AddListItem(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, text);
    list->addItem(item);
}

} // namespace

CDlgSelectInstrumentRange::CDlgSelectInstrumentRange(QWidget* parent, CScStaff* staff)
    : QDialog(parent), m_pStaff(staff)
{
    setObjectName(QStringLiteral("CDlgSelectInstrumentRange"));
    setWindowTitle(tr("Select Instrument and Range"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    setFont(font);
    resize(448, 495);
    setMaximumSize(455, 600);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto makeColumn = [&](const QString& caption, const char* labelName, const char* listName, int column) {
        auto* column_layout = new QVBoxLayout;
        auto* label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        label->setMaximumHeight(25);
        label->setFont(font);
        auto* list = new QListWidget(this);
        list->setObjectName(QLatin1String(listName));
        list->setMinimumSize(210, 300);
        list->setFont(font);
        column_layout->addWidget(label);
        column_layout->addWidget(list);
        grid->addLayout(column_layout, 0, column, 2, 1);
        return list;
    };
    listWidget_group = makeColumn(tr("Group"), "label_group", "listWidget_group", 0);
    listWidget_instrument = makeColumn(tr("Instrument"), "label_instrument", "listWidget_instrument", 1);
    // Sorted rows do not follow catalogue order: row 0 is the first name alphabetically, and a
    // name has to be searched for, not addressed by its catalogue position.
    listWidget_instrument->setSortingEnabled(true);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);

    auto* box = new QGroupBox(tr("Selected Instrument and Range"), this);
    box->setObjectName(QStringLiteral("groupBox_selectedOptions"));
    box->setMaximumHeight(65);
    auto* boxRow = new QHBoxLayout(box);
    label_selectedInstrument = new QLabel(tr("Instrument Name"), box);
    label_selectedInstrument->setObjectName(QStringLiteral("label_selectedInstrument"));
    boxRow->addWidget(label_selectedInstrument);
    auto makeSpin = [&](const QString& caption, const char* name) {
        boxRow->addWidget(new QLabel(caption, box));
        auto* spin = new QSpinBox(box);
        spin->setObjectName(QLatin1String(name));
        spin->setRange(1, 99999);
        // The bars are taken when typing ends, not at every digit: the end bar 12 typed after a start of 5
        // passes through 1, which would drag the start down to it.
        spin->setKeyboardTracking(false);
        spin->setMinimumSize(50, 25);
        boxRow->addWidget(spin);
        return spin;
    };
    spinBox_startBar = makeSpin(tr("Start Bar"), "spinBox_startBar");
    spinBox_endBar = makeSpin(tr("End Bar"), "spinBox_endBar");
    grid->addWidget(box, 3, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    grid->addWidget(buttonBox, 5, 0, 1, 2);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The current row is the choice however it became current: a click, the arrows or typing a name.
    connect(listWidget_group, &QListWidget::currentRowChanged, this,
            &CDlgSelectInstrumentRange::onListGroupClicked);
    connect(listWidget_instrument, &QListWidget::currentRowChanged, this,
            &CDlgSelectInstrumentRange::onListInstrumentClicked);
    connect(spinBox_startBar, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgSelectInstrumentRange::onStartBarChanged);
    connect(spinBox_endBar, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CDlgSelectInstrumentRange::onEndBarChanged);

    // The catalogue is set up before the fill below walks its rows.
    InitInstrumentCatalogue();
    for (const char* group : gInstrumentGroups)
        AddListItem(listWidget_group, TranslatedGroup(QLatin1String(group)));
    FillInstrumentList(listWidget_group->item(0)->text());
    SelectFirstItems();
}

CDlgSelectInstrumentRange::~CDlgSelectInstrumentRange() = default;

// Works in place and only at the end: "Flute  " becomes "Flute", leading blanks stay, and a text
// of blanks alone becomes empty.
void CDlgSelectInstrumentRange::CutSpacesAtTheEnd(QString& text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
}

// Takes the group's translated caption, not its catalogue key. An empty caption leaves the list as
// it was. The stored name is not touched here, so a caller must pick a row and then run
// onListInstrumentClicked().
void CDlgSelectInstrumentRange::FillInstrumentList(const QString& group)
{
    if (group.isEmpty())
        return;
    // Emptying the list makes no row current: nothing is chosen until the caller picks a row again.
    const QSignalBlocker block(listWidget_instrument);
    listWidget_instrument->clear();
    // Hidden rows are offered in notation mode only.
    const bool notation = ApplicationMode::Get() == ApplicationMode::kNotation;
    // A name is listed once: the catalogue repeats a few rows under the same name in its German and Italian
    // section, and the name alone is what the dialog gives back.
    QSet<QString> listed;
    // The set lives for one fill, so a name is unique within its group but may still appear under
    // another group.
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        if (TranslatedGroup(row.m_strGroup) == group && !row.m_strName.isEmpty() && !row.m_bForeignName &&
            (notation || !row.m_bHidden) && !listed.contains(row.m_strName)) {
            listed.insert(row.m_strName);
            AddListItem(listWidget_instrument, row.m_strName);
        }
    }
}

// In the constructor the group row goes from -1 to 0, which already runs onListGroupClicked(). The
// closing call takes over the name even when the rows were current before and no signal came.
void CDlgSelectInstrumentRange::SelectFirstItems()
{
    if (listWidget_group->count() > 0)
        listWidget_group->setCurrentRow(0);
    if (listWidget_instrument->count() > 0)
        listWidget_instrument->setCurrentRow(0);
    onListInstrumentClicked();
}

// Row -1 means no current group and changes nothing. The first instrument is picked with signals
// held, so the name is taken over once, by the call at the end.
void CDlgSelectInstrumentRange::onListGroupClicked()
{
    const int row = listWidget_group->currentRow();
    if (row < 0 || row >= kInstrumentMenuGroupCount)
        return;
    FillInstrumentList(listWidget_group->item(row)->text());
    if (listWidget_instrument->count() > 0) {
        const QSignalBlocker block(listWidget_instrument);
        listWidget_instrument->setCurrentRow(0);
    }
    onListInstrumentClicked();
}

// With no current row or a blank name, the label and the stored name keep the previous choice; an
// empty group therefore does not clear the result.
void CDlgSelectInstrumentRange::onListInstrumentClicked()
{
    QListWidgetItem* item = listWidget_instrument->currentItem();
    QString name = item ? item->data(Qt::UserRole).toString() : QString();
    CutSpacesAtTheEnd(name);
    if (name.isEmpty())
        return;
    label_selectedInstrument->setText(name);
    m_strInstrumentName = name;
}

// Setting the end box runs onEndBarChanged() before setValue() returns. With bars 5 to 8, a start
// of 10 sets the end to 10; the nested slot finds 10 < 10 false and the exchange stops there.
void CDlgSelectInstrumentRange::onStartBarChanged(int)
{
    m_nStartBar = spinBox_startBar->value();
    if (spinBox_endBar->value() < m_nStartBar) {
        spinBox_endBar->setValue(m_nStartBar);
        m_nEndBar = m_nStartBar;
    }
}

// The mirror case: with bars 5 to 8, an end of 3 brings the start down to 3, and
// onStartBarChanged() then finds both equal.
void CDlgSelectInstrumentRange::onEndBarChanged(int)
{
    m_nEndBar = spinBox_endBar->value();
    if (m_nEndBar < spinBox_startBar->value()) {
        spinBox_startBar->setValue(m_nEndBar);
        m_nStartBar = m_nEndBar;
    }
}

// Neither preset drags the other, so the caller passes a start no later than the end, both within
// the boxes' limit of 99999.
void CDlgSelectInstrumentRange::SetInstrumentRange(const QString& name, int startBar, int endBar)
{
    if (startBar > 0) {
        const QSignalBlocker block(spinBox_startBar);
        spinBox_startBar->setValue(startBar);
        // The held signal keeps onStartBarChanged() from running, so the member is set by hand;
        // the end bar below needs the same.
        m_nStartBar = startBar;
    }
    if (endBar > 0) {
        const QSignalBlocker block(spinBox_endBar);
        spinBox_endBar->setValue(endBar);
        m_nEndBar = endBar;
    }
    if (name.isEmpty())
        return;
    SelectInstrument(name);
    onListInstrumentClicked();
}

// Finds the group through the catalogue, fills its instruments, then looks for the name among
// them. An unknown name leaves the group as it is with its first instrument current. The stored
// name is brought up to date by the caller afterwards.
void CDlgSelectInstrumentRange::SelectInstrument(const QString& name)
{
    if (name.isEmpty())
        return;
    const CDefaultInstrument_Info* row = FindDefaultInstrument(CMString(name));
    const QString group = row ? TranslatedGroup(row->m_strGroup) : QString();
    for (int i = 0; i < listWidget_group->count() && i < kInstrumentMenuGroupCount; ++i) {
        if (listWidget_group->item(i)->text() == group) {
            const QSignalBlocker block(listWidget_group);
            listWidget_group->setCurrentRow(i);
            break;
        }
    }
    // Called directly because the group's signal was held, and because a group that was already
    // current would send none. It makes row 0 current, which stays the choice if the search below
    // finds nothing.
    onListGroupClicked();
    const QSignalBlocker block(listWidget_instrument);
    if (!row)
        return;
    for (int i = 0; i < listWidget_instrument->count(); ++i) {
        // Blanks around the listed name are ignored, but those in the name passed in are not, and
        // case counts.
        if (listWidget_instrument->item(i)->data(Qt::UserRole).toString().trimmed() == name) {
            listWidget_instrument->setCurrentRow(i);
            break;
        }
    }
}
