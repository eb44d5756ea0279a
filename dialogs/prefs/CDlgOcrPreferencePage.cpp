/*
 * Puts the recognition preferences on a form, together with the notation editor, the phone app's
 * file store and a pairing code shown as a QR image. The constructor builds the widgets and calls
 * InitDialog, which loads the settings, shows or makes the code and connects the slots. Three
 * check boxes, a program picked by hand and the pairing code are stored at once; the other values
 * wait for Apply, which OK runs. SetEditorList lends the page the caller's paths and favorite, and
 * SetEmbedded keeps Apply from closing it.
 */
#include "dialogs/prefs/CDlgOcrPreferencePage.h"

#include "dialogs/scan/AppServer.h"
#include "foundation/util/SettingsValue.h"
#include "recognition/run/CDlgOcrPreference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

// Rows of the editor list; the array in RetranslateUi and the caller's list of paths use the same
// numbers. Rows 0 to 6 have a path, row 7 is the last and has none. The row number itself is
// stored as FavoriteNotationEditor, so moving an entry would give stored choices another meaning.
constexpr int kOtherEditorIndex = 6;
constexpr int kNoEditorIndex = 7;

} // namespace

CDlgOcrPreferencePage::CDlgOcrPreferencePage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgOcrPreference"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(685, 397);
    setMinimumSize(0, 350);
    setMaximumSize(1000, 1000);
    setModal(true);

    auto box = [this](const char* name) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    checkBox_UnrecogWithImage = box("checkBox_UnrecogWithImage");
    checkBoxAskLyricLanguage = box("checkBoxAskLyricLanguage");
    checkBox_convertGermanChordNames = box("checkBox_convertGermanChordNames");
    checkBox_ShowUI = box("checkBox_ShowUI");
    checkBox_Updates = box("checkBox_Updates");
    checkBox_UnrecogExpression = box("checkBox_UnrecogExpression");
    checkBox_ChordRecognition = box("checkBox_ChordRecognition");
    checkBox_ChordRecognition->setChecked(true);
    checkBox_TextOutsideStaves = box("checkBox_TextOutsideStaves");
    checkBox_TextOutsideStaves->setChecked(true);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setMaximumHeight(20);
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setMinimumWidth(250);
    // Eight empty rows, 0 to 7, which RetranslateUi fills by number; a change of language can then
    // rename them without moving the selection. The first row added becomes the current one, here
    // with no slot connected yet.
    for (int i = 0; i <= kNoEditorIndex; ++i)
        comboBox->addItem(QString());
    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
    pathEdit->setReadOnly(true);
    selectButton = new QToolButton(this);
    selectButton->setObjectName(QStringLiteral("selectButton"));
    label_fileStore = new QLabel(this);
    label_fileStore->setObjectName(QStringLiteral("label_fileStore"));
    fileStoreEdit = new QLineEdit(this);
    fileStoreEdit->setObjectName(QStringLiteral("fileStoreEdit"));
    fileStoreEdit->setPlaceholderText(QStringLiteral("https://"));
    label_barcode = new QLabel(this);
    label_barcode->setObjectName(QStringLiteral("label_barcode"));
    label_barcode->setFrameShape(QFrame::NoFrame);
    label_barcode->setFrameShadow(QFrame::Plain);
    label_barcode->setLineWidth(1);
    label_barcode->setScaledContents(true);
    // The code needs a light quiet zone around it to be read, also on a dark desktop theme.
    label_barcode->setFixedSize(kQrImageSide + 2 * 17, kQrImageSide + 2 * 17);
    label_barcode_text = new QLabel(this);
    label_barcode_text->setObjectName(QStringLiteral("label_barcode_text"));
    label_barcode_text->setMinimumHeight(25);
    label_barcode_text->setAlignment(Qt::AlignCenter);
    label_barcode_text->setWordWrap(true);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setMinimumWidth(80);
    // OK stays the default button for Enter: with auto-default off, the other push buttons do not
    // take over that role when they get the focus.
    Btn_OK->setAutoDefault(false);
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setMinimumWidth(80);
    Btn_Cancel->setAutoDefault(false);
    Btn_Refresh = new QPushButton(this);
    Btn_Refresh->setObjectName(QStringLiteral("Btn_Refresh"));
    Btn_Refresh->setAutoDefault(false);

    auto* verticalLayout_2 = new QVBoxLayout;
    for (QCheckBox* check :
         {checkBox_UnrecogWithImage, checkBoxAskLyricLanguage, checkBox_convertGermanChordNames,
          checkBox_ShowUI, checkBox_Updates, checkBox_UnrecogExpression, checkBox_ChordRecognition,
          checkBox_TextOutsideStaves})
        verticalLayout_2->addWidget(check);
    auto* horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addItem(new QSpacerItem(110, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->addWidget(comboBox);
    horizontalLayout_3->addItem(new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout->addLayout(horizontalLayout_3);
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->addWidget(label_3);
    horizontalLayout->addWidget(pathEdit);
    horizontalLayout->addWidget(selectButton);
    auto* fileStoreLayout = new QHBoxLayout;
    fileStoreLayout->addWidget(label_fileStore);
    fileStoreLayout->addWidget(fileStoreEdit);
    auto* verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->addLayout(verticalLayout_2);
    verticalLayout_3->addLayout(verticalLayout);
    verticalLayout_3->addLayout(horizontalLayout);
    verticalLayout_3->addLayout(fileStoreLayout);
    verticalLayout_3->addStretch();
    auto* horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->addLayout(verticalLayout_3);
    horizontalLayout_4->addWidget(label_barcode, 0, Qt::AlignTop);
    auto* horizontalLayout_5 = new QHBoxLayout;
    horizontalLayout_5->addStretch();
    horizontalLayout_5->addWidget(Btn_OK);
    horizontalLayout_5->addWidget(Btn_Cancel);
    horizontalLayout_5->addWidget(Btn_Refresh);
    auto* verticalLayout_4 = new QVBoxLayout;
    verticalLayout_4->addWidget(label_barcode_text);
    verticalLayout_4->addLayout(horizontalLayout_5);
    auto* verticalLayout_5 = new QVBoxLayout;
    verticalLayout_5->addLayout(horizontalLayout_4);
    verticalLayout_5->addLayout(verticalLayout_4);
    auto* gridLayout = new QGridLayout(this);
    gridLayout->addLayout(verticalLayout_5, 0, 0);
    RetranslateUi();

    // Kept for Apply. m_bTextRecog has no box on this form, so Apply hands back the value read
    // here. The boxes themselves are set from the settings in InitDialog.
    m_bUnrecogWithImage = CDlgOcrPreference::GetState_UnrecogWithImage();
    m_bUnrecogExpressions = CDlgOcrPreference::GetState_UnrecogExpressions();
    m_bTextRecog = CDlgOcrPreference::GetState_TextRecog();
    InitDialog();
}

void CDlgOcrPreferencePage::RetranslateUi()
{
    setWindowTitle(tr("Preferences"));
    checkBox_UnrecogWithImage->setText(tr("Recognize lyrics"));
    checkBoxAskLyricLanguage->setText(tr("Ask for the language of the text before scanning"));
    checkBox_convertGermanChordNames->setText(tr("Convert German chord names during export (H->B, B->Bb)"));
    checkBox_ShowUI->setText(tr("Use advanced scan dialog"));
    checkBox_Updates->setText(tr("Automatically check for updates"));
    checkBox_UnrecogExpression->setText(tr("Recognize expressions"));
    checkBox_ChordRecognition->setText(tr("Show chords"));
    checkBox_TextOutsideStaves->setText(tr("Text outside staves"));
    label_2->setText(tr("Default notation editor:"));
    const QString editors[] = {
        tr("Sibelius"), tr("Notion"), tr("MuseScore"), tr("Tessara"),
        tr("Dorico"),   tr("Finale"), tr("Other..."),  tr("None (export to MusicXML)")};
    for (int i = 0; i <= kNoEditorIndex; ++i)
        comboBox->setItemText(i, editors[i]);
    label_3->setText(tr("Path:"));
    selectButton->setText(tr("Select file"));
    label_fileStore->setText(tr("Phone app file store:"));
    // After a failed attempt the label holds the reason; a change of language leaves it there
    // instead of asking the user to scan a code that is not shown.
    if (!m_bPairingFailed)
        label_barcode_text->setText(tr("Scan this QR code with our mobile Cantivo Capture app"));
    Btn_OK->setText(tr("OK"));
    Btn_Cancel->setText(tr("Cancel"));
    Btn_Refresh->setText(tr("Refresh"));
}

// Has to come after construction, since InitDialog clears m_bEmbedded and sets the wider style.
void CDlgOcrPreferencePage::SetEmbedded()
{
    m_bEmbedded = true;
    // Scaled a little, with a narrower quiet zone; a phone still reads it.
    label_barcode->setFixedSize(kEmbeddedCodeSide, kEmbeddedCodeSide);
    // Border and padding take 2 * (1 + 8) = 18 of the side; setScaledContents fits the image into
    // the rest.
    label_barcode->setStyleSheet(
        QStringLiteral("border: 1px solid white; background-color: white; padding: 8px"));
}

// Loads most values before it connects, so that loading them does not write them back. The
// connections add up: a second call on the same page would make each slot run twice, the one that
// opens the file chooser included.
void CDlgOcrPreferencePage::InitDialog()
{
    SetOwner(this);
    m_bEmbedded = false;
    label_barcode->setStyleSheet(
        QStringLiteral("border: 1px solid white; background-color: white; padding: 16px"));
    Btn_Refresh->hide();

    {
        const QSettings settings = Settings();
        checkBox_ShowUI->setChecked(ReadSettingsBool(settings, QStringLiteral("ShowUI"), true));
        checkBox_convertGermanChordNames->setChecked(
            ReadSettingsBool(settings, QStringLiteral("ConvertGermanChordNames"), false));
        checkBox_UnrecogWithImage->setChecked(
            ReadSettingsBool(settings, QStringLiteral("RecognizeLyrics"), true));
        // One default for expressions wherever the key is read: recognition reads them unless told not to.
        checkBox_UnrecogExpression->setChecked(
            ReadSettingsBool(settings, QStringLiteral("RecognizeExpressions"), true));
        checkBox_Updates->setChecked(
            ReadSettingsBool(settings, QStringLiteral("AutomaticCheckForUpdates"), true));
        checkBoxAskLyricLanguage->setChecked(
            ReadSettingsBool(settings, QStringLiteral("ShowRecognitionLanguageDialog"), false));
        // Kept for comparison in Apply, which looks at the address only if the field differs from
        // it: a stored address is not judged again while the user leaves it alone.
        m_fileStoreRead = settings.value(QStringLiteral("AppFileStoreUrl")).toString();
        fileStoreEdit->setText(m_fileStoreRead);
    }

    // The stored code stays while its image is there at the right size; anything else gets a new one.
    {
        const QSettings settings = Settings();
        if (settings.contains(QStringLiteral("QrCode")) && settings.contains(QStringLiteral("QrCodePath"))) {
            // A missing or unreadable file gives a null image of size 0 by 0, so the size test
            // covers that case too.
            const QImage image(settings.value(QStringLiteral("QrCodePath")).toString());
            if (image.size() != QSize(kQrImageSide, kQrImageSide))
                MakePairingCode();
            else
                ShowPairingCode();
        } else {
            MakePairingCode();
        }
    }

    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgOcrPreferencePage::comboBox_Value_Changed);
    connect(selectButton, &QToolButton::clicked, this, &CDlgOcrPreferencePage::on_Btn_Select_Clicked);
    connect(checkBox_ChordRecognition, &QCheckBox::stateChanged, this,
            &CDlgOcrPreferencePage::on_ChordRecognitionChanged);
    connect(checkBox_TextOutsideStaves, &QCheckBox::stateChanged, this,
            &CDlgOcrPreferencePage::on_TextOutsideStavesChanged);
    connect(checkBoxAskLyricLanguage, &QCheckBox::stateChanged, this,
            &CDlgOcrPreferencePage::on_AskLyricLanguage);
    connect(Btn_OK, &QPushButton::clicked, this, &CDlgOcrPreferencePage::on_Btn_OK_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &CDlgOcrPreferencePage::on_Btn_Cancel_clicked);
    connect(Btn_Refresh, &QPushButton::clicked, this, &CDlgOcrPreferencePage::on_Btn_Refresh_clicked);

    // The last two boxes are set after the connections. Both start ticked, so a stored 0 clears
    // the box and its slot writes the same 0 back, while a stored 1 changes nothing and emits
    // nothing. -1 stands for a missing key and keeps the tick.
    const QSettings settings = Settings();
    const int chords = ReadSettingsInt(settings, QStringLiteral("PreferenceRecognizeChords"), -1);
    if (chords != -1)
        checkBox_ChordRecognition->setChecked(chords != 0);
    const int outside = ReadSettingsInt(settings, QStringLiteral("PreferenceTextOutsideStaves"), -1);
    if (outside != -1)
        checkBox_TextOutsideStaves->setChecked(outside != 0);
}

// Stores the values that waited and hands the paths and the favorite back to the caller. An
// address that is refused holds back only itself: the rest is in the settings by then.
void CDlgOcrPreferencePage::Apply()
{
    m_bUnrecogWithImage = checkBox_UnrecogWithImage->isChecked();
    m_bUnrecogExpressions = checkBox_UnrecogExpression->isChecked();
    CDlgOcrPreference::SetState_UnrecogWithImage(m_bUnrecogWithImage);
    CDlgOcrPreference::SetState_UnrecogExpressions(m_bUnrecogExpressions);
    CDlgOcrPreference::SetState_TextRecog(m_bTextRecog);

    QSettings settings = Settings();
    settings.setValue(QStringLiteral("ShowUI"), checkBox_ShowUI->isChecked());
    settings.setValue(QStringLiteral("ConvertGermanChordNames"),
                      checkBox_convertGermanChordNames->isChecked());
    settings.setValue(QStringLiteral("RecognizeLyrics"), checkBox_UnrecogWithImage->isChecked());
    settings.setValue(QStringLiteral("RecognizeExpressions"), checkBox_UnrecogExpression->isChecked());
    settings.setValue(QStringLiteral("AutomaticCheckForUpdates"), checkBox_Updates->isChecked());

    const int favorite = comboBox->currentIndex();
    if (m_pFavoriteEditor)
        *m_pFavoriteEditor = favorite;
    // Row 7 has no path, and the caller's list may be too short for the row; in both cases only
    // the row number is kept. With row 2 chosen, the field goes to entry 2 of the list.
    if (m_pEditorPaths && favorite >= 0 && favorite <= kOtherEditorIndex && favorite < m_pEditorPaths->size())
        (*m_pEditorPaths)[favorite] = pathEdit->text();
    settings.setValue(QStringLiteral("FavoriteNotationEditor"), favorite);

    const QString fileStore = fileStoreEdit->text().trimmed();
    // Both sides are trimmed, so spaces around the address do not count as a change. An emptied
    // field removes the key instead of storing an empty string.
    if (fileStore != m_fileStoreRead.trimmed()) {
        if (fileStore.isEmpty()) {
            settings.remove(QStringLiteral("AppFileStoreUrl"));
            m_fileStoreRead.clear();
        } else if (IsFileStoreAddress(fileStore)) {
            settings.setValue(QStringLiteral("AppFileStoreUrl"), fileStore);
            m_fileStoreRead = fileStore;
        } else {
            // The pages and the pairing code travel to this address: only an encrypted one is taken.
            QMessageBox::warning(this, tr("Preferences"),
                                 tr("The file store address must be an https address with a host name. "
                                    "The address stays as it was."));
            fileStoreEdit->setText(m_fileStoreRead);
        }
    }

    // In an embedded page accept would hide the page inside its holder.
    if (!m_bEmbedded)
        accept();
}

// With OK hidden, the waiting values are stored only when something other than the button runs
// Apply.
void CDlgOcrPreferencePage::HideDialogButtons()
{
    Btn_OK->hide();
    Btn_Cancel->hide();
    Btn_Refresh->hide();
}

void CDlgOcrPreferencePage::Retranslate()
{
    // The code stays: a phone app paired with it must not lose the pairing over a language switch.
    RetranslateUi();
}

// Keeps both pointers without owning them: the list and the number have to outlive the page's use
// of them, since Apply and on_Btn_Select_Clicked write through them. A null pointer is accepted
// and skips its part.
void CDlgOcrPreferencePage::SetEditorList(QVector<QString>* pEditorPaths, int* pFavoriteEditor)
{
    m_pEditorPaths = pEditorPaths;
    m_pFavoriteEditor = pFavoriteEditor;
    // The combo box starts at row 0, and setting row 0 again emits nothing, so the path for a
    // favorite of 0 is filled in here. For another row setCurrentIndex runs
    // comboBox_Value_Changed, which puts that row's path in its place.
    if (m_pEditorPaths && !m_pEditorPaths->isEmpty())
        pathEdit->setText(m_pEditorPaths->at(0));
    if (m_pFavoriteEditor && *m_pFavoriteEditor >= 0 && *m_pFavoriteEditor <= kNoEditorIndex)
        comboBox->setCurrentIndex(*m_pFavoriteEditor);
}

// Makes a new code and its image and shows the image. The code is stored only once the image is in
// place, so that the two belong together; on failure the settings stay untouched, the label tells
// the reason and the result is false.
bool CDlgOcrPreferencePage::MakePairingCode()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = folder + QLatin1Char('/') + QStringLiteral("qrcode.bmp");
    // Each attempt is written beside the image and takes its place only when it has the right size, so a
    // failure leaves the stored code and its image as they were.
    const QString attemptPath = folder + QStringLiteral("/qrcode-new.bmp");
    QString code;
    bool bMade = false;
    if (QDir().mkpath(folder)) {
        // Each round asks for a new code. A round fails if the image is not saved or if, read back
        // from disk, it has another size.
        for (int attempt = 0; attempt < kPairingCodeAttempts && !bMade; ++attempt) {
            code = CreatePairingCode();
            if (!SaveQrCodeImage(code, attemptPath))
                continue;
            bMade = QImage(attemptPath).size() == QSize(kQrImageSide, kQrImageSide);
        }
        // On POSIX systems std::rename replaces an existing file in one step, whereas
        // QFile::rename refuses to overwrite. The && skips it when no attempt succeeded.
        bMade = bMade && std::rename(QFile::encodeName(attemptPath).constData(),
                                     QFile::encodeName(path).constData()) == 0;
        QFile::remove(attemptPath);
    }
    m_bPairingFailed = !bMade;
    if (!bMade) {
        label_barcode->clear();
        label_barcode_text->setText(tr("No pairing code could be made: the folder %1 cannot be written.")
                                        .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("QrCode"), code);
    settings.setValue(QStringLiteral("QrCodePath"), path);
    label_barcode_text->setText(tr("Scan this QR code with our mobile Cantivo Capture app"));
    // Takes the path from the settings, so it has to follow the write of QrCodePath.
    ShowPairingCode();
    return true;
}

void CDlgOcrPreferencePage::ShowPairingCode()
{
    label_barcode->setPixmap(QPixmap(Settings().value(QStringLiteral("QrCodePath")).toString()));
}

void CDlgOcrPreferencePage::on_Btn_OK_clicked()
{
    Apply();
}

// Drops only what waits for Apply: the boxes for chords, text outside staves and the language
// question, and a program picked by hand, are stored already.
void CDlgOcrPreferencePage::on_Btn_Cancel_clicked()
{
    reject();
}

// The result is not needed, as MakePairingCode shows the code or the reason itself.
void CDlgOcrPreferencePage::on_Btn_Refresh_clicked()
{
    MakePairingCode();
}

// Stored as 1 or 0, not as the Qt state: a ticked box reports 2 and gives 1. InitDialog reads the
// key as a number, which leaves -1 free for a missing key.
void CDlgOcrPreferencePage::on_ChordRecognitionChanged(int nState)
{
    Settings().setValue(QStringLiteral("PreferenceRecognizeChords"), nState != 0 ? 1 : 0);
}

void CDlgOcrPreferencePage::on_TextOutsideStavesChanged(int nState)
{
    Settings().setValue(QStringLiteral("PreferenceTextOutsideStaves"), nState != 0 ? 1 : 0);
}

void CDlgOcrPreferencePage::on_AskLyricLanguage(int nState)
{
    Settings().setValue(QStringLiteral("ShowRecognitionLanguageDialog"), nState != 0);
}

// Shows the path row for editors 0 to 6 and hides label, field and button for row 7 and for -1. A
// row beyond the caller's list leaves the former path in the field.
void CDlgOcrPreferencePage::comboBox_Value_Changed(int index)
{
    const bool bPath = index >= 0 && index <= kOtherEditorIndex;
    if (bPath && m_pEditorPaths && index < m_pEditorPaths->size())
        pathEdit->setText(m_pEditorPaths->at(index));
    label_3->setVisible(bPath);
    pathEdit->setVisible(bPath);
    selectButton->setVisible(bPath);
}

// Gives an empty string when the user cancels. The second filter shows files of all kinds, so the
// caller has to check the choice.
QString CDlgOcrPreferencePage::ChooseApplicationFile(const QString& startFolder)
{
    return QFileDialog::getOpenFileName(this, tr("Open Application"), startFolder,
                                        tr("Applications (*.desktop);;Programs (*)"));
}

void CDlgOcrPreferencePage::on_Btn_Select_Clicked()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // standardLocations puts the user's own folder first, so on a Linux desktop the last one is
    // normally a system-wide folder.
    const QString start = folders.isEmpty() ? QDir::homePath() : folders.last();
    const QString chosen = ChooseApplicationFile(start);
    if (chosen.isEmpty())
        return;
    // A notation program is started with the exported file: only a desktop entry or an executable will do.
    const QFileInfo info(chosen);
    // isFile is needed because folders usually carry the executable permission too. A desktop
    // entry passes by its suffix alone, compared case-sensitively, and needs no such permission.
    if (!info.isFile() || (info.suffix() != QLatin1String("desktop") && !info.isExecutable())) {
        QMessageBox::warning(this, tr("Open Application"), tr("%1 is not a program.").arg(chosen));
        return;
    }
    pathEdit->setText(chosen);
    // Whatever row was selected, the program goes to row 6. The list is written before
    // setCurrentIndex: coming from row 2, that call runs comboBox_Value_Changed, which reads entry
    // 6 back into the field and would otherwise bring in the former path.
    if (m_pEditorPaths && m_pEditorPaths->size() > kOtherEditorIndex)
        (*m_pEditorPaths)[kOtherEditorIndex] = chosen;
    // Stored now, while row 6 as the favorite still waits for Apply.
    Settings().setValue(QStringLiteral("OtherMusicEditor"), chosen);
    comboBox->setCurrentIndex(kOtherEditorIndex);
}
