#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <map>

class QuorWidgetBase;
class wxScrollEvent;
class wxSlider;

// Point sizes of a widget's text elements by key, each a hash with "title" (the label shown)
// and "value" (long, the point size).
using FontSizeTable = std::map<wxString, wxVariantHash>;

// "Set font sizes": one slider per text element of a widget. Every slider move writes the
// size into the widget's table, the only store of the sizes, and tells the widget
// (descriptorChanged), so its drawing follows live. A child frame of the widget.
class FontSizePanel : public wxFrame
{
public:
    enum
    {
        ID_CLOSE = 1,
        ID_RESET = 2
    };
    static constexpr int kMinSize = 0;
    static constexpr int kMaxSize = 30;

    FontSizePanel(QuorWidgetBase* widget, FontSizeTable* sizes, int defaultSize);

    // After this the frame touches neither the widget nor its table.
    void detach();
    QuorWidgetBase* getWidget() const { return m_widget; }
    // The slider of the key, null for a key not in the table.
    wxSlider* getSlider(const wxString& key) const;
    // What a slider move does.
    void setSize(const wxString& key, int size);
    // Every slider and its item to the default size, then one descriptorChanged.
    void resetToDefault();
    const std::map<int, wxString>& getSliderNames() const { return m_sliderNames; }

private:
    void OnSlider(wxScrollEvent& event);
    void OnButton(wxCommandEvent& event);

    QuorWidgetBase* m_widget;
    FontSizeTable* m_sizes;
    int m_defaultSize;
    std::map<int, wxString> m_sliderNames;
};
