#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

// The outcome of one copy. Texts are plain std::string: they cross from the worker thread.
struct BlockDeviceCopyResult
{
    enum Outcome
    {
        COMPLETED,
        CANCELLED,
        FAILED
    };
    Outcome outcome = FAILED;
    uint64_t bytesCopied = 0;
    std::string error;
};

// Told on the copier's worker thread: the bytes read so far (at most every 100 ms, and
// once more at the end), then the outcome once.
class BlockDeviceCopierListener
{
public:
    virtual ~BlockDeviceCopierListener() = default;
    virtual void onCopyProgress(uint64_t bytesRead) = 0;
    virtual void onCopyEnded(const BlockDeviceCopyResult& result) = 0;
};

// Copies a whole disk into an image file on a worker thread, in blocks of 32768 bytes. The
// image is written under the name with ".part" added and renamed only when every block was
// read and written and the file flushed; a cancel or a failure deletes it. An existing image
// is never replaced.
//
// A card's data ends where a run of blank blocks (every byte 0x00, or every byte 0xFF)
// begins: with an empty-run limit of n the copy stops after the n-th blank block in a row,
// those blocks included, or at the device's end. A limit of 0 copies to the end.
class BlockDeviceCopier
{
public:
    static constexpr size_t kBlockSize = 32768;
    static constexpr int kEmptyRunLimit = 4;
    static constexpr int kProgressIntervalMs = 100;

    // Not owned.
    explicit BlockDeviceCopier(BlockDeviceCopierListener* listener);
    // Cancels a copy still running and waits for it.
    ~BlockDeviceCopier();
    BlockDeviceCopier(const BlockDeviceCopier&) = delete;
    BlockDeviceCopier& operator=(const BlockDeviceCopier&) = delete;

    // Opens the device and creates the ".part" file, then starts the worker. False with the
    // reason when either cannot be opened or a copy still runs; nothing is then left behind.
    bool start(const wxString& devicePath, const wxString& imagePath, wxString& error,
               int emptyRunLimit = kEmptyRunLimit);
    void cancel();
    // Joins a worker that has ended or ends; call after onCopyEnded, or to wait.
    void wait();
    bool isRunning() const { return m_running.load(); }

    static wxString partPathOf(const wxString& imagePath) { return imagePath + ".part"; }
    static bool isBlank(const uint8_t* data, size_t size);

private:
    void run();
    BlockDeviceCopyResult copy();
    bool finishImage(BlockDeviceCopyResult& result);

    BlockDeviceCopierListener* m_listener;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_running{false};
    int m_source = -1;
    int m_target = -1;
    std::string m_sourcePath;
    std::string m_imagePath;
    std::string m_partPath;
    int m_emptyRunLimit = kEmptyRunLimit;
};
