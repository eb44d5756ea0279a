/*
 * Shows the beaming rules as five editable rows and lets them be regrouped without changing their
 * sums. Init hands over the time signature and the beaming data and fills the rows through
 * SetGroupRow, which also records the sum a row must keep. Typing updates a row's count label and
 * leaves the recorded sum alone; OnCmd_OkClicked compares the sums and copies the rules over when
 * they agree in every row. OnCmd_DefaultClicked refills the rows through SetGroupRow too, so the
 * default texts bring new sums to keep.
 */
#include "dialogs/bars/CDlgBeamGroups.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/structure/CScAutoBeamData.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>

namespace {
// The sum of a rule text; parts that are no number count 0, empty parts too.
int RuleSum(const QString& text)
{
    // "4,4" gives 8 and "3,,2" gives 5.
    int sum = 0;
    for (const QString& part : text.split(QLatin1Char(',')))
        sum += part.toInt();
    return sum;
}

// While typing only digits count: a part with anything else (a blank too) makes the whole count 0.
int TypedSum(const QString& text)
{
    // An empty part matches too, so "4," keeps its count of 4 while the next number is still to be
    // typed.
    static const QRegularExpression digits(QStringLiteral("\\A\\d*\\z"));
    int sum = 0;
    for (const QString& part : text.split(QLatin1Char(','))) {
        if (!digits.match(part).hasMatch())
            return 0;
        sum += part.toInt();
    }
    return sum;
}

// Collects the numerator and denominator of the time signature's mixed parts in slot order. Slots
// not in use are skipped, so the list has no gaps and is empty when there are no such parts.
QVector<CScAutoBeamData::TimePart> CompoundParts(const CScTimeSignMsg* timeSign)
{
    QVector<CScAutoBeamData::TimePart> parts;
    for (int i = 0; i < 4; ++i)
        if (timeSign->HasMixedPart(i))
            parts.append({timeSign->GetMixedTimeUpAt(i), timeSign->GetMixedTimeDnAt(i)});
    return parts;
}
} // namespace

// Builds the rows empty. Until Init has run there is no time signature to work on, and both OK and
// Default return without doing anything.
CDlgBeamGroups::CDlgBeamGroups(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgBeamGroups"));
    setWindowTitle(tr("Beam Groups"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(tr("Time Information: "), this));
    auto* fraction = new QVBoxLayout;
    // The row is taller than the fraction: the numerator sits on the line and the denominator hangs from it,
    // or the numerator floats at the top of its share of the height, far above the line.
    label_Up = new QLabel(QStringLiteral("4"), this);
    label_Up->setObjectName(QStringLiteral("label_Up"));
    label_Up->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line_Fraction"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    label_Down = new QLabel(QStringLiteral("4"), this);
    label_Down->setObjectName(QStringLiteral("label_Down"));
    label_Down->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fraction->setSpacing(0);
    fraction->addWidget(label_Up);
    fraction->addWidget(line);
    fraction->addWidget(label_Down);
    timeRow->addLayout(fraction);
    timeRow->addStretch();

    auto* groupBox = new QGroupBox(tr("Groups"), this);
    auto* grid = new QGridLayout(groupBox);
    QFont bold = font();
    bold.setBold(true);
    auto* countHeading = new QLabel(tr("Count"), groupBox);
    grid->addWidget(countHeading, 0, 3);
    // Per note value: its heading, its rows (rule index, hint) and a picture of the beamed notes.
    struct NoteValue
    {
        QString heading;
        QString picture;
        // A note value owns the rules from firstRule on, as many as the next field says.
        int firstRule;
        int rules;
    };
    // The ranges must join up and cover 0 to kRows - 1 (0, then 1 and 2, then 3 and 4), because
    // SetGroupRow uses a row's edit and label without testing them for null.
    const NoteValue values[] = {
        {tr("- 8th Note "), QStringLiteral("\u266B"), 0, 1},
        {tr("- 16th Note "), QStringLiteral("\u266C"), 1, 2},
        {tr("- 32nd Note"), QStringLiteral("\u266C\u266C"), 3, 2},
    };
    const QString groupHint = QStringLiteral("m1 , m2  ,     ...");
    const QString subHint = QStringLiteral("n1 , n2  ,       ...");
    int gridRow = 1;
    for (const NoteValue& value : values) {
        auto* heading = new QLabel(value.heading, groupBox);
        heading->setFont(bold);
        grid->addWidget(heading, gridRow++, 0, 1, 4);
        auto* picture = new QLabel(value.picture, groupBox);
        QFont large = font();
        large.setPointSize(20);
        picture->setFont(large);
        picture->setAlignment(Qt::AlignCenter);
        // The picture spans the rows of its note value, so it stands beside the groups and the
        // sub-groups alike.
        grid->addWidget(picture, gridRow, 0, value.rules, 1);
        for (int r = 0; r < value.rules; ++r, ++gridRow) {
            const int rule = value.firstRule + r;
            auto* hint = new QLabel(r == 0 ? groupHint : subHint, groupBox);
            hint->setFont(bold);
            m_edits[rule] = new QLineEdit(groupBox);
            // The object names run "lineEdit", then "lineEdit_2" to "lineEdit_5".
            m_edits[rule]->setObjectName(rule == 0 ? QStringLiteral("lineEdit")
                                                   : QStringLiteral("lineEdit_%1").arg(rule + 1));
            m_counts[rule] = new QLabel(groupBox);
            m_counts[rule]->setMinimumWidth(70);
            grid->addWidget(hint, gridRow, 1);
            grid->addWidget(m_edits[rule], gridRow, 2);
            grid->addWidget(m_counts[rule], gridRow, 3);
            // textEdited reports the user's typing but not setText, so filling a row in
            // SetGroupRow does not run the slot over the count just written.
            connect(m_edits[rule], &QLineEdit::textEdited, this, &CDlgBeamGroups::OnCmd_LinedEdited);
        }
    }

    auto* pushButton_Default = new QPushButton(tr("Default..."), this);
    pushButton_Default->setObjectName(QStringLiteral("pushButton_Default"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(pushButton_Default);
    lastRow->addWidget(buttonBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(timeRow);
    layout->addWidget(groupBox);
    layout->addLayout(lastRow);
    connect(pushButton_Default, &QPushButton::clicked, this, &CDlgBeamGroups::OnCmd_DefaultClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgBeamGroups::OnCmd_OkClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgBeamGroups::reject);
    for (int row = 0; row < kRows; ++row)
        SetGroupRow(row, QString());
    setFixedSize(sizeHint().expandedTo(QSize(565, 500)));
}

// Keeps both pointers without owning them, so the two objects must stay alive as long as the
// dialog can still use them.
void CDlgBeamGroups::Init(CScTimeSignMsg* timeSign, CScAutoBeamData* beamData, int timeUpTotal)
{
    m_pTimeSign = timeSign;
    m_pBeamData = beamData;
    m_nTimeUpTotal = timeUpTotal;
    for (int row = 0; row < kRows; ++row)
        SetGroupRow(row, beamData ? QString(beamData->GetRule(row)) : QString());
    // Without a time signature the fraction keeps its initial 4 over 4.
    if (timeSign) {
        label_Up->setText(timeSign->GetTimeText());
        label_Down->setText(QString::number(timeSign->GetTimeDn()));
    }
}

// Besides the text this sets the sum that OnCmd_OkClicked will demand, so passing user input
// through it would make whatever was typed acceptable. A row outside 0 to kRows - 1 is ignored.
void CDlgBeamGroups::SetGroupRow(int row, const QString& text)
{
    if (row < 0 || row >= kRows)
        return;
    m_edits[row]->setText(text);
    m_nGroupTotal[row] = RuleSum(text);
    m_counts[row]->setText(QStringLiteral("%1 (%2 )").arg(m_nGroupTotal[row]).arg(m_nGroupTotal[row]));
}

// Shows the typed sum with the recorded one in brackets: a row filled with "4,4" and edited to
// "4,2" reads 6 (8), which OK would refuse.
void CDlgBeamGroups::OnCmd_LinedEdited(const QString& text)
{
    for (int row = 0; row < kRows; ++row) {
        // The row is found by the signal's sender, so a call made outside a signal changes
        // nothing.
        if (sender() == m_edits[row]) {
            m_counts[row]->setText(QStringLiteral("%1 (%2) ").arg(TypedSum(text)).arg(m_nGroupTotal[row]));
            return;
        }
    }
}

void CDlgBeamGroups::OnCmd_OkClicked()
{
    if (!m_pTimeSign || !m_pBeamData || !m_pTimeSign->GetScore())
        return;
    // Blanks are forgiven at OK ("4, 4" is 4,4); the sums must still be those the rows were filled with.
    auto scratch = std::make_unique<CScAutoBeamData>();
    // The rules gather in the scratch object first, so one bad row leaves the real beaming data as
    // it was.
    bool valid = true;
    for (int row = 0; row < kRows; ++row) {
        // simplified turns tabs and other white space into blanks, which the remove then takes
        // out.
        const QString text = m_edits[row]->text().simplified().remove(QLatin1Char(' '));
        scratch->SetRule(row, CMString(text));
        if (RuleSum(text) != m_nGroupTotal[row])
            valid = false;
    }
    if (!valid) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"), tr("Beam group type is invalid"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    m_pBeamData->CopyFrom(scratch.get());
    accept();
}

// Replaces whatever was typed with groupings worked out from the time signature. The beaming data
// itself is not written until OK.
void CDlgBeamGroups::OnCmd_DefaultClicked()
{
    if (!m_pTimeSign)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                    tr("Are you sure you want to set the beam group as default?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    // No, Cancel and closing the box alike leave the rows untouched.
    if (box.exec() != QMessageBox::Yes)
        return;
    // The groupings count the bar as the numerator text adds it up ("3+2+2" is 7).
    m_pTimeSign->SetTimeUp(m_nTimeUpTotal & 0xff);
    // The numerator has to be set before the rows are filled, because GetTimeUp below passes it to
    // the default groupings.
    const QVector<CScAutoBeamData::TimePart> parts = CompoundParts(m_pTimeSign);
    for (int row = 0; row < kRows; ++row)
        SetGroupRow(row, CScAutoBeamData::GetDefaultRuleText(row, m_pTimeSign->GetTimeUp(),
                                                             m_pTimeSign->GetTimeDn(), parts));
}
