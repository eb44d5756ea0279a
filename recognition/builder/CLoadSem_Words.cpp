// Tests on recognised words: performance words (tempo, expression, playing instructions), jump texts, the
// note head above a word, and the staff height texts are placed with.

#include "recognition/builder/CLoadSem.h"

#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"

#include <QRegularExpression>
#include <QVector>

namespace {

// Performance words. Short words that also occur inside ordinary lyrics ("and" in "hand", "Con" in
// "second", "time" in "sometimes", "tempo", "poco") count only as whole words; the others are found inside
// longer words, where they are the stem of the direction ("cresc." in "decresc."). "Andante", which the
// whole "and" no longer finds, is named for itself.
const char* const kPerformancePatterns[] = {
    "accel\\.", "Acciaccato",  "ad lib\\.",  "Allegro",  "Allregretto", "Alt\\.",    "Andante", "Andantino",
    "Coda",     "\\bCon\\b",   "con ped\\.", "cresc\\.", "decresc\\.",  "dim\\.",    "dolce",   "express",
    "Fast",     "gliss\\.",    "Largando",   "Largo",    "legato",      "loco",      "molto",   "pedal",
    "ped\\.",   "\\bpoco\\b",  "rall\\.",    "rit\\.",   "ROTA",        "sempre",    "Slowly",  "simile",
    "stacc\\.", "\\btempo\\b", "\\btime\\b", "Waltz",    "Repeat",      "\\band\\b", "Fade",
};

const char* const kJumpPatterns[] = {"\\bCoda\\b", "\\bD\\.C\\.\\b", "\\bD\\.S\\.\\b", "\\bSegno\\b"};

template <size_t N> QVector<QRegularExpression> CompilePatterns(const char* const (&patterns)[N])
{
    QVector<QRegularExpression> expressions;
    expressions.reserve(static_cast<int>(N));
    for (const char* pattern : patterns) {
        expressions.append(
            QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption));
        expressions.last().optimize();
    }
    return expressions;
}

// The expressions are compiled once per thread: a page asks thousands of words, and compiling a pattern
// costs far more than matching it.
bool MatchesAny(const QVector<QRegularExpression>& expressions, const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QRegularExpression& expression : expressions) {
        if (expression.match(text).hasMatch())
            return true;
    }
    return false;
}

} // namespace

bool CLoadSem::IsTempoOrExpressionText(const QString& text)
{
    thread_local const QVector<QRegularExpression> expressions = CompilePatterns(kPerformancePatterns);
    return MatchesAny(expressions, text);
}

bool CLoadSem::IsJumpText(const QString& text)
{
    thread_local const QVector<QRegularExpression> expressions = CompilePatterns(kJumpPatterns);
    return MatchesAny(expressions, text);
}

bool CLoadSem::FindNoteHeadAboveText(CScObject* container, int x, int y, int width, long* pOutX)
{
    if (pOutX)
        *pOutX = 0;
    auto* list = qobject_cast<CScObjectList*>(container);
    if (!list)
        return false;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* head = qobject_cast<CScNoteHead*>(sub)) {
            if (head->IsGrace())
                continue;
            const CMPoint pos = head->GetViewPos();
            const int w = head->CalcHeadSize();
            if (!(pos.y() < y && pos.x() <= x + width && x <= pos.x() + w))
                continue;
            auto* stem = qobject_cast<CScStem*>(head->GetSuperObjectOfKind(ScKind::kStem));
            if (stem && pOutX)
                *pOutX = stem->GetPosX() + width / 2 - w / 2;
            return true;
        }
        if (qobject_cast<CScObjectList*>(sub) && FindNoteHeadAboveText(sub, x, y, width, pOutX))
            return true;
    }
    return false;
}

int CLoadSem::GetStaffHeightPt() const
{
    CScScoreHeadSize* size = m_pScore ? m_pScore->GetHeadSize() : nullptr;
    return size ? size->GetStaffHeightPt() : 0;
}
