#include "tuning/sparktest/WavPlayer.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/AudioCallbackStream.h"
#include "foundation/platform/AudioError.h"
#include "foundation/platform/PortAudioBackend.h"
#include "tuning/sparktest/WavImage.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace
{
constexpr unsigned long kFramesPerBuffer = 1024;
// The library's answer that the stream has played all it will.
constexpr int kComplete = 1;
}

WavPlayer::WavPlayer(AudioBackend* backend)
    : m_ownBackend(backend == nullptr ? new PortAudioBackend : nullptr),
      m_backend(backend != nullptr ? backend : m_ownBackend.get())
{
}

WavPlayer::~WavPlayer()
{
    stop();
}

bool WavPlayer::play(std::shared_ptr<const WavImage> image, bool loop)
{
    stop();
    if (!image || !image->isOk())
        return false;
    m_image = std::move(image);
    m_loop = loop;
    m_position = 0;
    m_finished = false;
    try
    {
        m_scope = m_backend->enter();
        m_stream = m_backend->createCallbackStream();
        if (!m_stream)
        {
            Logger::logMessage(0, "WavPlayer::play(): the sound library plays no stream");
            stop();
            return false;
        }
        AudioStreamParameters parameters;
        parameters.sampleRate = m_image->sampleRate();
        parameters.framesPerBuffer = kFramesPerBuffer;
        parameters.outputChannels = 2;
        parameters.inputChannels = 0;
        m_stream->open(parameters, &WavPlayer::render, this);
        m_stream->start();
        return true;
    }
    catch (const AudioError& failure)
    {
        Logger::logMessage(0, "WavPlayer::play(): Portaudio exception: %s", wxString(failure.what()));
    }
    catch (const std::exception& failure)
    {
        Logger::logMessage(0, "WavPlayer::play(): Generic exception: %s", wxString(failure.what()));
    }
    catch (...)
    {
        Logger::logMessage(0, "WavPlayer::play(): Unknown exception!");
    }
    stop();
    return false;
}

void WavPlayer::stop()
{
    if (m_stream)
    {
        try
        {
            if (!m_stream->isStopped())
                m_stream->stop();
        }
        catch (const std::exception& failure)
        {
            Logger::logMessage(0, "WavPlayer::stop(): Portaudio exception: %s", wxString(failure.what()));
        }
        catch (...)
        {
            Logger::logMessage(0, "WavPlayer::stop(): Unknown exception!");
        }
        try
        {
            m_stream->close();
        }
        catch (...)
        {
            Logger::logMessage(0, "WavPlayer::stop(): the stream did not close");
        }
        m_stream.reset();
    }
    m_scope.reset();
    m_finished = true;
    m_image.reset();
}

bool WavPlayer::isPlaying() const
{
    return m_stream != nullptr && !m_finished;
}

int WavPlayer::render(void* context, const void*, void* output, unsigned long frames)
{
    return static_cast<WavPlayer*>(context)->render(static_cast<int16_t*>(output), frames);
}

int WavPlayer::render(int16_t* out, unsigned long frames)
{
    const WavImage& image = *m_image;
    const size_t total = image.frames();
    size_t done = 0;
    while (done < frames)
    {
        if (m_position >= total)
        {
            if (!m_loop)
                break;
            m_position = 0;
        }
        const size_t count = std::min<size_t>(frames - done, total - m_position);
        image.copyStereo(m_position, count, out + 2 * done);
        m_position += count;
        done += count;
    }
    if (done == frames)
        return 0;
    std::memset(out + 2 * done, 0, (frames - done) * 2 * sizeof(int16_t));
    m_finished = true;
    return kComplete;
}
