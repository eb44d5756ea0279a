/*
 * Shows six stored recognition options as check boxes and writes them back on OK. The constructor
 * builds the boxes checked, then lays the stored values over them, so an absent key leaves its
 * option on. Two options are kept as booleans and four as integers 1 or 0, and reading and writing
 * must agree on the type for each key. OK also passes the lyrics and expressions choices to
 * CDlgOcrPreference, so that they hold in the running process as well as in the store.
 */
#include "dialogs/recognition/CDlgScanPreferences.h"

#include "foundation/util/SettingsValue.h"
#include "recognition/run/CDlgOcrPreference.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// QSettings cannot be copied or moved; returning the unnamed object works because it is
// constructed directly in the caller's variable, which a named local would not allow.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

const QString kLyricsKey = QStringLiteral("RecognizeLyrics");
const QString kExpressionsKey = QStringLiteral("RecognizeExpressions");
const QString kChordsKey = QStringLiteral("PreferenceRecognizeChords");
const QString kOutsideKey = QStringLiteral("PreferenceTextOutsideStaves");
const QString kSplitVoicesKey = QStringLiteral("AutomaticallySplitVoices");
const QString kSharedNotesKey = QStringLiteral("EnableSharedNotes");

// An integer option: absent (or -1) keeps the box as the form has it, checked; otherwise non-zero checks it.
void ShowIntegerOption(QCheckBox* box, const QString& key)
{
    const int value = ReadSettingsInt(key, -1);
    if (value != -1)
        box->setChecked(value != 0);
}

} // namespace

CDlgScanPreferences::CDlgScanPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgScanPreferences"));
    resize(290, 220);
    setMinimumWidth(250);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(tr("Preferences"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(8);
    // Each box starts checked, and ShowIntegerOption relies on that when its key is absent. The
    // order of the calls below is the order on screen.
    auto make = [this, layout](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        layout->addWidget(box);
        return box;
    };
    checkBox_UnrecogWithImage = make("checkBox_UnrecogWithImage", tr("Recognize lyrics"));
    checkBox_UnrecogExpression = make("checkBox_UnrecogExpression", tr("Recognize expressions"));
    checkBox_ChordRecognition = make("checkBox_ChordRecognition", tr("Show chords"));
    checkBox_TextOutsideStaves = make("checkBox_TextOutsideStaves", tr("Text outside staves"));
    checkBox_AutomaticallySplitVoices =
        make("checkBox_AutomaticallySplitVoices", tr("Automatically split voices"));
    checkBox_EnableSharedNotes = make("checkBox_EnableSharedNotes", tr("Enable shared notes"));
    layout->addSpacerItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("buttonRow"));
    pushButton_Ok = new QPushButton(QStringLiteral("OK"), this);
    pushButton_Ok->setObjectName(QStringLiteral("pushButton_Ok"));
    pushButton_Ok->setMinimumSize(90, 23);
    buttonRow->addStretch();
    buttonRow->addWidget(pushButton_Ok);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    connect(pushButton_Ok, &QPushButton::clicked, this, &CDlgScanPreferences::on_pushButton_Ok_clicked);

    checkBox_UnrecogWithImage->setChecked(ReadSettingsBool(kLyricsKey, true));
    checkBox_UnrecogExpression->setChecked(ReadSettingsBool(kExpressionsKey, true));
    ShowIntegerOption(checkBox_ChordRecognition, kChordsKey);
    ShowIntegerOption(checkBox_TextOutsideStaves, kOutsideKey);
    // Read like the others: the user's last choice holds until the user changes it here.
    ShowIntegerOption(checkBox_AutomaticallySplitVoices, kSplitVoicesKey);
    // The default of 1 gives an absent key the same checked result that ShowIntegerOption gets by
    // leaving the box alone.
    checkBox_EnableSharedNotes->setChecked(ReadSettingsInt(kSharedNotesKey, 1) != 0);

    // Changing window flags hides a widget that is already shown, so both calls belong in the
    // constructor, before the dialog is first displayed.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The title bar offers no close button: the options are answered with OK. Without the customize hint the
    // window system's default title bar, close button and all, would be asked for whatever the other hints say.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
}

CDlgScanPreferences::~CDlgScanPreferences() = default;

void CDlgScanPreferences::on_pushButton_Ok_clicked()
{
    // Read once, so that the process-wide flags and the store get the same two answers.
    const bool lyrics = checkBox_UnrecogWithImage->isChecked();
    const bool expressions = checkBox_UnrecogExpression->isChecked();
    CDlgOcrPreference::SetState_UnrecogWithImage(lyrics);
    CDlgOcrPreference::SetState_UnrecogExpressions(expressions);
    QSettings settings = Settings();
    settings.setValue(kLyricsKey, lyrics);
    settings.setValue(kExpressionsKey, expressions);
    // Stored as 1 or 0 to match the integer reads in the constructor; -1, the mark for an absent
    // value, is never written, so after OK each of these four options has an explicit setting.
    settings.setValue(kOutsideKey, checkBox_TextOutsideStaves->isChecked() ? 1 : 0);
    settings.setValue(kChordsKey, checkBox_ChordRecognition->isChecked() ? 1 : 0);
    settings.setValue(kSplitVoicesKey, checkBox_AutomaticallySplitVoices->isChecked() ? 1 : 0);
    settings.setValue(kSharedNotesKey, checkBox_EnableSharedNotes->isChecked() ? 1 : 0);
    accept();
}
