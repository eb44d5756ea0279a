/*
 * Keeps one process-wide pointer to whoever asks the clef question; Get falls back to a shared
 * headless object that declines.
 */
#include "score/services/ScClefQuestion.h"

#include "foundation/services/UnregisteredService.h"

namespace {
ScClefQuestion* gpClefQuestion = nullptr;
} // namespace

ScClefQuestion::~ScClefQuestion() = default;

ScClefQuestion* ScClefQuestion::Get()
{
    if (gpClefQuestion)
        return gpClefQuestion;
    ReportUnregisteredService("ScClefQuestion");
    static HeadlessScClefQuestion fallback;
    return &fallback;
}

void ScClefQuestion::Register(ScClefQuestion* question)
{
    gpClefQuestion = question;
}

bool ScClefQuestion::Unregister(const ScClefQuestion* p)
{
    // With A registered and then B, Unregister(A) returns false and B stays.
    if (gpClefQuestion != p)
        return false;
    gpClefQuestion = nullptr;
    return true;
}

void ScClefQuestion::Reset()
{
    gpClefQuestion = nullptr;
}
