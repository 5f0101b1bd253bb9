#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

// One user message: a short text and a long HTML text, with its kind and catalogue name.
class QuorMessage
{
public:
    enum Type
    {
        MSG_WARNING = 0,
        MSG_ERROR = 1,
        MSG_INFO = 2,
        MSG_OTHER = 3
    };

    QuorMessage(int type, const wxString& name, const wxString& message, const wxString& content);
    QuorMessage(const QuorMessage&) = default;
    QuorMessage& operator=(const QuorMessage&) = default;
    virtual ~QuorMessage() = default;

    static int typeFromText(const wxString& typeText);

    // Puts each variable's value where "$name " stands in the HTML content; the values are
    // escaped, so they always show as text. False, with nothing changed, without variables.
    bool substituteContent(const wxStringToStringHashMap* variables);
    // The same for the short text, which is plain text.
    bool substituteMessage(const wxStringToStringHashMap& variables);

    int getType() const { return m_type; }
    const wxString& getName() const { return m_name; }
    const wxString& getMessage() const { return m_message; }
    const wxString& getContent() const { return m_content; }

private:
    int m_type;
    wxString m_name;
    wxString m_message;
    wxString m_content;
};
