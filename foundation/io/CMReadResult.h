#pragma once

#include <QString>
#include <QtGlobal>

// What a reader of outside data (a file, a stream chunk, an ini text) tells its caller. A read either took
// everything (ok), took what it could and dropped a named part (partial: the data is usable, the message says
// what is missing), or could not be used (failed). The byte offset says where the reader met the damage, -1
// when it is not known or nothing went wrong. Cheap to return: an ok result holds no text.
class CMReadResult
{
public:
    enum class Status
    {
        kOk,
        kPartial,
        kFailed,
    };

    CMReadResult() = default;

    static CMReadResult Ok() { return CMReadResult(); }
    static CMReadResult Partial(const QString& dropped, qint64 offset = -1)
    {
        return CMReadResult(Status::kPartial, dropped, offset);
    }
    static CMReadResult Failed(const QString& message, qint64 offset = -1)
    {
        return CMReadResult(Status::kFailed, message, offset);
    }

    Status GetStatus() const { return m_status; }
    bool IsOk() const { return m_status == Status::kOk; }
    bool IsPartial() const { return m_status == Status::kPartial; }
    bool IsFailed() const { return m_status == Status::kFailed; }
    // Ok or partial: the caller may keep what was read.
    bool IsUsable() const { return m_status != Status::kFailed; }

    // What was dropped (partial) or why the read failed; empty for ok.
    const QString& GetMessage() const { return m_message; }
    // Byte (or, for text, character) offset of the damage from the start of what was read; -1 when unknown.
    qint64 GetOffset() const { return m_nOffset; }

    // Folds a later step's result into this one: the worse status wins, messages are joined with "; " and the
    // first known offset stays, so the caller sees every part that was dropped and where the damage began.
    void Merge(const CMReadResult& other)
    {
        if (other.IsOk())
            return;
        if (other.m_status > m_status)
            m_status = other.m_status;
        if (!other.m_message.isEmpty())
            m_message =
                m_message.isEmpty() ? other.m_message : m_message + QStringLiteral("; ") + other.m_message;
        if (m_nOffset < 0)
            m_nOffset = other.m_nOffset;
    }

    bool operator==(const CMReadResult& other) const
    {
        return m_status == other.m_status && m_message == other.m_message && m_nOffset == other.m_nOffset;
    }
    bool operator!=(const CMReadResult& other) const { return !(*this == other); }

private:
    CMReadResult(Status status, const QString& message, qint64 offset)
        : m_status(status), m_message(message), m_nOffset(offset)
    {
    }

    Status m_status = Status::kOk;
    QString m_message;
    qint64 m_nOffset = -1;
};
