#pragma once

#include "ecudata/realtime/RBConsumerBase.h"

#include "foundation/platform/AudioStream.h"

#include <memory>

// Plays the slots of its ring on the sound card through a blocking stream, and can record
// the card's input into a second ring. Closing the gate stops the stream (silence), opening
// it restarts the stream before the next slot. Ended by stop.
class AudioPlayRecordThread : public RBConsumerBase
{
public:
    static constexpr unsigned kBytesPerFrame = 4;

    // Rings and conditions are not owned; the record ring may be null. Without a backend the
    // thread uses the sound card through PortAudio; a given one is not owned.
    AudioPlayRecordThread(RingBuffer* playRing, SyncObj* playSync, RingBuffer* recordRing, SyncObj* recordSync,
                          AudioBackend* backend = nullptr);
    ~AudioPlayRecordThread() override;

    // Before Run; not owned.
    void setStreamParameters(const AudioStreamParameters* parameters) { m_parameters = parameters; }

    // False (logged) when there are no parameters or a buffer of frames would not fit in a
    // slot; the stream is then not opened.
    bool initStream();
    void playSlot();
    void recordSlot();
    void stopStream();

    unsigned getFramesPerBuffer() const { return m_framesPerBuffer; }

protected:
    ExitCode Entry() override;

private:
    bool framesFit(unsigned long frames) const;
    void stopAndClose();

    std::unique_ptr<AudioBackend> m_ownBackend;
    AudioBackend* m_backend;
    RingBuffer* m_recordRing;
    std::unique_ptr<AudioStream> m_stream;
    const AudioStreamParameters* m_parameters = nullptr;
    unsigned m_framesPerBuffer = 4096;
    bool m_streamStopped = false;
    SyncObj* m_recordSync;
};
