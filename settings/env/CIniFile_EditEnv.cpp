/*
 * Moves the editor's settings between its ini file and the running program. Loading hands stored
 * values to the preference state, the tie and slur widths, the default drum table and the
 * services; saving collects them from there again, apart from the drum table, which is only read
 * here. Start-up and exit each work through a short-lived object, so between them the settings
 * live in those places and not in this class. A save routine removes its section before it adds
 * keys, so keys added to a section later must follow that routine. The last methods list and
 * delete files in the temporary folder.
 */
#include "settings/env/CIniFile_EditEnv.h"

#include "foundation/io/CMFile.h"
#include "foundation/io/CMFileFind.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/env/CIniFile_Drum.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/prefs/CScTupletDefInfo.h"
#include "settings/prefs/DefaultTieSlurWidths.h"
#include "settings/services/CEnvServices.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace {

// String table 1 entry of the editor file's name ("/Edit4.ini").
constexpr int kEditFileNameId = 43;
// A missing key whose default is this leaves the state as it is.
constexpr int kKeep = -1;
// Serves both directions: loading takes it for a missing volume, and saving writes it when there
// is no player to ask.
constexpr int kDefaultVolume = 67;

const QString kInfo = QStringLiteral("INI File Info");
const QString kGeneral = QStringLiteral("Preference_General");
const QString kBackground = QStringLiteral("Preference_Background");
const QString kTieSlur = QStringLiteral("Preference_TieSlurWidth");
const QString kToolBar = QStringLiteral("CustomToolBar");
const QString kFloating = QStringLiteral("FloatingPos");
const QString kTuplet = QStringLiteral("TupletInfo");
const QString kPlaySet = QStringLiteral("PlaySet");
const QString kVolume = QStringLiteral("MainVolume");
const QString kPlay = QStringLiteral("Play");
const QString kAutoSave = QStringLiteral("AutoSave");

const char* const kTieSlurKeys[DefaultTieSlurWidths::kCount] = {"Sint16", "Middle", "Sint32", "ExLong"};

using Pref = CDlgPreference_General;

// A value out of range gives the fallback, not the nearest bound: a ScreenZoom of 5 with the range
// 10 to 400 becomes 100, not 10.
int InRange(int value, int low, int high, int fallback)
{
    return value < low || value > high ? fallback : value;
}

// The packed colour without its alpha byte. With the alpha byte opaque white would be 0xFFFFFFFF, the
// "keep" value -1, and a white background would be lost on the next load; readers ignore alpha either way.
int PackedColor(const CMColorRef& color)
{
    // Opaque white is stored as 16777215 (0x00FFFFFF), which no longer looks like a missing key.
    return static_cast<int>(color.GetRGB() & 0x00FFFFFFu);
}

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

CIniFile_EditEnv::CIniFile_EditEnv()
{
    const int mode = ApplicationMode::Get();
    // The editor file is attached for modes 1 to 3; in other modes the constructor sets no folder
    // or file name.
    if (mode >= 1 && mode <= 3)
        SetEnvFolder(QStringLiteral("/KelEnv") + LoadTableString(1, kEditFileNameId), false);
}

CIniFile_EditEnv::~CIniFile_EditEnv() = default;

void CIniFile_EditEnv::LoadAtStartUp()
{
    CIniFile_EditEnv file;
    file.LoadEditEnv();
}

bool CIniFile_EditEnv::SaveAtExit()
{
    CIniFile_EditEnv file;
    // The settings are gathered into the held sections first; Save then writes them in one go.
    file.SaveEditEnv();
    const bool saved = file.Save();
    // Cleared whether or not the save worked. The result was taken before, so a failure still
    // reaches the caller.
    file.SetModified(false);
    return saved;
}

void CIniFile_EditEnv::LoadEditEnv()
{
    m_nVersion = GetInt(kInfo, QStringLiteral("Version"), 0);
    LoadGeneral();
    LoadBackground();

    // The widths are kept in local arrays because they are applied twice, here and again at the
    // end of the load.
    short widths[DefaultTieSlurWidths::kCount];
    bool widthRead[DefaultTieSlurWidths::kCount];
    for (int i = 0; i < DefaultTieSlurWidths::kCount; ++i) {
        // A key that is missing reads as -1 and is noted in widthRead, so the width now in force
        // is not replaced by -1.
        const int width = GetInt(kTieSlur, kTieSlurKeys[i], kKeep);
        widthRead[i] = width != kKeep;
        widths[i] = static_cast<short>(width);
        if (widthRead[i])
            DefaultTieSlurWidths::Set(i, widths[i]);
    }

    LoadTuplet();
    LoadDrumSet();
    LoadPlayAndAutoSave();

    CEnvServices* services = CEnvServices::Get();
    const CMString device = GetString(kGeneral, QStringLiteral("MIDIDeviceName"), CMString());
    if (!device.isEmpty())
        Pref::SetState_MIDIDeviceName(device);
    // A missing key gives -2 here, not the "keep" value, and is passed on like a stored mode.
    const int playMode = GetInt(kGeneral, QStringLiteral("PlayMode"), -2);
    Pref::SetState_UsingDeviceID(playMode);
    if (ApplicationMode::Get() == ApplicationMode::kNotation && services->HasMidiPlayer())
        services->CheckSynthMode(playMode);

    // Resetting the working tables would also put back the built-in tie and slur widths; the widths just
    // read are the user's and win.
    services->InitNoteMarkOffsets();
    // Only widths found in the file are put back. If it holds just "Middle", that one is set again
    // and the other three stay as the reset left them.
    for (int i = 0; i < DefaultTieSlurWidths::kCount; ++i) {
        if (widthRead[i])
            DefaultTieSlurWidths::Set(i, widths[i]);
    }
}

void CIniFile_EditEnv::LoadGeneral()
{
    // A stored value counts as on when it is above 0, so 0 and negative numbers are off. The
    // default applies only when the key is missing.
    auto flag = [this](const char* key, int def) { return GetInt(kGeneral, key, def) > 0; };
    auto number = [this](const char* key, int def) { return GetInt(kGeneral, key, def); };

    Pref::SetState_HidenObjectVisible(flag("HidenObject", 0));
    // No command of the window shows or hides control points: a first start, whose file has no such key,
    // keeps them shown, or the handles of selected shapes, curves and texts would never be seen.
    Pref::SetState_CtrlPointVisible(flag("CtrlPoint", 1));
    Pref::SetState_ErrorVisible(flag("Error", 0));
    Pref::SetState_MIDIMessageVisible(flag("MIDIMessage", 0));
    Pref::SetState_PageLimitVisible(flag("PageLimit", 0));
    Pref::SetState_EmptyBarRestVisible(flag("RestVisible", 1));
    Pref::SetState_PageNumVisible(flag("PageNum", 1));
    Pref::SetState_MeasNumVisible(flag("MeasNum", 1));
    Pref::SetState_StaffNameVisible(flag("StaffName", 0));
    Pref::SetState_EditingNotePlay(flag("EditingNotePlay", 1));
    Pref::SetState_TracePlayPosition(flag("TracePlayPos", 1));
    Pref::SetState_JumpOriginalPosition(flag("JumpOriginalPos", 0));
    Pref::SetState_RepeatPlay(flag("RepeatPlay", 0));
    // Shown only for exactly 1: a stored 2 hides the ruler, whereas the "!= 0" settings further
    // down take any number but 0 as on.
    Pref::SetState_RulerVisible(number("Ruler", 0) == 1);
    Pref::SetState_RulerKind(InRange(number("RulerKind", 1), 0, 1, 1));
    // Only one staff size is printed any more, whatever an older file says.
    Pref::SetState_Print5LineSize(2);
    // Kinds 2 to 8 are accepted; a stored 9 or 1 falls back to 5.
    Pref::SetState_RecordNoteKind(InRange(number("MidiQuantizeNoteKind", 5), 2, 8, 5));
    Pref::SetState_RehearsalMarkPos(number("RehearsalMark", 0));
    Pref::SetState_ChangeMeasWidth(number("ChangeMeasWidth", 0) != 0);
    Pref::SetState_ChangeBlockMeasCount(number("ChangeBlockMeasCount", 0) != 0);
    Pref::SetState_ChangeBlockNum(number("ChangeBlockNum", 1) != 0);
    Pref::SetState_MagneticStaffPos(number("MagneticStaffPos", 0) != 0);
    Pref::SetState_Edit_MIDIInputKind(InRange(number("MIDIInputKind", 0), 0, 1, 0));
    Pref::SetState_Edit_NoteSpaceSetDefVal(InRange(number("NSSDefVal", 1), 0, 1, 1));
    Pref::SetState_Edit_ScreenZoom(InRange(number("ScreenZoom", 100), 10, 400, 100));
    Pref::SetState_Edit_CresSpace(InRange(number("CresSpace", 4), 1, 16, 4));
    CMString shortkeys = GetString(kGeneral, QStringLiteral("ShortkeyFileName"), CMString());
    // An empty name is treated like a missing key, so the state ends up with a shortcut file name
    // in either case.
    if (shortkeys.isEmpty())
        shortkeys = QStringLiteral("/KelEnv/ShortKey/default.ini");
    Pref::SetState_ShortKeyFileName(shortkeys);
    Pref::SetState_QuickStart(number("QuickStart", 1) == 1);
    // The default -1 turns into an unsigned value with every bit set. SaveGeneral casts the other
    // way, so such a value is stored as -1 and comes back unchanged.
    Pref::SetState_ToolBarValue(static_cast<unsigned int>(number("GeneralToolBar", -1)));
    Pref::SetState_PlayPosMode(number("PlayPosMode", 1) == 1);
}

void CIniFile_EditEnv::LoadBackground()
{
    CEnvServices* services = CEnvServices::Get();
    // Without a theme there is nothing to receive a background, and the stored section is left
    // unread.
    if (!services->HasTheme())
        return;
    const struct
    {
        CEnvServices::Background which;
        const char* image;
        const char* mode;
        const char* color;
    } backgrounds[] = {
        {CEnvServices::kDesktop, "DesktopImage", "DesktopImageViewMode", "DesktopColor"},
        {CEnvServices::kPaper, "PaperImage", "PaperImageViewMode", "PaperColor"},
    };
    for (const auto& background : backgrounds) {
        const CMString image = GetString(kBackground, background.image, CMString());
        // The image name decides which kind of background is meant; the colour is looked at only
        // when there is no name. If an image is named but its file is gone, neither branch applies
        // and the present background stays.
        if (image.isEmpty()) {
            const int color = GetInt(kBackground, background.color, kKeep);
            if (color != kKeep)
                services->SetBackgroundColor(background.which, CMColorRef(static_cast<unsigned int>(color)));
        } else if (CMFile::FileExists(image)) {
            services->SetBackgroundImageName(background.which, image);
            services->SetBackgroundImageDrawMode(background.which, GetInt(kBackground, background.mode, 0));
        }
    }
}

void CIniFile_EditEnv::LoadTuplet()
{
    CScTupletDefInfo* tuplet = Pref::GetTupletDefInfo();
    // Each key is tested on its own, so a file holding only some of them changes just those and
    // leaves the other tuplet defaults alone.
    auto read = [this](const char* key) { return GetInt(kTuplet, key, kKeep); };
    int value = read("TupletType");
    if (value != kKeep)
        tuplet->SetTupletType(value);
    value = read("StdTupletType");
    if (value != kKeep)
        tuplet->SetStandardTupletType(value);
    const int value1 = read("NonStdTupletValue1");
    const int value2 = read("NonStdTupletValue2");
    // The setter takes both numbers at once, so they are applied only as a pair. If one of them is
    // missing, the old pair stays, rather than a mix of old and new.
    if (value1 != kKeep && value2 != kKeep)
        tuplet->SetNoneStandardTupletValue(value1, value2);
    value = read("TupletVisible");
    if (value != kKeep)
        tuplet->SetTupletVisible(value != 0);
    value = read("BraceDispType");
    if (value != kKeep)
        tuplet->SetBraceDispType(value);
    value = read("NumDispType");
    if (value != kKeep)
        tuplet->SetNumDispType(value);
    value = read("SecondNumVisible");
    if (value != kKeep)
        tuplet->SetSecondNumVisible(value != 0);
    value = read("ToNoteHead_Visible");
    if (value != kKeep)
        tuplet->SetToNoteHead_Visible(value != 0);
    const CMString text = GetString(kTuplet, QStringLiteral("TupletString"), CMString());
    // An empty text is what a missing key gives, so it leaves the present text in place.
    if (!text.isEmpty())
        tuplet->SetTupletViewString(text);
}

void CIniFile_EditEnv::LoadDrumSet()
{
    CIniFile_Drum drums(GetEnvRoot() + QStringLiteral("/KelEnv/Library/InstrumentDrum.ini"),
                        QStringLiteral("Drum Set"));
    // Without a stored kit every key would read as unused and the built-in kit would be emptied.
    if (!drums.FindSection(drums.GetSectionName()))
        return;
    for (int key = 0; key < DefaultDrumTable::kKeyCount; ++key) {
        // Works on a copy of the built-in entry, which is why it has to be handed back with
        // SetEntry. Whatever the file does not supply keeps its built-in value.
        CDrumInfo entry = DefaultDrumTable::GetEntry(key);
        entry.m_bUsed = drums.IsDrumUsed(key);
        // For an unused key only the flag changes; its mouse setting, head and position stay those
        // of the built-in kit.
        if (entry.m_bUsed) {
            entry.m_bMouse = drums.IsDrumMouse(key);
            const int head = drums.GetDrumHead(key);
            // A used key without a stored head keeps the built-in one. The position has no such
            // test: a missing one reads as 0.
            if (head != -1)
                entry.m_nHead = head;
            entry.m_nPos = drums.GetDrumPos(key);
        }
        DefaultDrumTable::SetEntry(key, entry);
    }
}

void CIniFile_EditEnv::LoadPlayAndAutoSave()
{
    // The setters share one signature, so a table of key and function pointer covers them all. A
    // new integer setting needs a row here and a matching line in SavePlayAndAutoSave.
    const struct
    {
        const char* key;
        void (*set)(const int&);
    } playSet[] = {
        {"NoteUnit", &Pref::SetState_PlaySet_NoteUnit},   {"Channel1", &Pref::SetState_PlaySet_Channel1},
        {"Pitch1", &Pref::SetState_PlaySet_Pitch1},       {"Pitch2", &Pref::SetState_PlaySet_Pitch2},
        {"Velocity1", &Pref::SetState_PlaySet_Velocity1}, {"Velocity2", &Pref::SetState_PlaySet_Velocity2},
    };
    for (const auto& entry : playSet) {
        const int value = GetInt(kPlaySet, entry.key, kKeep);
        if (value != kKeep)
            entry.set(value);
    }

    CEnvServices* services = CEnvServices::Get();
    // Unlike the values above, a missing volume is not skipped but becomes 67. Stored numbers are
    // pulled to the nearest bound: 0 becomes 1 and 250 becomes 100.
    const int volume = qBound(1, GetInt(kVolume, QStringLiteral("Value"), kDefaultVolume), 100);
    if (services->HasMidiPlayer())
        services->SetMasterVolume(volume);

    // A second table is needed because these setters take a bool, and a pointer to one does not
    // fit the integer table.
    const struct
    {
        const char* key;
        void (*set)(const bool&);
    } playFlags[] = {
        {"TestPlay", &Pref::SetState_Play_TestPlay},
        {"PlayMetronome", &Pref::SetState_Play_PlayMetronome},
        {"RecordMetronome", &Pref::SetState_Play_RecordMetronome},
    };
    for (const auto& entry : playFlags) {
        const int value = GetInt(kPlay, entry.key, kKeep);
        if (value != kKeep)
            entry.set(value > 0);
    }

    int value = GetInt(kAutoSave, QStringLiteral("AutoSave"), kKeep);
    if (value != kKeep)
        Pref::SetState_AutoSave_AutoSave(value > 0);
    value = GetInt(kAutoSave, QStringLiteral("SaveTime"), kKeep);
    // Limited to 1 to 60, so 0 becomes 1 and 90 becomes 60. The mode below is handled differently:
    // anything but 0 or 1 falls back to 0.
    if (value != kKeep)
        Pref::SetState_AutoSave_SaveTime(qBound(1, value, 60));
    value = GetInt(kAutoSave, QStringLiteral("SaveMode"), kKeep);
    if (value != kKeep)
        Pref::SetState_AutoSave_SaveMode(InRange(value, 0, 1, 0));
    // Set without a test, so a missing key clears the path.
    Pref::SetState_AutoSave_SavePath(GetString(kAutoSave, QStringLiteral("SavePath"), CMString()));
}

void CIniFile_EditEnv::SaveEditEnv()
{
    RemoveSection(kInfo);
    AddInt(kInfo, QStringLiteral("Version"), kWrittenVersion);
    SaveGeneral();
    SaveBackground();
    RemoveSection(kTieSlur);
    for (int i = 0; i < DefaultTieSlurWidths::kCount; ++i)
        AddInt(kTieSlur, kTieSlurKeys[i], DefaultTieSlurWidths::Get(i));
    SaveCustomToolBar();
    SaveFloatingPos();
    SaveTuplet();
    SavePlayAndAutoSave();
    // Nothing is added under this name afterwards, so the section disappears from the saved
    // settings.
    RemoveSection(QStringLiteral("MidiOpen"));

    CEnvServices* services = CEnvServices::Get();
    // These last two keys belong to the general section, which SaveGeneral removes and refills.
    // Written before that call, they would be lost.
    AddString(kGeneral, QStringLiteral("MIDIDeviceName"), Pref::GetState_MIDIDeviceName());
    int playMode = Pref::GetState_UsingDeviceID();
    // In notation mode with a player, the mode the synthesizer is in now is stored in place of the
    // preference. LoadEditEnv hands it back to CheckSynthMode under the same two conditions.
    if (ApplicationMode::Get() == ApplicationMode::kNotation && services->HasMidiPlayer())
        playMode = services->GetSynthMode();
    AddInt(kGeneral, QStringLiteral("PlayMode"), playMode);
}

void CIniFile_EditEnv::SaveGeneral()
{
    RemoveSection(kGeneral);
    // Flags go through the int parameter and are stored as 1 or 0, which suits the tests for ">
    // 0", "== 1" and "!= 0" on loading.
    auto put = [this](const char* key, int value) { AddInt(kGeneral, key, value); };
    put("HidenObject", Pref::GetState_HidenObjectVisible());
    put("CtrlPoint", Pref::GetState_CtrlPointVisible());
    put("Error", Pref::GetState_ErrorVisible());
    put("MIDIMessage", Pref::GetState_MIDIMessageVisible());
    put("PageLimit", Pref::GetState_PageLimitVisible());
    put("RestVisible", Pref::GetState_EmptyBarRestVisible());
    put("PageNum", Pref::GetState_PageNumVisible());
    put("MeasNum", Pref::GetState_MeasNumVisible());
    put("StaffName", Pref::GetState_StaffNameVisible());
    put("EditingNotePlay", Pref::GetState_EditingNotePlay());
    put("TracePlayPos", Pref::GetState_TracePlayPosition());
    put("JumpOriginalPos", Pref::GetState_JumpOriginalPosition());
    put("RepeatPlay", Pref::GetState_RepeatPlay());
    put("Ruler", Pref::GetState_RulerVisible());
    put("RulerKind", Pref::GetState_RulerKind());
    put("PageViewMode", Pref::GetState_PageViewMode());
    put("Print5LineSize", Pref::GetState_Print5LineSize());
    put("EditCaretColor", static_cast<int>(Pref::GetState_EditCaretBrush().GetColor().GetRGBValue()));
    put("PlayCaretColor", static_cast<int>(Pref::GetState_PlayCaretBrush().GetColor().GetRGBValue()));
    put("MidiQuantizeNoteKind", Pref::GetState_RecordNoteKind());
    put("RehearsalMark", Pref::GetState_RehearsalMarkPos());
    put("ChangeMeasWidth", Pref::GetState_ChangeMeasWidth());
    put("ChangeBlockMeasCount", Pref::GetState_ChangeBlockMeasCount());
    put("ChangeBlockNum", Pref::GetState_ChangeBlockNum());
    put("MagneticStaffPos", Pref::GetState_MagneticStaffPos());
    put("MIDIInputKind", Pref::GetState_Edit_MIDIInputKind());
    put("NSSDefVal", Pref::GetState_Edit_NoteSpaceSetDefVal());
    put("ScreenZoom", Pref::GetState_Edit_ScreenZoom());
    put("CresSpace", Pref::GetState_Edit_CresSpace());
    AddString(kGeneral, QStringLiteral("ShortkeyFileName"), Pref::GetState_ShortKeyFileName());
    put("QuickStart", Pref::GetState_QuickStart());
    put("GeneralToolBar", static_cast<int>(Pref::GetState_ToolBarValue()));
    put("PlayPosMode", Pref::GetState_PlayPosMode());
}

void CIniFile_EditEnv::SaveBackground()
{
    CEnvServices* services = CEnvServices::Get();
    // Leaves before the section is removed, so a run without a theme keeps the backgrounds stored
    // earlier.
    if (!services->HasTheme())
        return;
    RemoveSection(kBackground);
    const struct
    {
        CEnvServices::Background which;
        const char* image;
        const char* mode;
        const char* color;
    } backgrounds[] = {
        {CEnvServices::kDesktop, "DesktopImage", "DesktopImageViewMode", "DesktopColor"},
        {CEnvServices::kPaper, "PaperImage", "PaperImageViewMode", "PaperColor"},
    };
    for (const auto& background : backgrounds) {
        const CMString image = services->GetBackgroundImageName(background.which);
        // Either an image with its mode or a colour is written, not both. The missing image key is
        // what makes LoadBackground turn to the colour.
        if (!image.isEmpty()) {
            AddString(kBackground, background.image, image);
            AddInt(kBackground, background.mode, services->GetBackgroundImageDrawMode(background.which));
        } else {
            AddInt(kBackground, background.color,
                   PackedColor(services->GetBackgroundColor(background.which)));
        }
    }
}

void CIniFile_EditEnv::SaveCustomToolBar()
{
    CEnvServices* services = CEnvServices::Get();
    // As with the backgrounds, returning before the removal keeps the stored tool bar when there
    // is none to ask.
    if (!services->HasCustomToolBar())
        return;
    RemoveSection(kToolBar);
    // Holds the place of the count, which is known only after the loop has skipped the gaps.
    AddInt(kToolBar, QStringLiteral("Count"), 0);
    const QList<QObject*> actions = services->GetCustomToolBarActions();
    int written = 0;
    // The limit applies to positions, not to buttons written, so gaps use it up as well.
    for (int position = 0; position < actions.size() && position < kMaxToolBarButtons; ++position) {
        QObject* action = actions.at(position);
        // A null action is a gap. Commands are numbered without holes while their positions keep
        // the gap: for A, null, B the entries are 0 (A at position 0) and 1 (B at position 2), and
        // Count becomes 2.
        if (!action)
            continue;
        AddString(kToolBar, Key("ButtonCommand%d", written), action->objectName());
        AddInt(kToolBar, Key("ButtonPos%d", written), position);
        ++written;
    }
    ReplaceInt(kToolBar, QStringLiteral("Count"), written);
}

void CIniFile_EditEnv::SaveFloatingPos()
{
    RemoveSection(kFloating);
    CEnvServices* services = CEnvServices::Get();
    for (int kind = 27; kind >= 0; --kind) {
        QRect frame;
        bool visible = false;
        // A kind for which no window is reported gets no keys at all, and since the section was
        // removed, its earlier place is dropped too.
        if (!services->GetToolWindow(kind, &frame, &visible))
            continue;
        // Kind 0 has no place of its own to store, so both coordinates are written as -1 whatever
        // its frame says.
        const int x = kind == 0 ? -1 : frame.left();
        const int y = kind == 0 ? -1 : frame.top();
        // Kinds 3 to 17 record that they are shown by naming their number here; the other kinds
        // use the "SHMode" key below. A visible kind 16 at 100, 50 sized 300 by 200 gives
        // SubWindowKind 16, Kind16_X 100, Kind16_Y 50, Kind16_Width 300 and Kind16_Height 200, and
        // no Kind16_SHMode.
        if (visible && kind >= 3 && kind <= 17)
            AddInt(kFloating, QStringLiteral("SubWindowKind"), kind);
        AddInt(kFloating, Key("Kind%d_X", kind), x);
        AddInt(kFloating, Key("Kind%d_Y", kind), y);
        // Only kinds 15 to 17 and 20 have their size stored; for the others the position is
        // enough. Kind 20 gets both a size and a "SHMode".
        if ((kind >= 15 && kind <= 17) || kind == 20) {
            AddInt(kFloating, Key("Kind%d_Width", kind), frame.width());
            AddInt(kFloating, Key("Kind%d_Height", kind), frame.height());
        }
        if (kind < 3 || kind > 17)
            AddInt(kFloating, Key("Kind%d_SHMode", kind), visible ? 1 : 0);
    }
}

void CIniFile_EditEnv::SaveTuplet()
{
    RemoveSection(kTuplet);
    const CScTupletDefInfo* tuplet = Pref::GetTupletDefInfo();
    AddInt(kTuplet, QStringLiteral("TupletType"), tuplet->GetTupletType());
    AddInt(kTuplet, QStringLiteral("StdTupletType"), tuplet->GetStandardTupletType());
    // Both numbers are written every time, because LoadTuplet ignores one without the other.
    AddInt(kTuplet, QStringLiteral("NonStdTupletValue1"), tuplet->GetNoneStandardTupletValue1());
    AddInt(kTuplet, QStringLiteral("NonStdTupletValue2"), tuplet->GetNoneStandardTupletValue2());
    AddInt(kTuplet, QStringLiteral("TupletVisible"), tuplet->IsTupletVisible());
    AddInt(kTuplet, QStringLiteral("BraceDispType"), tuplet->GetBraceDispType());
    AddInt(kTuplet, QStringLiteral("NumDispType"), tuplet->GetNumDispType());
    AddInt(kTuplet, QStringLiteral("SecondNumVisible"), tuplet->IsSecondNumVisible());
    AddInt(kTuplet, QStringLiteral("ToNoteHead_Visible"), tuplet->IsToNoteHead_Visible());
    AddString(kTuplet, QStringLiteral("TupletString"), tuplet->GetTupletViewString());
}

void CIniFile_EditEnv::SavePlayAndAutoSave()
{
    RemoveSection(kPlaySet);
    AddInt(kPlaySet, QStringLiteral("NoteUnit"), Pref::GetState_PlaySet_NoteUnit());
    AddInt(kPlaySet, QStringLiteral("Channel1"), Pref::GetState_PlaySet_Channel1());
    AddInt(kPlaySet, QStringLiteral("Pitch1"), Pref::GetState_PlaySet_Pitch1());
    AddInt(kPlaySet, QStringLiteral("Pitch2"), Pref::GetState_PlaySet_Pitch2());
    AddInt(kPlaySet, QStringLiteral("Velocity1"), Pref::GetState_PlaySet_Velocity1());
    AddInt(kPlaySet, QStringLiteral("Velocity2"), Pref::GetState_PlaySet_Velocity2());

    CEnvServices* services = CEnvServices::Get();
    RemoveSection(kVolume);
    // The key is written even without a player, with 67 standing in for the volume that cannot be
    // asked for.
    AddInt(kVolume, QStringLiteral("Value"),
           services->HasMidiPlayer() ? services->GetMasterVolume() : kDefaultVolume);

    RemoveSection(kPlay);
    AddInt(kPlay, QStringLiteral("TestPlay"), Pref::GetState_Play_TestPlay());
    AddInt(kPlay, QStringLiteral("PlayMetronome"), Pref::GetState_Play_PlayMetronome());
    AddInt(kPlay, QStringLiteral("RecordMetronome"), Pref::GetState_Play_RecordMetronome());

    RemoveSection(kAutoSave);
    AddInt(kAutoSave, QStringLiteral("AutoSave"), Pref::GetState_AutoSave_AutoSave());
    AddInt(kAutoSave, QStringLiteral("SaveTime"), Pref::GetState_AutoSave_SaveTime());
    AddInt(kAutoSave, QStringLiteral("SaveMode"), Pref::GetState_AutoSave_SaveMode());
    AddString(kAutoSave, QStringLiteral("SavePath"), Pref::GetState_AutoSave_SavePath());
}

CMString CIniFile_EditEnv::GetTempFolder()
{
    return GetEnvRoot() + QStringLiteral("/KelEnv/TempFiles");
}

QStringList CIniFile_EditEnv::VisibleFiles(const CMString& folder)
{
    QStringList files;
    CMFileFind finder;
    // A folder that cannot be searched gives an empty list, so callers cannot tell it from a
    // folder without visible files.
    if (!finder.FindFiles(folder))
        return files;
    while (finder.FindNextFile()) {
        const CMString path = finder.GetFilePath();
        if (CMFile::IsVisible(path))
            files << path;
    }
    return files;
}

bool CIniFile_EditEnv::HasTempFiles()
{
    return !VisibleFiles(GetTempFolder()).isEmpty();
}

CMString CIniFile_EditEnv::GetTempFileAt(int index)
{
    // The folder is listed anew on each call, so an index holds only as long as the folder does
    // not change. After a file is deleted, the same index may name another file or, past the end,
    // give an empty path.
    const QStringList files = VisibleFiles(GetTempFolder());
    return index >= 0 && index < files.size() ? CMString(files.at(index)) : CMString();
}

void CIniFile_EditEnv::ClearTempFiles()
{
    // Goes through DeleteFolderFiles, so the folder check there applies here as well.
    DeleteFolderFiles(GetTempFolder());
}

void CIniFile_EditEnv::DeleteFolderFiles(const CMString& folder)
{
    // Compared after resolving links, so that neither ".." nor a linked folder reaches outside.
    const QString temp = QFileInfo(GetTempFolder()).canonicalFilePath();
    const QString target = QFileInfo(folder).canonicalFilePath();
    // Qt returns an empty canonical path for something that does not exist. Without this test two
    // empty paths would count as equal, and an empty temporary path would turn the prefix below
    // into "/", which every absolute Unix path starts with.
    if (temp.isEmpty() || target.isEmpty())
        return;
    // The slash after the folder name matters: with it, a neighbour such as "TempFiles2" does not
    // pass as lying inside "TempFiles". The folder itself has no slash at its end and therefore
    // needs the separate comparison.
    if (target != temp && !target.startsWith(temp + QLatin1Char('/')))
        return;
    // The list is complete before the first file is removed, so deleting does not disturb a
    // running search. Files that IsVisible rejects are not in it and stay.
    for (const QString& path : VisibleFiles(target))
        CMFile::Remove(path);
}

void CIniFile_EditEnv::DeleteTempFile(const CMString& name)
{
    // Only a plain file name is taken. A slash would lead into another folder, and the two dot
    // names stand for folders themselves.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return;
    const QFileInfo info(GetTempFolder() + QLatin1Char('/') + name);
    // The link test is needed beside isFile, which follows a link and reports on its target.
    // Folders and names that do not exist fail isFile and are left alone.
    if (info.isSymLink() || !info.isFile())
        return;
    CMFile::Remove(info.filePath());
}
