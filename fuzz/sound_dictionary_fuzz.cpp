// Feeds arbitrary bytes to the sound dictionary and device readers. The first byte chooses the reader (the
// eight dictionary kinds, then the three device slots); the rest is the file. A read must either fail, leaving
// its slot empty, or give a dictionary whose lookups stay inside what was read.

#include "fuzz/FuzzProgram.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDStaveTypes.h"
#include "sound/dictionary/CSDSynthesizer.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

// Takes the database after a successful read and the kind that chose its slot. The results of the
// lookups are dropped, so a fault shows only as a crash or a sanitizer report inside the call.
void Exercise(const CSDSynthesizer& db, int kind)
{
    // Starts at -1 so that each lookup also gets an index below its range; with fewer than four
    // records read, the upper values lie past the end too.
    for (int i = -1; i < 4; ++i) {
        db.GetSoundID(i);
        db.GetInstrumentID(i);
        db.GetDrumSetName(i);
        db.GetNoteStyle(i);
        db.GetLanguageWord(i);
        db.GetNativeInstrumentKind(i);
    }
    // A dynamic_cast of a null pointer gives null, so an input that filled another slot passes
    // over this block.
    if (const auto* types = dynamic_cast<const CSDStaveTypes*>(db.GetDictionary(CSDSynthesizer::kStaveTypes))) {
        for (int i = 0; i < types->GetStaves().GetSize(); ++i) {
            const CSDStaveType* type = types->GetStaves().GetAt(i);
            type->GetStaveClass();
            // A stave type may have no drum kit, hence the test before the walk.
            if (const CSDStaveType::DrumKit* kit = type->GetDrumKit()) {
                for (int p = 0; p < kit->GetSize(); ++p) {
                    for (int s = 0; s < kit->GetAt(p)->GetSize(); ++s)
                        kit->GetAt(p)->GetAt(s)->GetMIDIInputPitch();
                }
            }
        }
    }
    if (const auto* list = dynamic_cast<const CSDInstrumentList*>(db.GetDictionary(CSDSynthesizer::kInstrumentList))) {
        for (int i = 0; i < list->GetInstruments().GetSize(); ++i) {
            const CSDInstrument* instrument = list->GetInstruments().GetAt(i);
            instrument->GetStaffKind();
            db.GetLocalizedStaffName(instrument, 0);
        }
    }
    // For a dictionary kind this index is negative: with eight dictionaries, kind 2 asks for
    // device -6. GetDevice must answer null for it, which ends the function here.
    const CSDSynthDev* device = db.GetDevice(kind - CSDSynthesizer::kDictionaryCount);
    if (!device)
        return;
    const CSDSynthPatch* patch = nullptr;
    const CSDSynthSwitch* keySwitch = nullptr;
    device->GetPatchBySoundID(&patch, CMString("keyboard.piano.grand"), true, &keySwitch);
    device->GetPreferredPatchBySoundID(&patch, CMString(""), true, &keySwitch);
    device->GetPatchBySoundIndex(&patch, 0, false, &keySwitch);
    device->GetPatchByBank(&patch, 0, 10, 1);
    for (int c = 0; c < device->GetPatchList().GetSize(); ++c) {
        const CSDRecordList<CSDSynthPatch>& patches = device->GetPatchList().GetAt(c)->GetCatagorys();
        for (int p = 0; p < patches.GetSize(); ++p) {
            const CSDSynthVolume* volume = nullptr;
            device->GetPatchVolumeType(patches.GetAt(p), &volume);
        }
    }
    device->GetSoundTree(128, false, false);
    device->GetSoundTree(128, true, false);
    device->FindPatchInSoundTree(CMString("keyboard.piano.grand"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFuzzProgram();
    if (size < 1)
        return 0;
    // With eight dictionaries and three devices the remainder runs from 0 to 10: byte 2 picks
    // dictionary 2, byte 9 device slot 1, and byte 255 wraps to dictionary 2 again.
    const int kind = data[0] % (CSDSynthesizer::kDictionaryCount + CSDSynthesizer::kDeviceCount);
    QBuffer device;
    // A one-byte input gives the reader an empty file.
    device.setData(reinterpret_cast<const char*>(data + 1), int(size - 1));
    device.open(QIODevice::ReadOnly);
    CSDSynthesizer db;
    const bool read = kind < CSDSynthesizer::kDictionaryCount
                          ? db.AddDictionary(kind, &device)
                          : db.AddDevice(kind - CSDSynthesizer::kDictionaryCount, &device);
    const bool present = kind < CSDSynthesizer::kDictionaryCount
                             ? db.GetDictionary(kind) != nullptr
                             : db.GetDevice(kind - CSDSynthesizer::kDictionaryCount) != nullptr;
    // The database is new for each input, so a filled slot can only come from this read. The test
    // catches both a refused file that left something behind and an accepted one that stored
    // nothing.
    if (read != present)
        std::abort();
    if (read)
        Exercise(db, kind);
    return 0;
}
