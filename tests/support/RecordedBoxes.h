#pragma once

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

// The message boxes a test's dialog hook answered, in order, with their caption, message and
// second text; the hook still chooses each answer itself.
class RecordedBoxes
{
public:
    struct Box
    {
        wxString caption;
        wxString message;
        wxString extended;
    };

    // Keeps the dialog when it is a message box and gives it back for the answer; null for any
    // other dialog.
    wxMessageDialogBase* keep(wxDialog* dialog)
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box)
            m_boxes.push_back({box->GetTitle(), box->GetMessage(), box->GetExtendedMessage()});
        return box;
    }

    const Box* first(const wxString& caption) const
    {
        for (const Box& box : m_boxes)
            if (box.caption == caption)
                return &box;
        return nullptr;
    }
    const Box* last(const wxString& caption) const
    {
        for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it)
            if (it->caption == caption)
                return &*it;
        return nullptr;
    }
    // Every box, "[caption] message | second text" a line, for a failure's text.
    std::string all() const
    {
        std::string text;
        for (const Box& box : m_boxes)
            text += "[" + box.caption.ToStdString() + "] " + box.message.ToStdString() + " | " +
                    box.extended.ToStdString() + "\n";
        return text;
    }

    size_t size() const { return m_boxes.size(); }
    bool empty() const { return m_boxes.empty(); }
    const Box& operator[](size_t index) const { return m_boxes[index]; }
    const Box& front() const { return m_boxes.front(); }
    void clear() { m_boxes.clear(); }

private:
    std::vector<Box> m_boxes;
};
