#include "score/services/ScClefQuestion.h"

namespace {
ScClefQuestion gCancellingClefQuestion;
ScClefQuestion* gpClefQuestion = nullptr;
} // namespace

ScClefQuestion::~ScClefQuestion() = default;

ScClefQuestion* ScClefQuestion::Get()
{
    return gpClefQuestion ? gpClefQuestion : &gCancellingClefQuestion;
}

void ScClefQuestion::Register(ScClefQuestion* question)
{
    gpClefQuestion = question;
}

void ScClefQuestion::Reset()
{
    gpClefQuestion = nullptr;
}
