/*
 * Carries the view state between an ini file and the running program: loading pushes stored values
 * into the preferences and tool windows, saving collects them back into the file's sections. Both
 * directions begin in OpenByName, which picks the standard or the override file from process-wide
 * strings, so an override has to be set before the load or save it should affect. SaveViewEnv only
 * fills the entries; SaveAtExit then calls Save and reports its result.
 */
#include "settings/env/CIniFile_ViewEnv.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/services/CEnvServices.h"

namespace {

// String table 1 entry of the view file's name ("/View.ini"); table 7 entry appended to an override prefix.
constexpr int kViewFileNameId = 34;
constexpr int kOverrideSuffixId = 35;

const QString kInfo = QStringLiteral("INI File Info");
const QString kGeneral = QStringLiteral("Preference_General");
const QString kFloating = QStringLiteral("FloatingPos");

// Shared by all instances; an empty name selects the standard view file.
CMString gOverrideName;
CMString gOverrideVersion;

using Pref = CDlgPreference_General;

CMString Key(const char* format, int kind)
{
    return QString::asprintf(format, kind);
}

bool HasSize(int kind)
{
    // Only these three kinds have their width and height stored and restored.
    return kind >= 15 && kind <= 17;
}

} // namespace

const char* const CIniFile_ViewEnv::kVersion = "3.01";

CIniFile_ViewEnv::CIniFile_ViewEnv() = default;

CIniFile_ViewEnv::~CIniFile_ViewEnv() = default;

void CIniFile_ViewEnv::SetViewEnvOverride(const CMString& prefix, const CMString& version)
{
    // Clearing first means that a refused prefix leaves no earlier override in force.
    gOverrideName.clear();
    gOverrideVersion.clear();
    if (prefix.isEmpty() || prefix.contains(QLatin1Char('/')) || prefix == QLatin1String(".") ||
        prefix == QLatin1String(".."))
        return;
    gOverrideName = prefix + LoadTableString(7, kOverrideSuffixId);
    gOverrideVersion = version;
}

CMString CIniFile_ViewEnv::GetOverrideName()
{
    return gOverrideName;
}

void CIniFile_ViewEnv::LoadAtStartUp()
{
    CIniFile_ViewEnv file;
    file.LoadViewEnv();
}

bool CIniFile_ViewEnv::SaveAtExit()
{
    CIniFile_ViewEnv file;
    file.SaveViewEnv();
    // The result is kept before the modified flag is cleared, so the caller still learns of a
    // failed write.
    const bool saved = file.Save();
    file.SetModified(false);
    return saved;
}

void CIniFile_ViewEnv::OpenByName()
{
    RemoveAll();
    SetModified(false);
    // The override file stays in the environment folder beside the standard one: a name from a caller
    // never chooses a place of its own.
    if (gOverrideName.isEmpty())
        SetEnvFolder(QStringLiteral("/KelEnv") + LoadTableString(1, kViewFileNameId), false);
    else
        SetEnvFolder(QStringLiteral("/KelEnv/") + gOverrideName, false);
}

void CIniFile_ViewEnv::LoadViewEnv()
{
    OpenByName();
    m_strVersion = GetString(kInfo, QStringLiteral("Version"), CMString());
    LoadPreferences();
    LoadFloatingPos();
}

void CIniFile_ViewEnv::LoadPreferences()
{
    // The last argument is the value for a missing key. Flags count as set only when the stored
    // number is exactly 1.
    Pref::SetState_RulerVisible(GetInt(kGeneral, QStringLiteral("Ruler"), 1) == 1);
    Pref::SetState_RulerKind(GetInt(kGeneral, QStringLiteral("RulerKind"), 0));
    Pref::SetState_PageViewMode(GetInt(kGeneral, QStringLiteral("PageViewMode"), 3));
    Pref::SetState_EditState(GetInt(kGeneral, QStringLiteral("EditState"), 0) == 1);
    Pref::SetState_EditToolWindowVisible(GetInt(kGeneral, QStringLiteral("EditToolVisibleState"), 0) == 1);
    CEnvServices::Get()->SetRememberedZoom(
        static_cast<short>(GetInt(kGeneral, QStringLiteral("ZoomValue"), 100)));
    Pref::SetState_PlayPosMode(GetInt(kGeneral, QStringLiteral("PlayPosMode"), 1) == 1);
}

void CIniFile_ViewEnv::LoadFloatingPos()
{
    CEnvServices* services = CEnvServices::Get();
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        QRect frame;
        bool visible = false;
        // Only the return value matters here: kinds the service does not report are skipped, and
        // the frame and visibility it fills in are not used when loading.
        if (!services->GetToolWindow(kind, &frame, &visible))
            continue;
        const int x = GetInt(kFloating, Key("Kind%d_X", kind), -1);
        const int y = GetInt(kFloating, Key("Kind%d_Y", kind), -1);
        const int width = GetInt(kFloating, Key("Kind%d_Width", kind), -1);
        const int height = GetInt(kFloating, Key("Kind%d_Height", kind), -1);
        int shown = GetInt(kFloating, Key("Kind%d_SHMode", kind), -1);
        // In this mode the stored visibility is overruled and each reported window is shown.
        if (ApplicationMode::Get() == ApplicationMode::kNone)
            shown = 1;
        // A position is applied only when both coordinates are present, and a size only together
        // with a position. Kind 0 is never moved, which matches the -1 that SaveViewEnv writes for
        // it.
        if (x != -1 && y != -1 && kind != 0) {
            services->MoveToolWindow(kind, QPoint(x, y));
            if (width != -1 && height != -1 && HasSize(kind))
                services->ResizeToolWindow(kind, QSize(width, height));
        }
        // The file holds 0 or 1 while the service takes 2 or 1, so a stored 0 becomes 2. Without
        // an entry, kinds 0, 2 and 21 are shown and the others keep their state.
        if (shown != -1)
            services->SetToolWindowShowState(kind, shown != 0 ? 1 : 2);
        else if (kind == 0 || kind == 2 || kind == 21)
            services->SetToolWindowShowState(kind, 1);
    }
}

void CIniFile_ViewEnv::SaveViewEnv()
{
    OpenByName();
    RemoveSection(kInfo);
    AddString(kInfo, QStringLiteral("Version"),
              gOverrideName.isEmpty() ? CMString(kVersion) : gOverrideVersion);

    RemoveSection(kGeneral);
    AddInt(kGeneral, QStringLiteral("Ruler"), Pref::GetState_RulerVisible());
    AddInt(kGeneral, QStringLiteral("RulerKind"), Pref::GetState_RulerKind());
    AddInt(kGeneral, QStringLiteral("PageViewMode"), Pref::GetState_PageViewMode());
    AddInt(kGeneral, QStringLiteral("EditState"), Pref::GetState_EditState());
    AddInt(kGeneral, QStringLiteral("EditToolVisibleState"), Pref::GetState_EditToolWindowVisible());
    AddInt(kGeneral, QStringLiteral("ZoomValue"), CEnvServices::Get()->GetRememberedZoom());
    AddInt(kGeneral, QStringLiteral("PlayPosMode"), Pref::GetState_PlayPosMode());

    // Dropping the section first keeps no stale entries of windows that are not written below.
    RemoveSection(kFloating);
    CEnvServices* services = CEnvServices::Get();
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        // These kinds get no entries, so a later load finds neither position nor visibility for
        // them.
        if (kind >= 3 && kind <= 14)
            continue;
        QRect frame;
        bool visible = false;
        if (!services->GetToolWindow(kind, &frame, &visible))
            continue;
        AddInt(kFloating, Key("Kind%d_X", kind), kind == 0 ? -1 : frame.left());
        AddInt(kFloating, Key("Kind%d_Y", kind), kind == 0 ? -1 : frame.top());
        AddInt(kFloating, Key("Kind%d_SHMode", kind), visible ? 1 : 0);
        if (HasSize(kind)) {
            AddInt(kFloating, Key("Kind%d_Width", kind), frame.width());
            AddInt(kFloating, Key("Kind%d_Height", kind), frame.height());
        }
    }
}
