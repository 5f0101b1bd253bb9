#pragma once

#include "tuning/tables/QUORTableEditor.h"

#include "support/EventPump.h"

#include <wx/image.h>

// The 2D table editor painted through its real window, with its paint buffer in view.
class PaintWaitingEditor : public QUORTableEditor
{
public:
    using QUORTableEditor::QUORTableEditor;

    // Paints and waits for the paint to be served.
    bool paintNow()
    {
        const unsigned long before = m_paintCount;
        Refresh(false);
        Update();
        return EventPump::until([this, before] { return m_paintCount > before; }, 3000);
    }
    wxImage buffer() const { return m_bufferBitmap ? m_bufferBitmap->ConvertToImage() : wxImage(); }
    wxColour pixel(int x, int y) const
    {
        const wxImage image = buffer();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    unsigned long paints() const { return m_paintCount; }
};
