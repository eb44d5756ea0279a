#include "recognition/trainbench/CascadeTable.h"

#include "recognition/classifier/AxClassTables.h"

#include <vector>

namespace {

const QList<CascadeNetwork> kNetworks = {
    {0, 5},   {3, 38},  {4, 2},   {5, 5},   {15, 15}, {16, 13}, {52, 9},  {53, 7},  {57, 9},
    {58, 2},  {59, 5},  {60, 4},  {61, 2},  {62, 4},  {63, 4},  {67, 6},  {68, 3},  {69, 7},
    {70, 3},  {71, 6},  {72, 6},  {73, 3},  {74, 3},  {75, 3},  {91, 4},  {93, 2},
};

int OutputCount(int network)
{
    for (const CascadeNetwork& n : kNetworks)
        if (n.network == network)
            return n.outputs;
    return 0;
}

struct ClassRow
{
    const char* name;
    std::vector<int> networks;
    std::vector<int> outputs;
};

// Chains that would make a class come out as another one are given their own ends:
// - a lyric syllable is a run of letters: the unknown-shape network's "characters" output (class 457), which
//   the builder leaves to text recognition, instead of a root output that the tree answers as the digit 5;
// - the 15ma line ends at the octave network's first 15ma output (class 408), because the builder takes the
//   last output (class 414) for a volta bracket, which is where the volta ends;
// - the word "Coda" is the music-text class of that name (150) and the coda sign a class of the repeat-sign
//   network (442) with a folder of its own, instead of both sharing the repeat-sign output of "coda with text".
const std::vector<ClassRow>& Rows()
{
    static const std::vector<ClassRow> rows = {
        {"TypeLyric", {0, 5}, {4, 0}},
        {"OutsideStavesSymbol_8va", {0, 4, 16, 57}, {3, 1, 6, 0}},
        {"OutsideStavesSymbol_15ma", {0, 4, 16, 57}, {3, 1, 6, 2}},
        {"OutsideStavesSymbol_fermata_up", {0, 4, 16, 58}, {3, 1, 3, 0}},
        {"OutsideStavesSymbol_fermata_down", {0, 4, 16, 58}, {3, 1, 3, 1}},
        {"OutsideStavesSymbol_Volta", {0, 4, 16, 57}, {3, 1, 6, 8}},
        {"Pedal_Pedal", {0, 4, 16, 61}, {3, 1, 7, 0}},
        {"Pedal_Star", {0, 4, 16}, {3, 1, 9}},
        {"Pedal_with_Star", {0, 4, 16, 61, 91, 93}, {3, 1, 7, 1, 1, 0}},
        {"Trill", {0, 4, 16, 63}, {3, 1, 11, 0}},
        {"Trill_Flat", {0, 4, 16, 63}, {3, 1, 11, 1}},
        {"Trill_Sharp", {0, 4, 16, 63}, {3, 1, 11, 2}},
        {"Turn", {0, 4, 16, 59}, {3, 1, 4, 0}},
        {"Turn_Sharp", {0, 4, 16, 59}, {3, 1, 4, 3}},
        {"Turn_Flat", {0, 4, 16, 59}, {3, 1, 4, 2}},
        {"Turn_Natural", {0, 4, 16, 59}, {3, 1, 4, 4}},
        {"Mordent", {0, 4, 16, 60}, {3, 1, 5, 0}},
        {"Mordent_double", {0, 4, 16, 60}, {3, 1, 5, 2}},
        {"Mordent_inverted", {0, 4, 16, 60}, {3, 1, 5, 1}},
        {"MusicText_coda", {0, 3}, {2, 7}},
        {"MusicSymbol_coda", {0, 4, 16, 62}, {3, 1, 8, 1}},
        {"OutsideStavesSymbol_ReprizeStart", {0, 4, 16, 62}, {3, 1, 8, 0}},
        {"InsideStavesSymbol_Rest_a_eighth_rest", {0, 4, 15, 53}, {3, 0, 10, 2}},
        {"InsideStavesSymbol_Rest_point_quater_rest", {0, 4, 15, 53}, {3, 0, 10, 5}},
        {"InsideStavesSymbol_Rest_point_a_quater_rest", {0, 4, 15, 53}, {3, 0, 10, 4}},
        {"MusicText_Allegro", {0, 3}, {2, 3}},
        {"MusicText_Tempo", {0, 3}, {2, 35}},
        {"MusicText_AccelDot", {0, 3}, {2, 0}},
        {"Plet_DownStart", {0, 4, 15, 52, 67}, {3, 0, 9, 0, 0}},
        {"Plet_DownEnd", {0, 4, 15, 52, 67}, {3, 0, 9, 0, 1}},
        {"Plet_UpStart", {0, 4, 15, 52, 67}, {3, 0, 9, 0, 4}},
        {"Plet_UpEnd", {0, 4, 15, 52, 67}, {3, 0, 9, 0, 5}},
        {"2Duplet_CompleteDown", {0, 4, 15, 52, 68}, {3, 0, 9, 1, 0}},
        {"2Duplet_CompleteUp", {0, 4, 15, 52, 68}, {3, 0, 9, 1, 1}},
        {"2Duplet_Digit", {0, 4, 15, 52, 68}, {3, 0, 9, 1, 2}},
        {"3triplet_CompleteDown", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 0}},
        {"3triplet_CompleteUp", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 1}},
        {"3triplet_LeftLineDown", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 2}},
        {"3triplet_LeftLineUp", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 3}},
        {"3triplet_RightLineDown", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 4}},
        {"3triplet_RightLineUp", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 5}},
        {"3triplet_Digit", {0, 4, 15, 52, 69}, {3, 0, 9, 2, 6}},
        {"4Quadruplet_CompleteDown", {0, 4, 15, 52, 70}, {3, 0, 9, 3, 0}},
        {"4Quadruplet_CompleteUp", {0, 4, 15, 52, 70}, {3, 0, 9, 3, 1}},
        {"4Quadruplet_Digit", {0, 4, 15, 52, 70}, {3, 0, 9, 3, 2}},
        {"5Quintuplet_CompleteDown", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 0}},
        {"5Quintuplet_CompleteUp", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 1}},
        {"5Quintuplet_LeftUp", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 2}},
        {"5Quintuplet_RightUp", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 3}},
        {"5Quintuplet_RightDown", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 4}},
        {"5Quintuplet_Digit", {0, 4, 15, 52, 71}, {3, 0, 9, 4, 5}},
        {"6Sixtuplet_CompleteDown", {0, 4, 15, 52, 72}, {3, 0, 9, 5, 0}},
        {"6Sixtuplet_CompleteUp", {0, 4, 15, 52, 72}, {3, 0, 9, 5, 1}},
        {"6Sixtuplet_LeftUp", {0, 4, 15, 52, 72}, {3, 0, 9, 5, 3}},
        {"6Sixtuplet_Digit", {0, 4, 15, 52, 72}, {3, 0, 9, 5, 5}},
        {"7Septuplet_CompleteDown", {0, 4, 15, 52, 73}, {3, 0, 9, 6, 0}},
        {"7Septuplet_CompleteUp", {0, 4, 15, 52, 73}, {3, 0, 9, 6, 1}},
        {"7Septuplet_Digit", {0, 4, 15, 52, 73}, {3, 0, 9, 6, 2}},
        {"8Octuplet_CompleteDown", {0, 4, 15, 52, 74}, {3, 0, 9, 7, 0}},
        {"8Octuplet_CompleteUp", {0, 4, 15, 52, 74}, {3, 0, 9, 7, 1}},
        {"8Octuplet_Digit", {0, 4, 15, 52, 74}, {3, 0, 9, 7, 2}},
        {"9Nontuplet_CompleteDown", {0, 4, 15, 52, 75}, {3, 0, 9, 8, 0}},
        {"9Nontuplet_CompleteUp", {0, 4, 15, 52, 75}, {3, 0, 9, 8, 1}},
        {"9Nontuplet_Digit", {0, 4, 15, 52, 75}, {3, 0, 9, 8, 2}},
        {"e_Unknown_zUnknown", {0, 5}, {4, 4}},
    };
    return rows;
}

CascadeTable BuildTable()
{
    CascadeTable table;
    for (const ClassRow& row : Rows()) {
        CascadeEntry entry;
        for (size_t j = 0; j < row.networks.size(); ++j) {
            const int n = row.networks[j];
            entry[QStringLiteral("files")].append(CascadeNetworkFile(n));
            entry[QStringLiteral("desired_classes")].append(QString::number(row.outputs[j], 10));
            entry[QStringLiteral("count_classes")].append(QString::number(OutputCount(n), 10));
            entry[QStringLiteral("train_file_idx")].append(QString::number(n, 10));
        }
        table.insert(QString::fromLatin1(row.name), entry);
    }
    return table;
}

// The class the tree makes of output o of network n when n ends a chain, as the classifier's tree walks it;
// -1 where that output leads on to a further network or to nothing.
int FinalClassId(int n, int o)
{
    static const int kPletOffsets[9] = {208, 214, 217, 224, 227, 233, 239, 242, 245};
    if (o < 0)
        return -1;
    switch (n) {
    case 0:
        return o >= 5 ? o : -1; // past the five categories the root's answer is the class
    case 3:
        if (o <= 15)
            return o + 143;
        if (o >= 17 && o <= 24)
            return o + 145;
        if (o >= 26 && o <= 37)
            return o + 148;
        return -1;
    case 5:
        return o == 0 ? 457 : o == 4 ? kUnknownClassID : -1;
    case 16:
        return o == 9 ? 445 : o == 10 ? 446 : -1;
    case 53: return o + 248;
    case 57: return o + 406;
    case 58: return o + 415;
    case 59: return o + 417;
    case 60: return o + 422;
    case 61: return o == 0 ? 426 : -1;
    case 62: return o + 441;
    case 63: return o + 447;
    case 93: return o + 429;
    default:
        if (n >= 67 && n <= 75)
            return kPletOffsets[n - 67] + o;
        return -1;
    }
}

} // namespace

const CascadeTable& ClassifierCascadeTable()
{
    static const CascadeTable table = BuildTable();
    return table;
}

const QList<CascadeNetwork>& CascadeNetworks()
{
    return kNetworks;
}

QString CascadeNetworkFile(int network)
{
    const QString name = GetNetworkName(network);
    return name.isEmpty() ? QString() : name + QStringLiteral(".dat");
}

int CascadeNetworkStep(int network)
{
    // "_rce_Step<k>_..." names carry the step.
    const QString name = GetNetworkName(network);
    static const QString prefix = QStringLiteral("_rce_Step");
    if (!name.startsWith(prefix) || name.size() <= prefix.size())
        return 0;
    const int step = name.at(prefix.size()).digitValue();
    return step >= 1 && step <= 7 ? step : 0;
}

int CascadeExpectedClassId(const CascadeEntry& entry)
{
    const QList<QString> networks = entry.value(QStringLiteral("train_file_idx"));
    const QList<QString> outputs = entry.value(QStringLiteral("desired_classes"));
    if (networks.isEmpty() || networks.size() != outputs.size())
        return -1;
    bool okNetwork = false;
    bool okOutput = false;
    const int n = networks.last().toInt(&okNetwork, 10);
    const int o = outputs.last().toInt(&okOutput, 10);
    if (!okNetwork || !okOutput)
        return -1;
    const int id = FinalClassId(n, o);
    return id >= 0 && id < kClassCount ? id : -1;
}
