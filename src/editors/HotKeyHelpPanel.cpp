#include "editors/HotKeyHelpPanel.h"

#include "common/DirHelper.h"
#include "drawing/wxAgg.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>

wxBitmap* HotKeyHelpPanel::create(wxHotKeyManager* manager, int height)
{
    HotKeyPairArray pairs;
    if (manager != nullptr)
        manager->LoadHotKeys(pairs);
    const size_t count = pairs.size();
    double size = 9.5;
    if (count > 0)
        size = std::min(std::max((height - 22) / double(count) / 1.6, 5.0), 9.5);

    const wxString fontFile = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
    double titleWidth = 0.0;
    double keysWidth = 0.0;
    {
        wxAgg measure(1, 1);
        measure.loadFont(fontFile, size, 0.0, 0.0);
        measure.setFontSize(size);
        for (const HotKeyPair& pair : pairs)
        {
            titleWidth = std::max(titleWidth, measure.getTextExtent(pair.title, 0.0, 0.0, 0.0).width);
            keysWidth = std::max(keysWidth, measure.getTextExtent(pair.keys, 0.0, 0.0, 0.0).width);
        }
    }
    const double line = 1.6 * size;
    const int width = int(std::trunc(titleWidth + keysWidth + 40));
    const int cardHeight = int(std::trunc(double(count) * line + 22));

    wxAgg context(width, cardHeight);
    context.loadFont(fontFile, size, 0.0, 0.0);
    context.setFontSize(size);
    context.clear(wxColour(0, 0, 0, 0));
    context.setPenColour(wxColour(0, 0, 0, 255));
    context.setBrushColour(wxColour(255, 255, 255, 200));
    context.drawRoundedRect(1, 1, width - 4, cardHeight - 4, 10, 2);
    context.setPenColour(wxColour(0, 0, 0, 255));
    for (size_t i = 0; i < count; ++i)
    {
        const double y = 10 + double(i + 1) * line;
        context.drawText(10, y, pairs[i].title, 0.0);
        context.drawText(titleWidth + 20, y, pairs[i].keys, 0.0);
    }
    return context.getBitmap();
}
