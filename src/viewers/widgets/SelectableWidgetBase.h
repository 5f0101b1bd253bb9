#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/gdicmn.h>

class SelectableWidgetRendererBase;
class wxBitmap;
class wxWindow;

// A widget that can be selected in the layout edit mode, takes the gauge-group commands and
// keeps the translucent selection shape painted over it while selected. The renderer is
// borrowed: whoever installs it deletes it.
class SelectableWidgetBase
{
public:
    explicit SelectableWidgetBase(SelectableWidgetRendererBase* renderer = nullptr);
    virtual ~SelectableWidgetBase();

    SelectableWidgetBase(const SelectableWidgetBase&) = delete;
    SelectableWidgetBase& operator=(const SelectableWidgetBase&) = delete;

    virtual void onGroupCommand(wxVariantHash& command) = 0;
    virtual void setRenderer(SelectableWidgetRendererBase* renderer) { m_renderer = renderer; }
    virtual SelectableWidgetRendererBase* getRenderer() { return m_renderer; }

    bool isSelected() const { return m_selected; }
    // The flag only: neither remakes the shape nor repaints.
    void setSelected(bool selected) { m_selected = selected; }
    // For the window's position and size; without a renderer the old shape stays.
    void updateSelectionShape(wxWindow* window);
    void updateSelectionShape(const wxRect& rect);
    const wxBitmap* getSelectionShape() const { return m_selectionShape; }

protected:
    SelectableWidgetRendererBase* m_renderer;
    bool m_selected;
    wxBitmap* m_selectionShape;
};
