/*
 * Registers a recorder between two calls that must go unheard, and checks that ScNotePreview::Play
 * forwards usable calls to it, drops empty ones and caps the number of keys.
 */
#include "score/services/ScNotePreview.h"
#include "kit/HeadlessHost.h"

#include <QVector>
#include <gtest/gtest.h>

namespace {

struct RecordingPreview : HeadlessScNotePreview
{
    void PlayNotes(short program, const unsigned char* keys, const unsigned char*, int count, int durationMs,
                   unsigned char, QVector<void*>*) override
    {
        // Copies the first count keys, so the record does not depend on the caller's buffer;
        // velocities are not kept.
        calls.append({program, QVector<unsigned char>(keys, keys + count), durationMs});
    }
    struct Call
    {
        short program;
        QVector<unsigned char> keys;
        int durationMs;
    };
    QVector<Call> calls;
};

TEST(ScNotePreviewTest, SilentUntilRegisteredAndNeverMoreThanSixteenKeys)
{
    unsigned char keys[20];
    unsigned char velocities[20];
    for (int i = 0; i < 20; ++i) {
        keys[i] = static_cast<unsigned char>(40 + i);
        velocities[i] = 100;
    }
    ScNotePreview::Play(0, keys, velocities, 3, 500, 0, nullptr); // nobody listens: nothing happens

    RecordingPreview preview;
    ScNotePreview::Register(&preview);
    // Keys 40 to 59 go in and 40 to 55 arrive, so the last one recorded is 40 + 15.
    ScNotePreview::Play(2, keys, velocities, 20, 500, 0, nullptr);
    // Neither a count of 0 nor a null key array may reach the listener.
    ScNotePreview::Play(2, keys, velocities, 0, 500, 0, nullptr);
    ScNotePreview::Play(2, nullptr, velocities, 4, 500, 0, nullptr);
    ScNotePreview::Play(3, keys, velocities, 2, 250, 0, nullptr);
    // Takes the recorder out before it goes out of scope, since the registration is static and the
    // recorder a local. The Play that follows must not be recorded.
    kit::UseHeadless<ScNotePreview, HeadlessScNotePreview>();
    ScNotePreview::Play(3, keys, velocities, 2, 250, 0, nullptr);

    ASSERT_EQ(preview.calls.size(), 2);
    EXPECT_EQ(preview.calls[0].keys.size(), ScNotePreview::kMaxKeys);
    EXPECT_EQ(preview.calls[0].keys.last(), 40 + 15);
    EXPECT_EQ(preview.calls[1].program, 3);
    EXPECT_EQ(preview.calls[1].keys, (QVector<unsigned char>{40, 41}));
    EXPECT_EQ(preview.calls[1].durationMs, 250);
}

} // namespace
