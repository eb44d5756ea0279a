#include "platform/scanner/SaneScanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// SANE keeps its backends, their device lists and open handles in process-wide state, and most backends are
// not written for concurrent calls: everything but the reading of a running scan goes through this lock.
std::mutex gSaneMutex;
int gSaneUsers = 0;

// Keeps SANE initialised while it lives. Construct and destroy with gSaneMutex held.
class SaneUse
{
public:
    SaneUse()
    {
        if (gSaneUsers == 0) {
            SANE_Int version = 0;
            m_status = sane_init(&version, nullptr);
            if (m_status != SANE_STATUS_GOOD)
                return;
        }
        ++gSaneUsers;
        m_bInitialised = true;
    }
    ~SaneUse()
    {
        if (m_bInitialised && --gSaneUsers == 0)
            sane_exit();
    }
    SaneUse(const SaneUse&) = delete;
    SaneUse& operator=(const SaneUse&) = delete;

    bool IsValid() const { return m_bInitialised; }
    QString Error() const { return QString::fromLatin1(sane_strstatus(m_status)); }

private:
    SANE_Status m_status = SANE_STATUS_GOOD;
    bool m_bInitialised = false;
};

QString StatusText(SANE_Status status)
{
    return QString::fromLatin1(sane_strstatus(status));
}

// The index and descriptor of an active option by its name; 0 and null when the device has none.
int FindOption(SANE_Handle handle, const char* name, const SANE_Option_Descriptor** descriptor)
{
    const SANE_Option_Descriptor* count = sane_get_option_descriptor(handle, 0);
    SANE_Int nCount = 0;
    if (!count || sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &nCount, nullptr) != SANE_STATUS_GOOD)
        return 0;
    for (SANE_Int i = 1; i < nCount; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option || !option->name || std::strcmp(option->name, name) != 0)
            continue;
        if (!SANE_OPTION_IS_ACTIVE(option->cap) || !SANE_OPTION_IS_SETTABLE(option->cap))
            return 0;
        *descriptor = option;
        return i;
    }
    return 0;
}

// The entry of a string-list option that equals the wanted text (letter case ignored), else the first that
// contains it; empty when none does.
QByteArray FindStringEntry(const SANE_Option_Descriptor* option, const char* wanted)
{
    if (option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return QByteArray();
    const QByteArray target(wanted);
    QByteArray partial;
    for (int i = 0; option->constraint.string_list[i]; ++i) {
        const QByteArray entry(option->constraint.string_list[i]);
        if (entry.compare(target, Qt::CaseInsensitive) == 0)
            return entry;
        if (partial.isEmpty() && entry.toLower().contains(target.toLower()))
            partial = entry;
    }
    return partial;
}

SANE_Status SetString(SANE_Handle handle, int index, const SANE_Option_Descriptor* option,
                      const QByteArray& value)
{
    QByteArray buffer(std::max<int>(option->size, value.size() + 1), '\0');
    std::memcpy(buffer.data(), value.constData(), static_cast<size_t>(value.size()));
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
}

// Numbers of integer and fixed-point options, in whole units (dpi, millimetres).
SANE_Word ToWord(const SANE_Option_Descriptor* option, double value)
{
    return option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(value);
}

double FromWord(const SANE_Option_Descriptor* option, SANE_Word word)
{
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
}

bool IsNumber(const SANE_Option_Descriptor* option)
{
    return (option->type == SANE_TYPE_INT || option->type == SANE_TYPE_FIXED) &&
           option->size == sizeof(SANE_Word);
}

SANE_Status SetWord(SANE_Handle handle, int index, SANE_Word word)
{
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

SANE_Status SetNumberOption(SANE_Handle handle, const char* name, double value)
{
    const SANE_Option_Descriptor* option = nullptr;
    int index = FindOption(handle, name, &option);
    if (!index || !IsNumber(option))
        return SANE_STATUS_GOOD; // a device without the option has nothing to set
    return SetWord(handle, index, ToWord(option, value));
}

// A geometry edge at the low or high end of its range: the whole bed.
SANE_Status SetEdge(SANE_Handle handle, const char* name, bool bHigh)
{
    const SANE_Option_Descriptor* option = nullptr;
    int index = FindOption(handle, name, &option);
    if (!index || !IsNumber(option) || option->constraint_type != SANE_CONSTRAINT_RANGE)
        return SANE_STATUS_GOOD;
    return SetWord(handle, index, bHigh ? option->constraint.range->max : option->constraint.range->min);
}

SANE_Status SetResolution(SANE_Handle handle, int* dpi)
{
    const SANE_Option_Descriptor* option = nullptr;
    int index = FindOption(handle, SANE_NAME_SCAN_RESOLUTION, &option);
    if (!index || !IsNumber(option))
        return SANE_STATUS_GOOD;
    int chosen = 0;
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        std::vector<int> offered;
        for (SANE_Int i = 1; i <= option->constraint.word_list[0]; ++i)
            offered.push_back(static_cast<int>(FromWord(option, option->constraint.word_list[i]) + 0.5));
        chosen = ChooseScanResolution(offered);
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* range = option->constraint.range;
        chosen = ChooseScanResolutionInRange(static_cast<int>(FromWord(option, range->min) + 0.5),
                                             static_cast<int>(FromWord(option, range->max) + 0.5),
                                             static_cast<int>(FromWord(option, range->quant) + 0.5));
    } else {
        chosen = 300;
    }
    if (chosen <= 0)
        return SANE_STATUS_GOOD;
    SANE_Status status = SetWord(handle, index, ToWord(option, chosen));
    if (status != SANE_STATUS_GOOD)
        return status;
    // The device may round the value; the image carries what it really used.
    SANE_Word used = 0;
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &used, nullptr) == SANE_STATUS_GOOD)
        chosen = static_cast<int>(FromWord(option, used) + 0.5);
    *dpi = chosen;
    return SANE_STATUS_GOOD;
}

// One frame's bytes as an 8-bit gray image; null for a layout this reader does not take.
QImage ToGrayImage(const SANE_Parameters& parameters, const QByteArray& bytes)
{
    const int width = parameters.pixels_per_line;
    const int bytesPerLine = parameters.bytes_per_line;
    if (width <= 0 || bytesPerLine <= 0)
        return QImage();
    const int lines = static_cast<int>(bytes.size() / bytesPerLine);
    if (lines <= 0)
        return QImage();
    QImage image(width, lines, QImage::Format_Grayscale8);
    if (image.isNull())
        return QImage();
    const auto* source = reinterpret_cast<const unsigned char*>(bytes.constData());
    const bool bGray = parameters.format == SANE_FRAME_GRAY;
    const bool bColor = parameters.format == SANE_FRAME_RGB;
    const int depth = parameters.depth;
    const int channels = bColor ? 3 : 1;
    const int bytesPerSample = depth == 16 ? 2 : 1;
    if (!(bGray || bColor) || !(depth == 1 || depth == 8 || depth == 16) || (bColor && depth == 1))
        return QImage();
    const long long needed = depth == 1 ? (width + 7) / 8 : 1LL * width * channels * bytesPerSample;
    if (needed > bytesPerLine)
        return QImage();
    for (int y = 0; y < lines; ++y) {
        const unsigned char* row = source + static_cast<size_t>(y) * bytesPerLine;
        uchar* target = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (depth == 1) {
                // In SANE's one-bit frames a set bit is black.
                target[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
                continue;
            }
            int sample[3];
            for (int c = 0; c < channels; ++c) {
                const unsigned char* p = row + (static_cast<size_t>(x) * channels + c) * bytesPerSample;
                // Sixteen-bit samples come in the machine's byte order; the high byte is the gray level.
                uint16_t value16 = 0;
                if (depth == 16)
                    std::memcpy(&value16, p, 2);
                sample[c] = depth == 16 ? (value16 >> 8) : *p;
            }
            target[x] = static_cast<uchar>(bColor ? qGray(sample[0], sample[1], sample[2]) : sample[0]);
        }
    }
    return image;
}

} // namespace

bool ListSaneScanners(std::vector<SaneDeviceInfo>* devices, QString* error)
{
    devices->clear();
    std::lock_guard<std::mutex> lock(gSaneMutex);
    SaneUse sane;
    if (!sane.IsValid()) {
        if (error)
            *error = sane.Error();
        return false;
    }
    const SANE_Device** list = nullptr;
    SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = StatusText(status);
        return false;
    }
    for (int i = 0; list && list[i]; ++i) {
        SaneDeviceInfo info;
        info.name = QString::fromUtf8(list[i]->name);
        info.vendor = QString::fromUtf8(list[i]->vendor);
        info.model = QString::fromUtf8(list[i]->model);
        info.type = QString::fromUtf8(list[i]->type);
        // Still and video cameras are SANE devices too, but they have no bed to scan a page on.
        if (info.type.contains(QLatin1String("camera"), Qt::CaseInsensitive))
            continue;
        devices->push_back(info);
    }
    return true;
}

int ChooseScanResolution(const std::vector<int>& offeredDpi)
{
    int smallestFine = std::numeric_limits<int>::max();
    int largest = 0;
    for (int dpi : offeredDpi) {
        if (dpi >= 300)
            smallestFine = std::min(smallestFine, dpi);
        largest = std::max(largest, dpi);
    }
    return smallestFine != std::numeric_limits<int>::max() ? smallestFine : largest;
}

int ChooseScanResolutionInRange(int minDpi, int maxDpi, int quantDpi)
{
    if (maxDpi < minDpi || maxDpi <= 0)
        return 0;
    if (maxDpi < 300)
        return maxDpi;
    if (minDpi >= 300)
        return minDpi;
    if (quantDpi <= 0)
        return 300;
    const int steps = (300 - minDpi + quantDpi - 1) / quantDpi;
    const int dpi = minDpi + steps * quantDpi;
    return dpi <= maxDpi ? dpi : maxDpi;
}

SaneScanJob::Result SaneScanJob::Scan(const QString& deviceName, QImage* page, int* dpi, QString* error)
{
    *page = QImage();
    *dpi = 0;
    std::unique_lock<std::mutex> saneLock(gSaneMutex);
    SaneUse sane;
    if (!sane.IsValid()) {
        *error = sane.Error();
        return kFailed;
    }
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(deviceName.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        *error = StatusText(status);
        return kFailed;
    }
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_handle = handle;
    }
    auto close = [&]() {
        // Under gSaneMutex: the handle is gone before anyone else may open or list.
        std::lock_guard<std::mutex> lock(m_handleMutex);
        sane_cancel(handle);
        sane_close(handle);
        m_handle = nullptr;
        m_bReading = false;
    };

    // The flatbed: a device that offers no choice of unit has only its bed.
    const SANE_Option_Descriptor* option = nullptr;
    if (int index = FindOption(handle, SANE_NAME_SCAN_SOURCE, &option)) {
        QByteArray flatbed = FindStringEntry(option, "Flatbed");
        if (flatbed.isEmpty()) {
            close();
            return kNoFlatbed;
        }
        status = SetString(handle, index, option, flatbed);
    }
    if (status == SANE_STATUS_GOOD) {
        if (int index = FindOption(handle, SANE_NAME_SCAN_MODE, &option)) {
            QByteArray gray = FindStringEntry(option, SANE_VALUE_SCAN_MODE_GRAY);
            if (!gray.isEmpty())
                status = SetString(handle, index, option, gray);
        }
    }
    if (status == SANE_STATUS_GOOD)
        status = SetNumberOption(handle, SANE_NAME_BIT_DEPTH, 8);
    int nDpi = 0;
    if (status == SANE_STATUS_GOOD)
        status = SetResolution(handle, &nDpi);
    // The top-left corner first: some backends clamp the bottom-right edge against it.
    for (const char* name : {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y})
        if (status == SANE_STATUS_GOOD)
            status = SetEdge(handle, name, false);
    for (const char* name : {SANE_NAME_SCAN_BR_X, SANE_NAME_SCAN_BR_Y})
        if (status == SANE_STATUS_GOOD)
            status = SetEdge(handle, name, true);
    if (status == SANE_STATUS_GOOD && !m_bCancel)
        status = sane_start(handle);
    SANE_Parameters parameters{};
    if (status == SANE_STATUS_GOOD)
        status = sane_get_parameters(handle, &parameters);
    if (status != SANE_STATUS_GOOD || m_bCancel) {
        close();
        if (status == SANE_STATUS_CANCELLED || m_bCancel)
            return kCancelled;
        *error = StatusText(status);
        return kFailed;
    }

    // The reading blocks on the device and touches only this handle: the lock is let go meanwhile.
    saneLock.unlock();
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_bReading = true;
    }
    QByteArray bytes;
    if (parameters.lines > 0 && parameters.bytes_per_line > 0)
        bytes.reserve(parameters.lines * parameters.bytes_per_line);
    SANE_Byte buffer[65536];
    for (;;) {
        if (m_bCancel) {
            status = SANE_STATUS_CANCELLED;
            break;
        }
        SANE_Int length = 0;
        status = sane_read(handle, buffer, sizeof buffer, &length);
        if (status != SANE_STATUS_GOOD)
            break;
        // A page larger than a QByteArray can hold is not a page of sheet music.
        if (bytes.size() > std::numeric_limits<int>::max() - length) {
            status = SANE_STATUS_NO_MEM;
            break;
        }
        bytes.append(reinterpret_cast<const char*>(buffer), length);
    }
    saneLock.lock();
    close();
    if (status == SANE_STATUS_CANCELLED || m_bCancel)
        return kCancelled;
    if (status != SANE_STATUS_EOF) {
        *error = StatusText(status);
        return kFailed;
    }
    QImage image = ToGrayImage(parameters, bytes);
    if (image.isNull()) {
        *error = QStringLiteral("The scanner sent an image of a kind that cannot be read.");
        return kFailed;
    }
    if (nDpi > 0) {
        const int dotsPerMeter = static_cast<int>(nDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    *page = image;
    *dpi = nDpi;
    return kScanned;
}

void SaneScanJob::Cancel()
{
    m_bCancel = true;
    std::lock_guard<std::mutex> lock(m_handleMutex);
    // A read that waits on the device ends with a cancel from this thread. Before the reading the worker
    // sees the flag itself: a cancel from here while it sets the options or starts the scan crashed the
    // test backend now and then.
    if (m_handle && m_bReading)
        sane_cancel(static_cast<SANE_Handle>(m_handle));
}
