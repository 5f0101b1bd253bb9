#pragma once

#include "foundation/platform/AudioStream.h"

#include <atomic>
#include <memory>

class WavImage;

// Plays a WAV image on the system's default output through the sound library: once or in a
// loop, one image at a time; starting another ends the one before. The image is shared so it
// outlives its playback. Failures of the library are logged; callers get false.
class WavPlayer
{
public:
    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and must outlive the player.
    explicit WavPlayer(AudioBackend* backend = nullptr);
    ~WavPlayer();

    WavPlayer(const WavPlayer&) = delete;
    WavPlayer& operator=(const WavPlayer&) = delete;

    bool play(std::shared_ptr<const WavImage> image, bool loop);
    void stop();
    // A played-once image counts as playing until its last frame went out.
    bool isPlaying() const;
    bool isLooping() const { return m_loop; }
    const std::shared_ptr<const WavImage>& playing() const { return m_image; }
    AudioBackend& backend() const { return *m_backend; }

private:
    static int render(void* context, const void* input, void* output, unsigned long frames);
    int render(int16_t* out, unsigned long frames);

    std::unique_ptr<AudioBackend> m_ownBackend;
    AudioBackend* m_backend;
    std::unique_ptr<AudioBackend::Scope> m_scope;
    std::unique_ptr<AudioCallbackStream> m_stream;
    // Set before the stream opens and left alone while it runs.
    std::shared_ptr<const WavImage> m_image;
    bool m_loop = false;
    // Only the card's thread moves it while a stream runs.
    size_t m_position = 0;
    std::atomic<bool> m_finished{true};
};
