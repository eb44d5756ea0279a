#pragma once

// The question a clef change from the palette puts before it touches the notes after the clef: whether the
// notes keep their steps and move to the places the new clef gives them (answer 0) or keep their places on the
// staff and so change their sound (answer 1). The application registers the dialog at start-up; without it
// the question counts as cancelled, so a score edited without a window never changes its notes unasked. The
// form is that of every library's upward services (see CMAppServices).
class ScClefQuestion
{
public:
    virtual ~ScClefQuestion();

    static ScClefQuestion* Get();
    static void Register(ScClefQuestion* question);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScClefQuestion* p);
    static void Reset();

    // True when accepted, with the chosen answer in *answer; preselected is the answer offered first.
    virtual bool AskChangeClef(int preselected, int* answer) = 0;
};

// Asks nobody: the question counts as cancelled, so a score edited without a window never changes its notes unasked.
class HeadlessScClefQuestion : public ScClefQuestion
{
public:
    bool AskChangeClef(int preselected, int* answer) override { return false; }
};
