#include "settings/prefs/CDlgPreference_General.h"

#include "settings/prefs/CScTupletDefInfo.h"

#include <atomic>

namespace {

struct GeneralPreferenceStates
{
#define CM_PREFERENCE_STATE_FIELD(Type, Name, Initial) Type m_##Name = Initial;
    CM_GENERAL_PREFERENCE_STATES(CM_PREFERENCE_STATE_FIELD)
#undef CM_PREFERENCE_STATE_FIELD
#define CM_PREFERENCE_PLAY_STATE_FIELD(Type, Name, Initial) std::atomic<Type> m_##Name{Initial};
    CM_GENERAL_PREFERENCE_PLAY_STATES(CM_PREFERENCE_PLAY_STATE_FIELD)
#undef CM_PREFERENCE_PLAY_STATE_FIELD
    bool m_HidenObjectVisibleInOcr = false;
    int m_EditGroupOptionIndex = 0;
    CScTupletDefInfo m_TupletDefInfo;

    // Atomics cannot be copied: a reset stores every start value one by one.
    void Reset()
    {
#define CM_RESET_PREFERENCE_STATE(Type, Name, Initial) m_##Name = Initial;
        CM_GENERAL_PREFERENCE_STATES(CM_RESET_PREFERENCE_STATE)
#undef CM_RESET_PREFERENCE_STATE
#define CM_RESET_PREFERENCE_PLAY_STATE(Type, Name, Initial) m_##Name.store(Initial);
        CM_GENERAL_PREFERENCE_PLAY_STATES(CM_RESET_PREFERENCE_PLAY_STATE)
#undef CM_RESET_PREFERENCE_PLAY_STATE
        m_HidenObjectVisibleInOcr = false;
        m_EditGroupOptionIndex = 0;
        m_TupletDefInfo = CScTupletDefInfo();
    }
};

GeneralPreferenceStates& States()
{
    static GeneralPreferenceStates gStates;
    return gStates;
}

} // namespace

#define CM_DEFINE_PREFERENCE_STATE(Type, Name, Initial)                                                      \
    void CDlgPreference_General::SetState_##Name(const Type& value)                                          \
    {                                                                                                        \
        States().m_##Name = value;                                                                           \
    }                                                                                                        \
    Type CDlgPreference_General::GetState_##Name()                                                           \
    {                                                                                                        \
        return States().m_##Name;                                                                            \
    }
CM_GENERAL_PREFERENCE_STATES(CM_DEFINE_PREFERENCE_STATE)
#undef CM_DEFINE_PREFERENCE_STATE

#define CM_DEFINE_PREFERENCE_PLAY_STATE(Type, Name, Initial)                                                 \
    void CDlgPreference_General::SetState_##Name(const Type& value)                                          \
    {                                                                                                        \
        States().m_##Name.store(value);                                                                      \
    }                                                                                                        \
    Type CDlgPreference_General::GetState_##Name()                                                           \
    {                                                                                                        \
        return States().m_##Name.load();                                                                     \
    }
CM_GENERAL_PREFERENCE_PLAY_STATES(CM_DEFINE_PREFERENCE_PLAY_STATE)
#undef CM_DEFINE_PREFERENCE_PLAY_STATE

void CDlgPreference_General::SetState_HidenObjectVisibleInOcr(bool on)
{
    States().m_HidenObjectVisibleInOcr = on;
}

int CDlgPreference_General::GetState_EditGroupOptionIndex()
{
    return States().m_EditGroupOptionIndex;
}

CScTupletDefInfo* CDlgPreference_General::GetTupletDefInfo()
{
    return &States().m_TupletDefInfo;
}

void CDlgPreference_General::ResetStates()
{
    States().Reset();
}
