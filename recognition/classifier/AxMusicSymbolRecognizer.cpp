/*
 * Walks a feature vector down a fixed tree of networks, where each answer is a local number that
 * stands for a final class id or selects the next network. Classify starts at network 0 and hands
 * over to one method per category; each further network overwrites the result, so the returned
 * score is that of the last network run. Initialize has to fill the node array first, as
 * RunNetwork gives "no answer" without it. Training, pre-classification and package extraction are
 * reached through the same object.
 */
#include "recognition/classifier/AxMusicSymbolRecognizer.h"

#include "foundation/io/CMFile.h"
#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxClassTables.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/classifier/ClassifierLog.h"
#include "recognition/classifier/MlpackModel.h"

#include <QDir>

namespace {

// A score below the threshold turns the answer into the unknown class; the score stays.
void ApplyThreshold(_AxANNRecogResults& result, double threshold)
{
    // The comparison is strict, so a score equal to the threshold keeps its class. "No answer" is
    // not exempt: -1 with score 0.0 becomes the unknown class under a positive threshold.
    if (result.dScore < threshold)
        result.nClassID = kUnknownClassID;
}

// A local answer becomes a class id by an offset; "no answer" (-1, a network without prototypes) stays
// no answer rather than turning into some neighbouring class. An answer beyond the count of ids the
// network stands for (a model trained with more classes than the tree maps) would name a class of the
// next group: it is the unknown class instead.
void AddOffset(_AxANNRecogResults& result, int offset, int count)
{
    // The count is compared with the local answer, before the offset is added. With offset 10 and
    // count 2, answers 0 and 1 become 10 and 11, 2 becomes the unknown class and -1 stays.
    if (result.nClassID >= count)
        result.nClassID = kUnknownClassID;
    else if (result.nClassID >= 0)
        result.nClassID += offset;
}

// An answer the tree has no rule for is a network's own numbering, not a class id: read as one it would
// name some unrelated class (a sixth category as the digit 5). It is the unknown class; "no answer" stays.
void Unmapped(_AxANNRecogResults& result)
{
    if (result.nClassID >= 0)
        result.nClassID = kUnknownClassID;
}

} // namespace

AxMusicSymbolRecognizer::AxMusicSymbolRecognizer() = default;

AxMusicSymbolRecognizer::~AxMusicSymbolRecognizer()
{
    // The array is owned here; a recognizer that was never initialised deletes a null pointer,
    // which does nothing.
    delete[] m_pNodes;
    m_pNodes = nullptr;
}

CMString AxMusicSymbolRecognizer::GetWorkingFolder() const
{
    return ClassifierEnvironmentRoot();
}

CMString AxMusicSymbolRecognizer::GetModelFilePath(int network) const
{
    return ClassifierModelFolder() + QStringLiteral("/") + GetNetworkName(network) + QStringLiteral(".dat");
}

bool AxMusicSymbolRecognizer::CreateFolders() const
{
    bool made = true;
    // mkpath stands before the && so that the second folder is still tried when the first could
    // not be made.
    for (const QString& folder : {ClassifierEnvironmentRoot(), ClassifierModelFolder()})
        if (!QDir(folder).exists())
            made = QDir().mkpath(folder) && made;
    return made;
}

AxMachineLearning* AxMusicSymbolRecognizer::GetNode(int network)
{
    // The count is already 97 before Initialize, so the pointer has to be tested as well as the
    // range.
    return m_pNodes && network >= 0 && network < m_nNodeCount ? &m_pNodes[network] : nullptr;
}

// Replaces the whole node array, so pointers obtained from GetNode earlier become invalid. After a
// failure the array stays in place with the nodes before the failing one loaded, and GetNode still
// returns them; callers have to go by the result or by IsClassifierCreated.
bool AxMusicSymbolRecognizer::Initialize(int classifierType, bool useModelFolder)
{
    // Success is assumed here and withdrawn at the first file that fails.
    m_bCreated = true;
    m_nNodeCount = kNetworkCount;
    delete[] m_pNodes;
    m_pNodes = new AxMachineLearning[kNetworkCount];
    for (int n = 0; n < kNetworkCount; ++n) {
        const QString path = useModelFolder ? QString(GetModelFilePath(n))
                                            : GetWorkingFolder() + QStringLiteral("/") + GetNetworkName(n) +
                                                  QStringLiteral(".dat");
        if (!CMFile::FileExists(path)) {
            qCWarning(lcClassifier) << "Classifier network missing:" << path;
            m_bCreated = false;
            break;
        }
        // A file that is no whole network would leave its node answering nothing; the tree is then not
        // usable, so it counts like a missing file.
        if (!m_pNodes[n].Load(classifierType, path)) {
            qCWarning(lcClassifier) << "Classifier network damaged:" << path;
            m_bCreated = false;
            break;
        }
    }
    return m_bCreated;
}

_AxANNRecogResults AxMusicSymbolRecognizer::RunNetwork(int network, const AxVector<double>& features)
{
    AxMachineLearning* node = GetNode(network);
    // A missing node gives the same "no answer" as a network without prototypes, so the mapping
    // code needs no separate error path.
    if (!node)
        return _AxANNRecogResults{-1, 0.0, 0};
    // The type is fixed at 7 here. The type given to Classify is only passed along the tree and
    // selects nothing.
    return node->Classify(7, AxVector<double>(features), QString(GetModelFilePath(network)));
}

_AxANNRecogResults AxMusicSymbolRecognizer::Classify(int type, const AxVector<double>& features)
{
    // The category answer carries no threshold of its own: once a category is chosen, its score is
    // replaced by that of the networks below.
    _AxANNRecogResults result = RunNetwork(0, features);
    switch (result.nClassID) {
    case 0:
        return ClassifyDigit(type, features);
    case 1:
        return ClassifyCharacter(type, features);
    case 2:
        return ClassifyMusicText(type, features);
    case 3:
        return ClassifyMusicSymbol(type, features);
    case 4:
        return ClassifyUnknown(type, features);
    default:
        Unmapped(result);
        return result;
    }
}

// Covers ids 0 to 23. Network 1 splits the input in two: its answer 0 leads to network 6, whose
// answers 0 to 9 are class ids as they stand, and its answer 1 leads to network 7 for ids 12 to
// 23.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyDigit(int, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(1, features);
    if (result.nClassID == 0) {
        result = RunNetwork(6, features);
        // Answer 10 is a group and not a class: network 47 splits it into ids 10 and 11. Larger
        // answers must not pass through, since 11 would read as the second id of that group.
        if (result.nClassID == 10) {
            result = RunNetwork(47, features);
            AddOffset(result, 10, 2);
        } else if (result.nClassID > 10) {
            Unmapped(result);
        }
    } else if (result.nClassID == 1) {
        result = RunNetwork(7, features);
        AddOffset(result, 12, 12);
    } else {
        Unmapped(result);
    }
    // Only the last network's score is tested, so a weak answer higher up does not count against a
    // strong final one.
    ApplyThreshold(result, 0.007032);
    return result;
}

_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyCharacter(int, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(2, features);
    // The three tables are indexed by the answer of network 2. Entry 0 is not used, because answer
    // 0 takes the branch with one more level. Each offset plus its count gives the next offset, as
    // in 102 + 6 = 108, and the last range ends at 142, just before the music text ids.
    static const int kNetworks[5] = {8, 9, 10, 11, 12};
    static const int kOffsets[5] = {0, 102, 108, 110, 117};
    static const int kCounts[5] = {0, 6, 2, 7, 26};
    const int answer = result.nClassID;
    if (answer == 0) {
        result = RunNetwork(8, features);
        // The answer is kept apart because the next RunNetwork overwrites the result, while the
        // offset still depends on it.
        const int letter = result.nClassID;
        if (letter >= 0 && letter <= 25) {
            result = RunNetwork(20 + letter, features);
            // Each of the 26 answers has its own network and three ids. Answer 2 runs network 22
            // and gives 30 to 32; answer 25 runs network 45 and gives 99 to 101, just below the
            // first table offset of 102.
            AddOffset(result, 24 + 3 * letter, 3);
        } else {
            Unmapped(result);
        }
    } else if (answer >= 1 && answer <= 4) {
        result = RunNetwork(kNetworks[answer], features);
        AddOffset(result, kOffsets[answer], kCounts[answer]);
    } else {
        Unmapped(result);
    }
    ApplyThreshold(result, 0.003012);
    return result;
}

// Maps the 38 answers of network 3 to ids 143 to 185. Answers 16 and 25 are groups that need one
// more network; the others are final and keep network 3's score.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyMusicText(int, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(3, features);
    const int a = result.nClassID;
    if (a >= 0 && a <= 15) {
        // The shift grows after each group, because a group takes several ids for one answer.
        // Answer 15 becomes 158, the group at 16 takes 159 to 161, and so answer 17 becomes 162
        // with a shift of 145. The four ids of the group at 25 raise the shift to 148.
        result.nClassID = a + 143;
    } else if (a == 16) {
        result = RunNetwork(13, features);
        AddOffset(result, 159, 3);
    } else if (a >= 17 && a <= 24) {
        result.nClassID = a + 145;
    } else if (a == 25) {
        result = RunNetwork(14, features);
        AddOffset(result, 170, 4);
    } else if (a >= 26 && a <= 37) {
        result.nClassID = a + 148;
    } else {
        Unmapped(result);
    }
    ApplyThreshold(result, 0.002006);
    return result;
}

// Adds no threshold of its own; the two methods it calls decide where one applies. Because of
// that, "no answer" from network 4 is returned as -1 and not as the unknown class.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyMusicSymbol(int type, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(4, features);
    if (result.nClassID == 0) {
        qCDebug(lcClassifier) << "Step2 is InsideStavesSymbol";
        result = ClassifyInsideStavesSymbol(type, features);
    } else if (result.nClassID == 1) {
        qCDebug(lcClassifier) << "Step2 is OutsideStavesSymbol";
        result = ClassifyOutsideStavesSymbol(type, features);
    } else {
        qCDebug(lcClassifier) << "Unknown";
        Unmapped(result);
    }
    qCDebug(lcClassifier) << "ID of step2 = " << result.nClassID << " Score " << result.dScore;
    return result;
}

// Covers ids 457 to 477, the last range before the unknown class. The answer of network 5 is
// either final or leads to network 17, 18 or 19, and network 19 has two groups of its own.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyUnknown(int, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(5, features);
    qCDebug(lcClassifier) << "Step2 ID  " << result.nClassID;
    switch (result.nClassID) {
    case 0:
        result.nClassID = 457;
        break;
    case 1:
        result = RunNetwork(17, features);
        AddOffset(result, 458, 2);
        break;
    case 2:
        result = RunNetwork(18, features);
        AddOffset(result, 460, 4);
        break;
    case 3: {
        result = RunNetwork(19, features);
        // Answers 1 and 5 are groups of three, which shifts the single answers after them: 2 to 4
        // become 468 to 470, and 6 to 9 become 474 to 477.
        const int a = result.nClassID;
        if (a == 0) {
            result.nClassID = 464;
        } else if (a == 1) {
            result = RunNetwork(65, features);
            AddOffset(result, 465, 3);
        } else if (a >= 2 && a <= 4) {
            result.nClassID = 466 + a;
        } else if (a == 5) {
            result = RunNetwork(66, features);
            AddOffset(result, 471, 3);
        } else if (a >= 6 && a <= 9) {
            result.nClassID = a + 468;
        } else {
            Unmapped(result);
        }
        break;
    }
    // Here the network itself answers "unknown", so the id is set whatever the score, and the
    // score is kept.
    case 4:
        result.nClassID = kUnknownClassID;
        break;
    default:
        Unmapped(result);
        break;
    }
    ApplyThreshold(result, 0.000005);
    return result;
}

// Covers ids 186 to 259. The ranges follow one another without gaps in the order of network 15's
// answers, so a change to one count moves every later offset in the tree.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyInsideStavesSymbol(int type, const AxVector<double>& features)
{
    _AxANNRecogResults result = RunNetwork(15, features);
    // The lambda overwrites the result that the switch below was entered with. That is harmless,
    // since the switch reads the class id once, before any case runs.
    const auto run = [&](int network, int offset, int count) {
        result = RunNetwork(network, features);
        AddOffset(result, offset, count);
    };
    switch (result.nClassID) {
    case 0: result.nClassID = 186; break;
    case 1:
        run(48, 187, 3);
        break;
    case 2: result.nClassID = 190; break;
    case 3: result.nClassID = 191; break;
    case 4:
        run(49, 192, 4);
        break;
    case 5: result.nClassID = 196; break;
    case 6:
        run(50, 197, 7);
        break;
    case 7: result.nClassID = 204; break;
    case 8:
        // Note heads have a stricter threshold of their own, and it is final.
        run(51, 205, 3);
        ApplyThreshold(result, 0.005894);
        return result;
    // Network 52 only selects one of nine groups; RefinePlet runs the group's network and gives
    // ids 208 to 247. The threshold after the switch then tests that last score.
    case 9:
        result = RunNetwork(52, features);
        RefinePlet(type, features, result);
        break;
    case 10:
        run(53, 248, 7);
        break;
    case 11: result.nClassID = 255; break;
    case 12:
        run(54, 256, 2);
        break;
    case 13: result.nClassID = 258; break;
    case 14: result.nClassID = 259; break;
    default:
        Unmapped(result);
        break;
    }
    ApplyThreshold(result, 0.000183);
    return result;
}

// Covers ids 260 to 456. Chords, pedals and answer 10 get a threshold, the first two in their own
// methods; the other groups are returned with whatever score they have.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyOutsideStavesSymbol(int type, const AxVector<double>& features)
{
    static const char* const kGroups[13] = {"Accent", "Chord", "8va15ma", "Fermata", "Turn",    "Mordent", "Octava8Vn",
                                            "Pedal",  "Reprize", "star", "tenuto",  "Trill", "vnvn"};
    _AxANNRecogResults result = RunNetwork(16, features);
    // Kept apart because the cases overwrite the result. The names in the table serve the log line
    // only, and its range test keeps an answer of -1 from indexing the table.
    const int group = result.nClassID;
    qCDebug(lcClassifier) << "Step 3 OutsideStaves MusicSymbol Group " << (group >= 0 && group < 13 ? kGroups[group] : "")
                          << "BestClassID    " << group << "Score " << result.dScore;
    const auto run = [&](int network, int offset, int count) {
        result = RunNetwork(network, features);
        AddOffset(result, offset, count);
    };
    switch (group) {
    case 0: {
        result = RunNetwork(55, features);
        const int a = result.nClassID;
        qCDebug(lcClassifier) << "Step 4 OutsideStaves Accent BestClassID =  " << a;
        // Answers 0, 3 and 4 are groups and 1 and 2 are final, which gives 260 to 266, 267, 268,
        // 269 to 270 and 271 to 272 in that order.
        if (a == 0)
            run(76, 260, 7);
        else if (a == 1)
            result.nClassID = 267;
        else if (a == 2)
            result.nClassID = 268;
        else if (a == 3)
            run(77, 269, 2);
        else if (a == 4)
            run(78, 271, 2);
        else
            Unmapped(result);
        break;
    }
    case 1:
        return ClassifyChord(type, features);
    case 2:
    // Answers 2 and 6 share network 57, which tells their nine ids 406 to 414 apart, so a mix-up
    // between the two groups does no harm.
    case 6:
        run(57, 406, 9);
        break;
    case 3:
        run(58, 415, 2);
        return result;
    case 4:
        run(59, 417, 5);
        break;
    case 5:
        run(60, 422, 4);
        break;
    case 7:
        // Network 61 gives a local answer that RefinePedal maps and thresholds; the result must
        // not be read as a class id before that.
        result = RunNetwork(61, features);
        RefinePedal(type, features, result);
        return result;
    case 8:
        run(62, 441, 4);
        break;
    case 9: result.nClassID = 445; break;
    case 10:
        // No further network runs, so the 0.5 is held against network 16's own score. The id has
        // to be set first, as it would otherwise overwrite the unknown class.
        result.nClassID = 446;
        ApplyThreshold(result, 0.5);
        return result;
    case 11:
        run(63, 447, 3);
        break;
    case 12:
        run(64, 450, 7);
        break;
    default:
        Unmapped(result);
        break;
    }
    qCDebug(lcClassifier) << "Result  " << result.nClassID;
    return result;
}

// Covers ids 273 to 405 in one further step after network 56.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyChord(int, const AxVector<double>& features)
{
    // Indexed by answers 0 to 6, which run networks 79 to 85. Each offset is the one before plus
    // its count: answer 3 runs network 82 and gives 307 to 317, and 307 + 11 = 318 starts the next
    // range. The last range ends at 357, where answer 7 takes over.
    static const int kRootOffsets[7] = {273, 284, 296, 307, 318, 330, 344};
    static const int kRootCounts[7] = {11, 12, 11, 11, 12, 14, 14};
    _AxANNRecogResults result = RunNetwork(56, features);
    const int a = result.nClassID;
    const auto run = [&](int network, int offset, int count) {
        result = RunNetwork(network, features);
        AddOffset(result, offset, count);
    };
    if (a >= 0 && a <= 6)
        run(79 + a, kRootOffsets[a], kRootCounts[a]);
    else if (a == 7)
        run(86, 358, 2);
    else if (a == 8)
        run(87, 360, 20);
    else if (a == 9)
        run(88, 380, 8);
    else if (a == 10)
        run(89, 388, 11);
    else if (a == 11)
        run(90, 399, 7);
    else
        Unmapped(result);
    ApplyThreshold(result, 0.000903);
    return result;
}

// Takes the answer of network 52 in result and replaces it with a class id. It applies no
// threshold: ClassifyInsideStavesSymbol does so afterwards, whereas ClassifyAtStep returns the
// score untested.
void AxMusicSymbolRecognizer::RefinePlet(int, const AxVector<double>& features, _AxANNRecogResults& result)
{
    static const int kOffsets[9] = {208, 214, 217, 224, 227, 233, 239, 242, 245};
    static const int kCounts[9] = {6, 3, 7, 3, 6, 6, 3, 3, 3};
    const int k = result.nClassID;
    // The test guards the table reads below; "no answer" leaves here still as -1.
    if (k < 0 || k > 8) {
        Unmapped(result);
        return;
    }
    // Answer 2 runs network 69 and gives ids 217 to 223, seven in all.
    result = RunNetwork(67 + k, features);
    AddOffset(result, kOffsets[k], kCounts[k]);
}

// Takes the answer of network 61 in result and replaces it with an id from 426 to 440. This is the
// deepest branch of the tree: networks 0, 4, 16, 61, 91, 95 and 96 make the seven steps.
void AxMusicSymbolRecognizer::RefinePedal(int, const AxVector<double>& features, _AxANNRecogResults& result)
{
    const auto run = [&](int network, int offset, int count) {
        result = RunNetwork(network, features);
        AddOffset(result, offset, count);
    };
    if (result.nClassID == 0) {
        result.nClassID = 426;
    } else if (result.nClassID == 1) {
        result = RunNetwork(91, features);
        const int a = result.nClassID;
        if (a == 0) {
            run(92, 427, 2);
        } else if (a == 1) {
            run(93, 429, 2);
        } else if (a == 2) {
            run(94, 431, 3);
        } else if (a == 3) {
            result = RunNetwork(95, features);
            // Answer 0 is split by network 96 into 434 and 435; answers 1 to 5 are final and
            // follow on as 436 to 440.
            const int b = result.nClassID;
            if (b == 0)
                run(96, 434, 2);
            else if (b >= 1 && b <= 5)
                result.nClassID = b + 435;
            else
                Unmapped(result);
        } else {
            Unmapped(result);
        }
    } else {
        Unmapped(result);
    }
    // Applied here and not by the caller, so ClassifyAtStep gets the same threshold for network
    // 61.
    ApplyThreshold(result, 0.000005);
}

// Enters the tree at a given network instead of at the top. Networks 52 and 61 are followed down
// to a class id, and the others with a case get their offset only.
_AxANNRecogResults AxMusicSymbolRecognizer::ClassifyAtStep(int type, const AxVector<double>& features, int network)
{
    // A network that cannot be run gives the unknown class here, not the -1 that RunNetwork would
    // return.
    if (network < 0 || network >= kNetworkCount || !GetNode(network))
        return _AxANNRecogResults{kUnknownClassID, 0.0, 0};
    _AxANNRecogResults result = RunNetwork(network, features);
    switch (network) {
    case 52: RefinePlet(type, features, result); break;
    case 53:
        AddOffset(result, 248, 7);
        break;
    case 57:
        AddOffset(result, 406, 9);
        break;
    case 58:
        AddOffset(result, 415, 2);
        break;
    case 59:
        AddOffset(result, 417, 5);
        break;
    case 60:
        AddOffset(result, 422, 4);
        break;
    case 61: RefinePedal(type, features, result); break;
    case 62:
        AddOffset(result, 441, 4);
        break;
    case 63:
        AddOffset(result, 447, 3);
        break;
    // Without a case the network's local answer is returned unmapped, so the caller must not take
    // it for a class id.
    default: break;
    }
    return result;
}

const QChar* AxMusicSymbolRecognizer::GetCategoryName(int classId) const
{
    const QString& name = GetClassName(classId);
    qCDebug(lcClassifier) << "CategoryName of inClassID" << name << "ClassID-number" << classId;
    return name.constData();
}

void AxMusicSymbolRecognizer::PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images)
{
    if (AxMachineLearning* node = GetNode(0))
        node->PreClassify(answers, images);
    else {
        // Each image still gets its entry, so that answers and images keep matching by index; -1
        // is "no answer".
        answers.clear();
        for (int i = 0; i < images.size(); ++i)
            answers.append(qMakePair(-1, 0.0));
    }
}

bool AxMusicSymbolRecognizer::TrainNetwork(AxTrainFeatureData& data, int classCount, const char* path,
                                           AxRCETrainProgress* progress, int network)
{
    AxMachineLearning* node = GetNode(network);
    // A network without a node counts as a failed training, and the data is then left untouched.
    return node && node->Train(data, classCount, path, progress);
}

bool AxMusicSymbolRecognizer::TrainPreClassifier(QString* error)
{
    return TrainPreClassifier(error, PreClassifierTrainOptions());
}

bool AxMusicSymbolRecognizer::TrainPreClassifier(QString* error, const PreClassifierTrainOptions& options)
{
    if (AxMachineLearning* node = GetNode(0))
        return node->TrainPreClassifier(error, options);
    // Before Initialize there is no node 0, so a temporary one does the training. It is gone on
    // return, and the trained network remains in the file it wrote.
    AxMachineLearning node;
    return node.TrainPreClassifier(error, options);
}

// With givenPath set, file is the complete path and folder is ignored. Otherwise the path is built
// below the working folder, and each empty part gets its default: folder "A" with an empty file
// gives "/A/Pack.bin" there.
void AxMusicSymbolRecognizer::OpenPackage(bool givenPath, const CMString& folder, const CMString& file)
{
    QString path;
    if (givenPath) {
        path = file;
    } else {
        path = GetWorkingFolder() + QStringLiteral("/");
        path += folder.isEmpty() ? QStringLiteral("Pack") : QString(folder);
        path += QStringLiteral("/");
        path += file.isEmpty() ? QStringLiteral("Pack.bin") : QString(file);
    }
    m_PackageFile.ExtractPackage(path);
}
