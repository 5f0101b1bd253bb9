/*
 * Owns two maps of pictures, normal and pressed, both keyed by the state number. The derived class
 * first adds its lights, then picks a starting state, and afterwards sets m_state and calls
 * showState to change the picture.
 */
#include "shell/toolbars/StateLightIconBase.h"

#include "toolkit/drawing/wxBitmapLayer.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/dcmemory.h>
#include <wx/log.h>

StateLightIconBase::StateLightIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position)
    : QuorToolIconBase(parent, id, bitmapDir, position, "state-white.png", wxSize(100, 100), wxNO_BORDER)
{
}

StateLightIconBase::~StateLightIconBase()
{
    for (auto& entry : m_bitmaps)
        delete entry.second;
    for (auto& entry : m_downBitmaps)
        delete entry.second;
}

// Add each state once: the maps hold owned bare pointers, and an overwritten one isn't deleted.
void StateLightIconBase::addLight(int state, const wxString& file, const wxString& label)
{
    wxLogNull quiet;
    const wxString base = m_bitmapDir + file;
    m_bitmaps[state] = new wxBitmapLayer(0, base + ".png", label, wxBITMAP_TYPE_PNG);
    m_downBitmaps[state] = new wxBitmapLayer(0, base + "-down.png", label, wxBITMAP_TYPE_PNG);
    wxMemoryDC dc;
    drawLabel(dc, m_bitmaps[state], wxPoint(0, 0));
    // One pixel right and down, so the label moves with the pressed light.
    drawLabel(dc, m_downBitmaps[state], wxPoint(1, 1));
}

void StateLightIconBase::startIn(int state)
{
    setBitmap(getStateBitmap(state, false));
    m_state = state;
}

wxBitmapLayer* StateLightIconBase::getStateBitmap(int state, bool pressed) const
{
    const auto& bitmaps = pressed ? m_downBitmaps : m_bitmaps;
    const auto found = bitmaps.find(state);
    return found != bitmaps.end() ? found->second : nullptr;
}

void StateLightIconBase::showState(bool pressed)
{
    // A state without pictures leaves the layer already shown in place.
    if (wxBitmapLayer* bitmap = getStateBitmap(m_state, pressed))
        m_layerHandler->setLayer(bitmap);
    Refresh(false);
}
