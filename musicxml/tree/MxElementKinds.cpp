#include "musicxml/tree/MxElementKinds.h"

#include <QHash>

namespace MxKind {

namespace {

const char* const kNames[] = {
    "",
#define MX_KIND(id, name) name,
#include "musicxml/tree/MxElementKinds.inc"
#undef MX_KIND
};

static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKindCount, "one name per kind");

const QHash<QString, Kind>& NameIndex()
{
    static const QHash<QString, Kind> index = [] {
        QHash<QString, Kind> table;
        for (int i = 1; i < kKindCount; ++i)
            table.insert(QString::fromLatin1(kNames[i]), static_cast<Kind>(i));
        return table;
    }();
    return index;
}

} // namespace

Kind FromName(QStringView name)
{
    return NameIndex().value(name.toString(), kUnknown);
}

const char* NameOf(int kind)
{
    if (kind <= 0 || kind >= kKindCount)
        return "";
    return kNames[kind];
}

} // namespace MxKind
