// Runs one fuzz target's entry function, without libFuzzer, over every file of the folders given: its seeds
// and every input the fuzzer found so far. The test build runs it for each target, so that a reader that
// breaks again on a known input fails the tests, not only a later fuzz run. A target aborts on what it finds;
// the file it was reading is named first. It also fails when no input was read, or when an input made the
// readers ask a service that the target's set-up did not register (the target would test its own set-up), or
// when one asks for more memory at once than the fuzzer allows.
//
//   fuzz_seed_runner TARGET FOLDER...

#include "foundation/services/UnregisteredService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#define CANTIVO_FUZZ_ENTRY(name) extern "C" int CantivoFuzzEntry_##name(const uint8_t* data, size_t size);
#include "fuzz_entries.inc"
#undef CANTIVO_FUZZ_ENTRY

namespace {

struct Entry
{
    const char* pszName;
    int (*pEntry)(const uint8_t*, size_t);
};

const Entry kEntries[] = {
#define CANTIVO_FUZZ_ENTRY(name) {#name, CantivoFuzzEntry_##name},
#include "fuzz_entries.inc"
#undef CANTIVO_FUZZ_ENTRY
};

// The line written when a signal ends the run, made before each input: a signal handler may only write.
char gFailureLine[4096];

// libFuzzer fails an input whose reader asks for more than 2 GiB at once (its allocation limit follows its
// memory limit); this run does too, so that an input it found that way fails here as well.
constexpr size_t kAllocationLimit = size_t{2} << 30;

void CheckAllocation(size_t size)
{
    if (size <= kAllocationLimit)
        return;
    static const char kLine[] = "fuzz_seed_runner: an allocation of more than 2 GiB\n";
    const ssize_t written = write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
    static_cast<void>(written);
    std::abort();
}

void ReportFailure(int signal)
{
    const ssize_t written = write(STDERR_FILENO, gFailureLine, std::strlen(gFailureLine));
    static_cast<void>(written);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

// The C library's own allocator behind every allocation of this program, with the limit above.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);

void* malloc(size_t size) noexcept
{
    CheckAllocation(size);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    CheckAllocation(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) noexcept
{
    CheckAllocation(size);
    return __libc_realloc(memory, size);
}
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seed_runner TARGET FOLDER...\n");
        return 2;
    }
    const Entry* entry = nullptr;
    for (const Entry& candidate : kEntries) {
        if (std::strcmp(candidate.pszName, argv[1]) == 0)
            entry = &candidate;
    }
    if (!entry) {
        std::fprintf(stderr, "fuzz_seed_runner: no target named %s\n", argv[1]);
        return 2;
    }
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, ReportFailure);

    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        if (!folder.exists()) {
            std::fprintf(stderr, "fuzz_seed_runner: no folder %s\n", argv[i]);
            return 1;
        }
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz_seed_runner: cannot read %s\n", qPrintable(info.filePath()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::snprintf(gFailureLine, sizeof(gFailureLine), "fuzz_seed_runner: %s failed on %s\n",
                          entry->pszName, qPrintable(info.filePath()));
            entry->pEntry(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
            if (UnregisteredServiceReportCount() != 0) {
                std::fprintf(stderr, "fuzz_seed_runner: %s asked a service its set-up did not register, on %s\n",
                             entry->pszName, qPrintable(info.filePath()));
                return 1;
            }
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "fuzz_seed_runner: %s has no input to read\n", entry->pszName);
        return 1;
    }
    std::printf("%s: %d inputs read\n", entry->pszName, inputs);
    return 0;
}
