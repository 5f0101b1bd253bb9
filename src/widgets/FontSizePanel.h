#pragma once

#include "common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <map>
#include <vector>

class QuorWidgetBase;
class wxSlider;

// Point sizes of a widget's text elements by key, each a hash with "title" (the label shown)
// and "value" (long, the point size).
using FontSizeTable = std::map<wxString, wxVariantHash>;

// A frame of one slider per text element of a widget; moving a slider writes the size into
// the widget's table and redraws the widget. Not modal; the widget detaches it before it goes.
class FontSizePanel : public wxFrame
{
public:
    FontSizePanel(QuorWidgetBase* widget, FontSizeTable* sizes, int defaultSize);

    // After this the frame touches neither the widget nor its table.
    void detach();
    QuorWidgetBase* getWidget() const { return m_widget; }
    // The slider of the key, null for a key not in the table.
    wxSlider* getSlider(const wxString& key) const;
    // What a slider move does.
    void setSize(const wxString& key, int size);
    void resetToDefault();

private:
    void OnSlider(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    QuorWidgetBase* m_widget;
    FontSizeTable* m_sizes;
    int m_defaultSize;
    std::map<wxString, wxSlider*> m_sliders;
};
