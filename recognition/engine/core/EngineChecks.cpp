/*
 * Defines the engine's exception types, the functions that throw them and the pipeline's result
 * texts.
 */
#include "recognition/engine/core/EngineChecks.h"

const char kEngineUserStop[] = "UserStop";
const char kEngineError[] = "error";

OCRException::~OCRException() = default;

void OCRException::raise() const
{
    throw *this;
}

OCRException* OCRException::clone() const
{
    return new OCRException(*this);
}

EngineMemoryError::~EngineMemoryError() = default;

// Repeated here because throw *this throws the static type: the inherited version would throw a
// plain OCRException and lose the memory error.
void EngineMemoryError::raise() const
{
    throw *this;
}

EngineMemoryError* EngineMemoryError::clone() const
{
    return new EngineMemoryError(*this);
}

void ThrowOcrException()
{
    throw OCRException();
}

void ThrowEngineMemoryError()
{
    throw EngineMemoryError();
}

void ThrowProgError(const char*, int)
{
    throw OCRException();
}
