#include "shell/toolbars/QuorToolBarToolBase.h"

#include "foundation/common/DirHelper.h"
#include "shell/toolbars/DeferredAuiManager.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toolbar.h>

#include <map>
#include <utility>

wxIMPLEMENT_ABSTRACT_CLASS(QuorToolBarToolBase, wxEvtHandler);

QuorToolBarToolBase::QuorToolBarToolBase(int toolId) : m_toolId(toolId)
{
}

QuorToolBarToolBase::~QuorToolBarToolBase() = default;

void QuorToolBarToolBase::onToolBarEnter(wxCommandEvent& event)
{
    event.Skip();
    // A bar that raises it under the tool's own id reaches OnToolEnter through that binding.
    if (event.GetInt() == m_toolId && event.GetId() != m_toolId)
        OnToolEnter(event);
}

void QuorToolBarToolBase::setStateBitmap(int state, wxBitmap* bitmap)
{
    m_unread.erase(state);
    m_bitmaps[state].reset(bitmap);
}

wxBitmap* QuorToolBarToolBase::getStateBitmap(int state) const
{
    if (m_unread.count(state) != 0)
        return readStateBitmap(state);
    const auto found = m_bitmaps.find(state);
    return found != m_bitmaps.end() ? found->second.get() : nullptr;
}

bool QuorToolBarToolBase::hasStateBitmapEntry(int state) const
{
    return m_bitmaps.count(state) != 0 || m_unread.count(state) != 0;
}

wxBitmap* QuorToolBarToolBase::readStateBitmap(int state) const
{
    m_unread.erase(state);
    const auto files = m_bitmapFiles.find(state);
    wxBitmap* loaded = nullptr;
    if (files != m_bitmapFiles.end() && files->second.size() == 1)
        loaded = loadToolBitmap(files->second[0], m_readSize, false);
    else if (files != m_bitmapFiles.end() && files->second.size() == 2)
        loaded = loadToolBitmap(files->second[0], m_readSize, true, files->second[1], kSmallLimit);
    // The item may still show the picture being replaced: it keeps its own copy.
    m_bitmaps[state].reset(loaded);
    return loaded;
}

wxBitmap* QuorToolBarToolBase::setToolBitmap(wxBitmap* bitmap, bool normal)
{
    if (bitmap == nullptr || m_toolBar == nullptr || !bitmap->IsOk())
        return bitmap;
    if (normal)
        m_toolBar->SetToolNormalBitmap(m_toolId, *bitmap);
    else
        m_toolBar->SetToolDisabledBitmap(m_toolId, *bitmap);
    if (m_auiManager != nullptr)
        m_auiManager->updateLater();
    return bitmap;
}

void QuorToolBarToolBase::setState(int state, bool normal)
{
    if (!hasStateBitmapEntry(state))
        return;
    setToolBitmap(getStateBitmap(state), normal);
    m_state = state;
}

void QuorToolBarToolBase::applyHelp()
{
    if (m_toolBar == nullptr)
        return;
    m_toolBar->SetToolLongHelp(m_toolId, m_longHelp);
    m_toolBar->SetToolShortHelp(m_toolId, m_shortHelp);
}

void QuorToolBarToolBase::addStateFiles(int state, const wxString& file, const wxString& smallFile)
{
    wxArrayString& files = m_bitmapFiles[state];
    files.Clear();
    files.Add(iconPath(file));
    if (!smallFile.empty())
        files.Add(iconPath(smallFile));
}

wxString QuorToolBarToolBase::iconPath(const wxString& file)
{
    return DirHelper::getDir(DirHelper::DIR_ICONS, true) + file;
}

wxString QuorToolBarToolBase::locationLine(const char* signature, int line)
{
    return wxString(signature).BeforeFirst('(') + wxString::Format("() in line:%d ", line);
}

void QuorToolBarToolBase::loadStateBitmaps()
{
    if (m_toolBar == nullptr)
        return;
    m_readSize = m_toolBar->GetToolBitmapSize();
    for (const auto& [state, files] : m_bitmapFiles)
    {
        if (files.size() != 1 && files.size() != 2)
            continue;
        // The item may still show the picture being replaced: it keeps its own copy.
        m_bitmaps.erase(state);
        m_unread.insert(state);
    }
}

std::vector<ToolPictureReader::Request> QuorToolBarToolBase::pictureRequests(const wxSize& size) const
{
    std::vector<ToolPictureReader::Request> requests;
    for (const auto& [state, files] : m_bitmapFiles)
    {
        // The small file of a narrow bar is read straight into its bitmap.
        if (files.size() == 1 || (files.size() == 2 && size.GetWidth() > kSmallLimit))
            requests.push_back({files[0], size});
    }
    return requests;
}

wxBitmap* QuorToolBarToolBase::loadToolBitmap(const wxString& path, const wxSize& size, bool smallAllowed,
                                              const wxString& smallPath, int smallLimit) const
{
    // A missing picture is the tool's business, not a message box's.
    wxLogNull quiet;
    const bool small = smallAllowed && size.GetWidth() <= smallLimit;
    const wxString& file = small ? smallPath : path;
    // Several tools show the same pictures, and each state's picture is read and scaled for the
    // bar: a file unchanged since it was last read at this size is not read again. The copies
    // share the picture until one of them is drawn on.
    const wxString key = wxString::Format("%d %d ", small ? -1 : size.GetWidth(), small ? -1 : size.GetHeight()) + file;
    // One picture a file and size: a file changed since replaces what was read of it.
    static std::map<wxString, std::pair<long long, wxBitmap>> loaded;
    // A picture read ahead was read during this start, with its file's stamp then.
    wxImage image;
    long long stamp = -1;
    const bool readAhead = !small && m_pictureReader != nullptr && m_pictureReader->take(path, size, image, stamp);
    if (!readAhead)
    {
        stamp = ToolPictureReader::fileStamp(file);
        if (stamp >= 0)
            if (const auto found = loaded.find(key); found != loaded.end() && found->second.first == stamp)
                return new wxBitmap(found->second.second);
    }
    auto bitmap = std::make_unique<wxBitmap>();
    if (small)
    {
        if (!bitmap->LoadFile(smallPath, wxBITMAP_TYPE_ANY) || !bitmap->IsOk())
            return nullptr;
    }
    else
    {
        if (!readAhead)
            image = ToolPictureReader::readScaled(path, size);
        if (!image.IsOk())
            return nullptr;
        bitmap = std::make_unique<wxBitmap>(image);
        if (!bitmap->IsOk())
            return nullptr;
    }
    if (stamp >= 0)
        loaded[key] = {stamp, *bitmap};
    return bitmap.release();
}
