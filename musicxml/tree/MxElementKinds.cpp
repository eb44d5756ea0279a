#include "musicxml/tree/MxElementKinds.h"

#include <QHash>

#include <vector>

namespace MxKind {

namespace {

const char* const kNames[] = {
    "",
#define MX_KIND(id, name) name,
#include "musicxml/tree/MxElementKinds.inc"
#undef MX_KIND
};

static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKindCount, "one name per kind");

// The names as strings that live as long as the process, so the index can hold views of them and a lookup
// needs no string of its own.
const QHash<QStringView, Kind>& NameIndex()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (int i = 0; i < kKindCount; ++i)
            list.push_back(QString::fromLatin1(kNames[i]));
        return list;
    }();
    static const QHash<QStringView, Kind> index = [] {
        QHash<QStringView, Kind> table;
        for (int i = 1; i < kKindCount; ++i)
            table.insert(QStringView(names[i]), static_cast<Kind>(i));
        return table;
    }();
    return index;
}

} // namespace

Kind FromName(QStringView name)
{
    return NameIndex().value(name, kUnknown);
}

const char* NameOf(int kind)
{
    if (kind <= 0 || kind >= kKindCount)
        return "";
    return kNames[kind];
}

} // namespace MxKind
