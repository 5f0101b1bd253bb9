/*
 * Keeps one owned bitmap per state number and passes pictures and help text to the tool bar under
 * the item's id. Calls made before a tool bar is set change nothing on screen.
 */
#include "gui/QuorToolBarToolBase.h"

#include <wx/bitmap.h>
#include <wx/toolbar.h>

wxIMPLEMENT_ABSTRACT_CLASS(QuorToolBarToolBase, wxEvtHandler);

QuorToolBarToolBase::QuorToolBarToolBase(int toolId) : m_toolId(toolId)
{
}

QuorToolBarToolBase::~QuorToolBarToolBase() = default;

void QuorToolBarToolBase::setStateBitmap(int state, wxBitmap* bitmap)
{
    // Replacing a state's picture invalidates pointers that getStateBitmap returned for it
    // earlier.
    m_stateBitmaps[state].reset(bitmap);
}

wxBitmap* QuorToolBarToolBase::getStateBitmap(int state) const
{
    // find adds no empty entry for an unknown state, as operator[] would.
    const auto found = m_stateBitmaps.find(state);
    return found != m_stateBitmaps.end() ? found->second.get() : nullptr;
}

wxBitmap* QuorToolBarToolBase::setToolBitmap(wxBitmap* bitmap, bool normal)
{
    if (bitmap == nullptr || m_toolBar == nullptr || !bitmap->IsOk())
        return bitmap;
    if (normal)
        m_toolBar->SetToolNormalBitmap(m_toolId, *bitmap);
    else
        m_toolBar->SetToolDisabledBitmap(m_toolId, *bitmap);
    return bitmap;
}

void QuorToolBarToolBase::applyHelp()
{
    if (m_toolBar != nullptr)
        m_toolBar->SetToolShortHelp(m_toolId, m_shortHelp);
}
