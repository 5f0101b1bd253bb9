#include "viewers/triggerlog/TriggerLogTail.h"

#include "foundation/common/Logger.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace
{
// To the millisecond: wxFileName gives whole seconds here, and a writer appends many times a
// second, so that bytes added in the second of the last look would wait for the next second.
wxDateTime tailModificationTime(const wxString& path)
{
    struct stat st{};
    if (::stat(path.fn_str(), &st) != 0)
        return wxDateTime();
    wxDateTime modified(static_cast<time_t>(st.st_mtim.tv_sec));
    modified.SetMillisecond(static_cast<wxDateTime::wxDateTime_t>(st.st_mtim.tv_nsec / 1000000));
    return modified;
}
}

TriggerLogTail::TriggerLogTail(const wxString& fileName, wxEvtHandler* eventTarget)
    : TriggerLogEvt(eventTarget), m_fileName(fileName), m_path(fileName)
{
    start();
}

TriggerLogTail::~TriggerLogTail()
{
    wxTimer::Stop();
}

void TriggerLogTail::start()
{
    wxTimer::Start(kPeriodMs, wxTIMER_CONTINUOUS);
}

void TriggerLogTail::stop()
{
    wxTimer::Stop();
}

void TriggerLogTail::Notify()
{
    const wxString path = m_path.GetFullPath();
    if (!m_path.IsFileReadable())
        return;
    const wxDateTime modified = tailModificationTime(path);
    if (!modified.IsValid())
        return;
    if (m_lastModification.IsValid())
    {
        if (!modified.IsLaterThan(m_lastModification))
            return;
        Logger::logMessage(0, "TriggerLogTail::Notify() new data found");
    }
    // A read that failed is tried again at the next look, from where it stopped.
    if (readNewData(path))
        m_lastModification = modified;
}

bool TriggerLogTail::readNewData(const wxString& path)
{
    wxLogNull quiet;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return false;
    if (!file.Seek(static_cast<wxFileOffset>(m_readPosition)))
        return false;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;)
    {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file.fp());
        for (size_t i = 0; i < got; ++i)
            addByte(chunk[i]);
        m_readPosition += got;
        if (got < chunk.size())
            return std::ferror(file.fp()) == 0;
    }
}
