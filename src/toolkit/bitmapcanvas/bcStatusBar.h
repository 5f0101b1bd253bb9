#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/StatusTextDesc.h"

#include <wx/dynarray.h>
#include <wx/statusbr.h>
#include <wx/string.h>

#include <map>

class bcLabel;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

// Window-style bits of the status bar beside the toolkit's own. The four mouse bits are read
// when a field's label is made.
enum
{
    // A left release on a field posts wxEVT_STATUS_BAR with the down flag clear.
    BCSB_DOWN_EVENT_ON_LEFT_UP = 0x1000,
    // A left press posts wxEVT_STATUS_BAR with the down flag set.
    BCSB_DOWN_EVENT_ON_LEFT_DOWN = 0x2000,
    // A left release posts wxEVT_STATUS_BAR_UP with the up flag set.
    BCSB_UP_EVENT_ON_LEFT_UP = 0x4000,
    // A left press posts wxEVT_STATUS_BAR_UP with the up flag clear.
    BCSB_UP_EVENT_ON_LEFT_DOWN = 0x8000,
    // A field's new text posts wxEVT_STATUS_BAR_TEXT_CHANGED with the new and the old field.
    BCSB_TEXT_CHANGED_EVENT = 0x10000
};

// The main window's status bar: a real status bar for the frame, whose fields are drawn labels
// on its own canvas, each with an optional icon at its left and a sunken, flat or raised
// border. Positive widths are pixels, negative ones (0 counting as -1) share what is left by
// weight, and the last field runs to the right end.
class bcStatusBar : public wxStatusBar, public BitmapCanvasParentBase
{
public:
    bcStatusBar(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxSTB_DEFAULT_STYLE,
                const wxString& name = wxStatusBarNameStr);
    ~bcStatusBar() override;

    void SetFieldsCount(int number = 1, const int* widths = nullptr) override;
    // Makes the field when it does not exist; the same text again changes and posts nothing.
    void SetStatusText(const wxString& text, int field = 0);
    wxString GetStatusText(int field = 0) const;
    void SetStatusWidths(int n, const int widths[]) override;
    void SetStatusStyles(int n, const int styles[]) override;
    bool GetFieldRect(int field, wxRect& rect) const override;
    void SetMinHeight(int height) override;
    int GetBorderX() const override { return 1; }
    int GetBorderY() const override { return 1; }

    // A count below 1 changes nothing; fields 0 to count-1 start over empty.
    virtual void SetFieldsCount(int count, const wxArrayInt& widths);
    virtual void setStatusTextDesc(const StatusTextDesc& desc, bool relayout);
    virtual void setStatusTextDescs(const StatusTextDescArray& descs);
    // The empty description for a field the bar does not have.
    virtual StatusTextDesc getStatusTextDesc(int field) const;
    virtual const StatusTextDesc& getStatusTextDescRef(int field) const;
    virtual void SetStatusWidths(const wxArrayInt& widths);
    virtual void SetStatusStyles(const wxArrayInt& styles);
    // 0 sunken, 1 flat, 2 raised, anything else no border.
    virtual void setStatusStyle(int field, int style, bool relayout);
    virtual void refreshField(int field);

    void layoutFields();
    int findFieldByWidgetId(int id) const;
    // The label of the field, null when it has none.
    bcLabel* getFieldLabel(int field) const;
    long getFieldStyle() const { return m_fieldStyle; }

protected:
    // Text set through the toolkit's own status calls (the frame's SetStatusText) comes here.
    void DoUpdateStatusText(int number) override;

private:
    void setPaneCount(size_t count);
    void syncPane(int field, const wxString& text);
    // The label's text item: the field's own, moved right of its icon.
    TextItem labelItem(const StatusTextDesc& desc) const;
    void postTextChanged(const StatusTextDesc& now, const StatusTextDesc& old);
    void postFieldEvent(wxMouseEvent& event, wxEventType type, bool down, bool flag);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    std::map<unsigned, StatusTextDesc> m_fieldDescs;
    // The labels belong to the canvas, which deletes them.
    std::map<unsigned, bcLabel*> m_fieldLabels;
    // The BCSB_ bits, kept apart from the window style: the toolkit sets
    // wxFULL_REPAINT_ON_RESIZE there, which has the value of BCSB_TEXT_CHANGED_EVENT.
    long m_fieldStyle;
    // The toolkit's Create calls the field setters before the canvas is up.
    bool m_ready = false;
};
