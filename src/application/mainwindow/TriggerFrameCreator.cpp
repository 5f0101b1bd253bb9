#include "application/mainwindow/TriggerFrameCreator.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const char* const TriggerFrameCreator::kValuesName = "triggerFrameValues";
const char* const TriggerFrameCreator::kClipboardName = "triggerFrameClipboard";

namespace
{
bool isSeparator(wxUniChar c)
{
    return c == ',' || (c.IsAscii() && wxIsspace(c));
}

bool isHexDigit(wxUniChar c)
{
    return Math::hexDigitValue(c) != 255;
}
}

wxArrayInt TriggerFrameCreator::parseHexValues(const wxString& text)
{
    wxArrayInt values;
    wxString token;
    const auto flush = [&]() {
        if (token.empty())
            return;
        values.push_back(static_cast<int>(Math::hexToInt(token)));
        token.clear();
    };
    int column = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++column)
    {
        const wxUniChar c = *it;
        if (isSeparator(c))
        {
            flush();
        }
        else if (isHexDigit(c))
        {
            token += c;
            if (token.length() == 2)
                flush();
        }
        else
        {
            Logger::logMessage(0, "Non-hexadecimal characted in column %d. Char skipped", column);
        }
    }
    flush();
    return values;
}

wxString TriggerFrameCreator::frameText(const wxArrayInt& input)
{
    wxArrayInt framed;
    encodeFrame(input, framed);
    wxString text;
    for (int byte : framed)
        text += wxString::Format("$%02X", byte & 0xFF);
    return text;
}

bool TriggerFrameCreator::copyToClipboard(const wxString& text)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    return true;
}

wxString TriggerFrameCreator::run(wxWindow* parent)
{
    class EntryDialog : public wxDialog
    {
    public:
        explicit EntryDialog(wxWindow* parent)
            : wxDialog(parent, wxID_ANY, "Enter hexadecimal values")
        {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            const int flags = wxEXPAND | wxALL;
            sizer->Add(new wxStaticText(this, wxID_ANY,
                                        "Enter hexadecimal values (may be separated by whitespace, "
                                        "comma)\nResult will be displayed in the console window"),
                       0, flags, 3);
            m_values = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(-1, 100), wxTE_MULTILINE, wxDefaultValidator,
                                      kValuesName);
            sizer->Add(m_values, 0, flags, 3);
            m_clipboard = new wxCheckBox(this, wxID_ANY, "Copy result to clipboard", wxDefaultPosition,
                                         wxDefaultSize, 0, wxDefaultValidator, kClipboardName);
            sizer->Add(m_clipboard, 0, flags, 3);
            sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, flags, 3);
            SetSizerAndFit(sizer);
        }

        wxTextCtrl* m_values;
        wxCheckBox* m_clipboard;
    };

    auto* dialog = new EntryDialog(parent);
    wxString text;
    if (dialog->ShowModal() == wxID_OK)
    {
        const wxArrayInt input = parseHexValues(dialog->m_values->GetValue());
        if (!input.empty())
        {
            text = frameText(input);
            if (dialog->m_clipboard->IsChecked())
                copyToClipboard(text);
            Logger::logMessage(0, "TriggerFramed output: " + text);
        }
    }
    dialog->Destroy();
    return text;
}
