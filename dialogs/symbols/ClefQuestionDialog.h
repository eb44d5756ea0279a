#pragma once

#include "score/services/ScClefQuestion.h"

// The score's clef question put to the user: CDlgClef, modal, without parent, offering the answer the score
// proposes. The application registers one with ScClefQuestion::Register.
class ClefQuestionDialog : public ScClefQuestion
{
public:
    bool AskChangeClef(int preselected, int* answer) override;
};
