#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

// Reads and scales the tool pictures of a layout on a worker thread, while the main thread
// builds the rest of the window: decoding and bicubic scaling need no GTK, only the bitmap
// made from the result does. Each picture is handed over once, to the main thread; one the
// worker has not begun is left to the caller, so asking never waits for the pictures before it.
class ToolPictureReader
{
public:
    struct Request
    {
        wxString path;
        wxSize size;
    };

    // Starts at once.
    explicit ToolPictureReader(const std::vector<Request>& requests);
    // Lets the picture in hand be finished, drops the rest.
    ~ToolPictureReader();

    ToolPictureReader(const ToolPictureReader&) = delete;
    ToolPictureReader& operator=(const ToolPictureReader&) = delete;

    // The picture read of the file at the size, with the file's stamp at that read; false when
    // it was not asked for, not yet begun, failed, or already taken.
    bool take(const wxString& path, const wxSize& size, wxImage& image, long long& stamp);

    // Whether every picture not taken on the spot has been read.
    bool finished();

    // The file read and, unless it has the width already, scaled to the size; invalid when the
    // file does not load or the size is empty. Logs nothing.
    static wxImage readScaled(const wxString& path, const wxSize& size);
    // The file's modification time in milliseconds, -1 when it does not exist.
    static long long fileStamp(const wxString& path);

private:
    enum class Step
    {
        Waiting,
        Reading,
        Done,
        Gone
    };
    struct Slot
    {
        // Deep copies, touched by the worker only while it reads.
        std::wstring path;
        wxSize size;
        Step step = Step::Waiting;
        long long stamp = -1;
        std::unique_ptr<wxImage> image;
    };

    void run();
    // A PNG file as readScaled reads it; invalid for any other file, which is left to the
    // main thread.
    static wxImage readScaledPng(const wxString& path, const wxSize& size);
    static wxImage scaled(wxImage image, const wxSize& size);

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<Slot> m_slots;
    bool m_stop = false;
    std::thread m_worker;
};
