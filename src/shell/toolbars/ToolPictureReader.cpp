/*
 * Reads and scales tool pictures on a worker thread, so that the caller can pick them up ready
 * made. The constructor queues the slots and starts run(), which moves them from Waiting through
 * Reading to Done; take() hands a picture out once and marks its slot Gone. One mutex guards the
 * steps and results, and m_done wakes a take() that waits for a read in progress. When take()
 * returns false, the caller has to load the picture itself.
 */
#include "shell/toolbars/ToolPictureReader.h"

#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

ToolPictureReader::ToolPictureReader(const std::vector<Request>& requests)
{
    for (const Request& request : requests)
    {
        bool asked = false;
        // The same path at another size is a slot of its own; only an equal pair is dropped.
        for (const Slot& slot : m_slots)
            asked = asked || (slot.size == request.size && slot.path == request.path.ToStdWstring());
        if (asked)
            continue;
        Slot slot;
        slot.path = request.path.ToStdWstring();
        slot.size = request.size;
        m_slots.push_back(std::move(slot));
    }
    // Started last, because the vector must not grow once the worker uses it: take() keeps a
    // reference to a slot while it waits.
    if (!m_slots.empty())
        m_worker = std::thread(&ToolPictureReader::run, this);
}

ToolPictureReader::~ToolPictureReader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // Waits for the picture being read at the moment; the worker sees m_stop before it begins the
    // next. Without requests there is no thread to join.
    if (m_worker.joinable())
        m_worker.join();
}

bool ToolPictureReader::take(const wxString& path, const wxSize& size, wxImage& image, long long& stamp)
{
    const std::wstring wanted = path.ToStdWstring();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (Slot& slot : m_slots)
    {
        if (slot.size != size || slot.path != wanted)
            continue;
        if (slot.step == Step::Waiting)
        {
            // Read on the spot sooner than after the pictures queued before it.
            slot.step = Step::Gone;
            return false;
        }
        // The wait gives up the mutex, which the worker needs to store its result. A slot already
        // Done or Gone passes straight through, and a Gone one has no image left, so a second
        // take() returns false.
        m_done.wait(lock, [&slot] { return slot.step != Step::Reading; });
        slot.step = Step::Gone;
        std::unique_ptr<wxImage> read = std::move(slot.image);
        const long long readStamp = slot.stamp;
        lock.unlock();
        // A null image stands for a file that was absent or could not be decoded; image and stamp
        // are then left untouched.
        if (!read)
            return false;
        image = *read;
        stamp = readStamp;
        return true;
    }
    return false;
}

bool ToolPictureReader::finished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Slot& slot : m_slots)
        if (slot.step == Step::Waiting || slot.step == Step::Reading)
            return false;
    return true;
}

void ToolPictureReader::run()
{
    // Quiet on this thread alone: nothing it meets is the user's business.
    wxLogNull quiet;
    for (size_t next = 0;; ++next)
    {
        std::wstring path;
        wxSize size;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (next < m_slots.size() && m_slots[next].step != Step::Waiting)
                ++next;
            if (m_stop || next >= m_slots.size())
                return;
            // Marked under the same lock as the check, so take() cannot claim the slot in between.
            // The slow read below runs unlocked.
            m_slots[next].step = Step::Reading;
            path = m_slots[next].path;
            size = m_slots[next].size;
        }
        const wxString file(path);
        // Taken before the read: if the file changes meanwhile, the older stamp goes with the
        // picture and a later comparison can notice it.
        const long long stamp = fileStamp(file);
        std::unique_ptr<wxImage> image;
        if (stamp >= 0)
        {
            image = std::make_unique<wxImage>(readScaledPng(file, size));
            if (!image->IsOk())
                image.reset();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[next].stamp = stamp;
            m_slots[next].image = std::move(image);
            m_slots[next].step = Step::Done;
        }
        m_done.notify_all();
    }
}

wxImage ToolPictureReader::readScaled(const wxString& path, const wxSize& size)
{
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxImage();
    return scaled(image, size);
}

wxImage ToolPictureReader::readScaledPng(const wxString& path, const wxSize& size)
{
    wxLogNull quiet;
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return wxImage();
    wxBufferedInputStream stream(file);
    // A handler of its own: the shared list may grow on the main thread meanwhile.
    wxPNGHandler png;
    wxImage image;
    if (!png.CanRead(stream) || !png.LoadFile(&image, stream, false) || !image.IsOk())
        return wxImage();
    return scaled(image, size);
}

wxImage ToolPictureReader::scaled(wxImage image, const wxSize& size)
{
    if (image.GetWidth() != size.GetWidth())
    {
        // A default wxSize of -1 by -1 ends here with an invalid image, since Rescale needs
        // positive sizes.
        if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
            return wxImage();
        image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_BICUBIC);
    }
    return image;
}

long long ToolPictureReader::fileStamp(const wxString& path)
{
    const wxFileName name(path);
    // Existence is checked first, so a missing file gives -1 without asking for its time.
    // Otherwise the stamp is in milliseconds.
    const wxDateTime changed = name.FileExists() ? name.GetModificationTime() : wxDateTime();
    return changed.IsValid() ? changed.GetValue().GetValue() : -1LL;
}
