#pragma once

#include "foundation/containers/CMPtrArray.h"
#include "foundation/containers/CMTypedPtrArray.h"
#include "sound/dictionary/CSDKelDict.h"

#include <QIODevice>

// The owning record lists of the dictionaries and device definitions, and the one loop that fills them: a count
// (weighed against the bytes left, each record taking at least minBytesEach), then that many records, each
// made by make() and read by its own Read. The first record that fails is deleted and ends the read; the records
// before it stay until the owner clears the list.
template <class Record> using CSDRecordList = CMTypedPtrArray<CMPtrArray, Record*>;

template <class Record> void DeleteRecords(CSDRecordList<Record>& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
        delete list.GetAt(i);
    list.RemoveAll();
}

template <class Record, class Make, class ReadOne>
bool ReadRecordList(QIODevice* device, quint32 minBytesEach, CSDRecordList<Record>& list, Make make,
                    ReadOne readOne)
{
    quint32 count = 0;
    if (!CSDKelDict::ReadCount(device, minBytesEach, &count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        Record* record = make();
        if (!readOne(record)) {
            delete record;
            return false;
        }
        list.Add(record);
    }
    return true;
}

template <class Record>
bool ReadRecordList(QIODevice* device, quint32 minBytesEach, CSDRecordList<Record>& list, CSDSynthesizer* owner)
{
    return ReadRecordList(
        device, minBytesEach, list, [owner] { return new Record(owner); },
        [device](Record* record) { return record->Read(device); });
}
