#pragma once

#include <QException>

// The engine's one exception. It carries nothing: a failed check only says "this page's tables are
// inconsistent"; the recognition run catches it around each attempt and resets the engine.
class OCRException : public QException
{
public:
    OCRException() = default;
    OCRException(const OCRException&) = default;
    ~OCRException() override;

    void raise() const override;
    OCRException* clone() const override;
};

// Thrown when an engine buffer cannot be had. It is an OCRException, so callers that only know the
// engine exception still catch it, but the pipeline driver turns it into the page result "error"
// instead of letting a large page end in an unexplained failure.
class EngineMemoryError : public OCRException
{
public:
    EngineMemoryError() = default;
    EngineMemoryError(const EngineMemoryError&) = default;
    ~EngineMemoryError() override;

    void raise() const override;
    EngineMemoryError* clone() const override;
};

// Result texts of the pipeline (compared by content); a stage that ends the page early returns one.
extern const char kEngineUserStop[]; // "UserStop"
extern const char kEngineError[];    // "error"

[[noreturn]] void ThrowOcrException();
[[noreturn]] void ThrowEngineMemoryError();

// The engine's invariant check; active in every build. The condition is evaluated exactly once.
inline int OcrAssert(bool bCondition)
{
    if (!bCondition)
        ThrowOcrException();
    return 0;
}

// Stands in the default branch of switches over engine type codes. Neither argument is kept.
[[noreturn]] void ThrowProgError(const char* pszName, int nLine);
