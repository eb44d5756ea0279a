#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <functional>

namespace kit {

// "02 00 41 00": the form in which stored bytes are compared, so a failing test shows them readably.
QString Hex(const QByteArray& bytes);
QByteArray FromHex(const char* spaced);

// Runs a writer against an in-memory device and returns what it wrote.
QByteArray Written(const std::function<bool(QIODevice*)>& write, bool* ok = nullptr);

// An open read-only device over the given bytes, for reader tests.
class ReadDevice
{
public:
    explicit ReadDevice(const QByteArray& bytes);
    QIODevice* get() { return &m_buffer; }
    qint64 remaining() const { return m_buffer.size() - m_buffer.pos(); }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace kit
