/*
 * Reads and writes whole texts through the locale's codec on top of CMFile, which does the byte
 * transfer.
 */
#include "foundation/io/CMTextFile.h"

#include <QTextCodec>

CMTextFile::CMTextFile(const CMString& path) : CMFile(path) {}

bool CMTextFile::Open(int mode)
{
    if (!CMFile::Open(mode))
        return false;
    if (mode == kRead || mode == kReadWrite)
        SeekToBegin();
    return true;
}

CMString CMTextFile::ReadText()
{
    const int length = GetLength();
    if (length <= 0)
        return CMString();
    QByteArray bytes(length, '\0');
    const int n = Read(bytes.data(), length);
    if (n <= 0)
        return CMString();
    // The buffer is sized for the whole file, so a read from a later position leaves trailing
    // zeros that would decode as NUL characters.
    bytes.truncate(n);
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

bool CMTextFile::WriteText(const CMString& text)
{
    if (text.isEmpty())
        return true;
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(text.constData(), text.size(), &state);
    return CMFile::Write(bytes.constData(), bytes.size());
}
