/*
 * Moves stereo sound blocks from the default input device into a ring that another thread empties.
 * fullDuplexTest checks the ring's slot size, enters the sound library and runs capture, which
 * announces each block through the not-empty condition when there is one. Library calls are made
 * while a scope from the backend's enter is held, and standard exceptions end here as a log line,
 * an error box or a fallback answer. A stop request is one atomic flag, polled between blocks and
 * during sleeps; once set it stays set.
 */
#include "tuning/sparktest/FullDuplexTest.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/PortAudioBackend.h"
#include "foundation/platform/UnicodeText.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <chrono>
#include <exception>
#include <thread>

// The member order matters: m_ownBackend is declared before m_backend, so it exists when its
// pointer is taken, and before m_initialised, so the library scope is released before an owned
// backend is destroyed.
FullDuplexTest::FullDuplexTest(RingBuffer* ring, int number, SyncObj* sync, AudioBackend* backend)
    : m_ringBuffer(ring),
      m_number(number),
      m_syncObj(sync),
      m_ownBackend(backend == nullptr ? new PortAudioBackend : nullptr),
      m_backend(backend != nullptr ? backend : m_ownBackend.get())
{
}

FullDuplexTest::~FullDuplexTest() = default;

void FullDuplexTest::prepare() {}

std::vector<wxString> FullDuplexTest::listDevices()
{
    std::vector<wxString> lines;
    try
    {
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        const std::vector<AudioDeviceInfo> devices = m_backend->devices();
        for (size_t i = 0; i < devices.size(); ++i)
        {
            // The name is text from the library, never a format.
            const wxString name = UnicodeText::fromUtf8(devices[i].name.c_str());
            Logger::log(0, wxString::Format("Audio device: %i, name: ", static_cast<int>(i)) + name);
            lines.push_back(wxString::Format("%i ", static_cast<int>(i)) + name);
        }
    }
    catch (const std::exception& e)
    {
        showError(e.what());
        // Lines gathered before the failure are dropped: the caller gets the whole list or
        // nothing.
        lines.clear();
    }
    return lines;
}

void FullDuplexTest::initAudio()
{
    try
    {
        // On a repeated call the new scope is entered before the assignment releases the old one,
        // and a failed enter leaves the old one in place.
        m_initialised = m_backend->enter();
    }
    catch (const std::exception& e)
    {
        showError(e.what());
    }
}

void FullDuplexTest::showError(const char* text)
{
    const wxString message = wxString::FromAscii(text);
    Logger::log(Logger::LEVEL_ERROR, "FullDuplexTest: " + message);
    // On the GUI thread the box holds up the caller until it is closed. From another thread the
    // call returns at once, and the queued box carries its own copy of the message, since the
    // caller's text may be gone by then.
    if (wxIsMainThread())
    {
        wxMessageBox(message, "Error", wxOK, nullptr);
        return;
    }
    // A box belongs to the GUI thread; the capture goes on ending meanwhile.
    if (wxTheApp != nullptr)
        wxTheApp->CallAfter([message] { wxMessageBox(message, "Error", wxOK, nullptr); });
}

void FullDuplexTest::computeMeans(const int16_t* frames, int count)
{
    if (count <= 0 || frames == nullptr)
    {
        m_leftMean = 0;
        m_rightMean = 0;
        return;
    }
    // 64 bits: a count of full-scale samples cannot overflow the sum.
    int64_t left = 0;
    int64_t right = 0;
    for (int i = 0; i < count; ++i)
    {
        // Frames are interleaved, left sample first: {10, 20, 30, 40} with count 2 sums to 40 and
        // 60, giving means of 20 and 30. The division below truncates towards zero.
        left += frames[2 * i];
        right += frames[2 * i + 1];
    }
    m_leftMean = static_cast<int>(left / count);
    m_rightMean = static_cast<int>(right / count);
}

bool FullDuplexTest::sleepUnlessStopped(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        if (m_stopRequested.load())
            return false;
        // Short steps, so that a stop is noticed after about 10 ms and not at the end of the whole
        // sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !m_stopRequested.load();
}

void FullDuplexTest::fullDuplexTest()
{
    Logger::log(0, "FullDuplexTest::fullDuplexTest()");
    // A block is 1024 frames of two 16-bit samples, 4096 bytes.
    if (m_ringBuffer == nullptr || m_ringBuffer->getSlotSize() < kBytesPerBlock)
    {
        // A block read straight into a smaller slot would run past it.
        Logger::log(Logger::LEVEL_ERROR, "FullDuplexTest::fullDuplexTest() the ring's slots cannot hold a block");
        return;
    }
    try
    {
        // Lives until capture has returned or thrown, so the stream is used only while the library
        // is entered.
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        capture();
    }
    catch (const std::exception& e)
    {
        showError(e.what());
    }
}

bool FullDuplexTest::hasAnyDevice()
{
    try
    {
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        return !m_backend->devices().empty();
    }
    catch (const std::exception& e)
    {
        // A library that fails says nothing of the card: it is not called missing.
        Logger::log(Logger::LEVEL_ERROR, wxString("FullDuplexTest: ") + UnicodeText::fromUtf8(e.what()));
        return true;
    }
}

bool FullDuplexTest::hasCaptureDevice()
{
    try
    {
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        // A negative index means that there is no default input device.
        return m_backend->defaultInputDevice() >= 0;
    }
    catch (const std::exception& e)
    {
        Logger::log(Logger::LEVEL_ERROR, wxString("FullDuplexTest: ") + UnicodeText::fromUtf8(e.what()));
        return false;
    }
}

void FullDuplexTest::capture()
{
    // Both directions take the input's high latency, as the generator's stream does.
    double latency = -1;
    // The latency stays -1 when no listed device has this index.
    const int input = m_backend->defaultInputDevice();
    for (const AudioDeviceInfo& device : m_backend->devices())
        if (device.index == input)
            latency = device.defaultHighInputLatency;
    AudioStreamParameters parameters;
    parameters.sampleRate = kSampleRate;
    parameters.framesPerBuffer = kFramesPerBlock;
    parameters.inputChannels = 2;
    parameters.outputChannels = 2;
    parameters.inputLatency = latency;
    parameters.outputLatency = latency;
    std::unique_ptr<AudioStream> stream = m_backend->createBlockingStream();
    if (!stream)
    {
        showError("The sound library has no blocking stream");
        return;
    }
    // Kept outside the try blocks below: a failed open goes up to fullDuplexTest, which shows the
    // error box, and stop and close are not called on a stream that never opened.
    stream->open(parameters);
    try
    {
        stream->start();
        Logger::log(0, "FullDuplexTest::fullDuplexTest() stream STARTED!!");
        // Passes are counted, not blocks: 8437 blocks of 1024 frames at 96000 Hz are about 90 s,
        // but a pass spent sleeping on a full ring uses one up too, so such a run writes fewer
        // blocks.
        for (int pass = 0; pass < kPasses && !m_stopRequested.load(); ++pass)
        {
            if (m_ringBuffer->isFull())
            {
                Logger::log(0, "FullDuplexTest::fullDuplexTest() RingBuffer is full. This is serious. Is "
                               "SignalProcess consumer dead ?");
                sleepUnlessStopped(kFullRingSleepMs);
                continue;
            }
            // Reads straight into the slot without a copy. The write position advances only after
            // the read has returned, so a read that throws publishes nothing.
            stream->read(m_ringBuffer->getWriteSlot(), kFramesPerBlock);
            ++m_blocksWritten;
            if (m_syncObj == nullptr)
            {
                m_ringBuffer->advanceWrite();
                Logger::log(0, "FullDuplexTest::fullDuplexTest() syncObj is NULL!!");
                continue;
            }
            // Advancing and broadcasting under the condition's mutex keeps a consumer that checks
            // the ring under the same mutex from missing the signal between its check and its
            // wait. The blocking read stays outside the lock.
            wxMutexLocker lock(m_syncObj->getNotEmptyMutex());
            m_ringBuffer->advanceWrite();
            m_syncObj->getNotEmpty().Broadcast();
        }
    }
    catch (const std::exception& e)
    {
        // Only the open tells the user; a stream that fails later ends the capture quietly.
        Logger::log(Logger::LEVEL_ERROR,
                    wxString("FullDuplexTest::fullDuplexTest() ") + UnicodeText::fromUtf8(e.what()));
    }
    try
    {
        // Reached after the last pass, a stop request or a failed read alike. It has its own try
        // because a stream that has already failed may throw again here.
        stream->stop();
        stream->close();
    }
    catch (const std::exception& e)
    {
        Logger::log(Logger::LEVEL_ERROR,
                    wxString("FullDuplexTest::fullDuplexTest() ") + UnicodeText::fromUtf8(e.what()));
    }
}
