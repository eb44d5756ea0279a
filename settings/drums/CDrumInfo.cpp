/*
 * Compares drum keys by value; two are equal only when all five fields match.
 */
#include "settings/drums/CDrumInfo.h"

CDrumInfo::CDrumInfo() = default;

bool CDrumInfo::operator==(const CDrumInfo& other) const
{
    return m_strName == other.m_strName && m_bUsed == other.m_bUsed && m_bMouse == other.m_bMouse &&
           m_nHead == other.m_nHead && m_nPos == other.m_nPos;
}
