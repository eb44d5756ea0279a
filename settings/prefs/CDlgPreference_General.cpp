#include "settings/prefs/CDlgPreference_General.h"

#include "settings/prefs/CScTupletDefInfo.h"

namespace {

struct GeneralPreferenceStates
{
#define CM_PREFERENCE_STATE_FIELD(Type, Name, Initial) Type m_##Name = Initial;
    CM_GENERAL_PREFERENCE_STATES(CM_PREFERENCE_STATE_FIELD)
#undef CM_PREFERENCE_STATE_FIELD
    CScTupletDefInfo m_TupletDefInfo;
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

CScTupletDefInfo* CDlgPreference_General::GetTupletDefInfo()
{
    return &States().m_TupletDefInfo;
}

void CDlgPreference_General::ResetStates()
{
    States() = GeneralPreferenceStates();
}
