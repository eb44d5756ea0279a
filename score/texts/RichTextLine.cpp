#include "score/texts/RichTextLine.h"

#include "foundation/draw/CMDC.h"

#include <QFont>
#include <QtEndian>

#include <cmath>

namespace RichTextLine {

namespace {

constexpr int kCountBytes = 4;
constexpr int kDefaultPointSize = 12;
const char* const kDefaultFamily = "Liberation Sans";

void AppendBigEndian(QByteArray* bytes, quint32 value)
{
    char word[kCountBytes];
    qToBigEndian(value, word);
    bytes->append(word, kCountBytes);
}

} // namespace

CMMemBuffer MakeContent(const QString& text)
{
    QByteArray bytes;
    AppendBigEndian(&bytes, static_cast<quint32>(text.size() * 2));
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() >> 8));
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
    }
    // An empty style block: the runs take the default style.
    AppendBigEndian(&bytes, 0);
    CMMemBuffer content;
    content.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return content;
}

bool ReadText(const CMMemBuffer& content, QString* text)
{
    const int size = content.GetBufferSize();
    const unsigned char* bytes = content.GetBuffer();
    if (!text || size < 2 * kCountBytes || !bytes)
        return false;
    const qint64 count = qFromBigEndian<quint32>(bytes);
    if (count % 2 != 0 || count > size - 2 * kCountBytes)
        return false;
    const qint64 styles = qFromBigEndian<quint32>(bytes + kCountBytes + count);
    if (styles > size - 2 * kCountBytes - count)
        return false;
    text->clear();
    for (qint64 i = 0; i < count; i += 2)
        text->append(QChar(static_cast<ushort>(bytes[kCountBytes + i] << 8 | bytes[kCountBytes + i + 1])));
    return true;
}

void Draw(CMDC* dc, const CMMemBuffer& content, CMPoint a, CMPoint b, int pointSize, const CMColorRef* color)
{
    QString text;
    if (!dc || !dc->isActive() || (a.x() == b.x() && a.y() == b.y()) || !ReadText(content, &text) || text.isEmpty())
        return;
    const double degrees = std::atan2(double(b.y() - a.y()), double(b.x() - a.x())) * 180.0 / M_PI;
    const QPoint origin = dc->LPtoDP(a);
    QFont font(QString::fromLatin1(kDefaultFamily));
    // Four units a point, so a point is as many device pixels as four units are.
    font.setPixelSize(std::max(1, dc->LPtoDP(4 * (pointSize > 0 ? pointSize : kDefaultPointSize))));
    dc->save();
    dc->setFont(font);
    dc->setPen(color ? QColor(*color) : QColor(Qt::black));
    dc->translate(origin);
    dc->rotate(degrees);
    dc->drawText(QPoint(0, 0), text);
    dc->restore();
}

} // namespace RichTextLine
