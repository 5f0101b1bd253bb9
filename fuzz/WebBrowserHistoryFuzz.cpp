// The browser window's address normalising and history on any address text. The input is
// split at newlines; a line that starts with byte 1, 2 or 3 is Back, Forward or Reload, any
// other line is a completed navigation to that address. Normalising strips at most one "/"
// and adds exactly "http://" when no scheme marker is left; a completion leaves its
// normalised address as the newest entry and in the address box and removes nothing; Back,
// Forward and Reload open only recorded addresses, and nothing with an empty history. The
// window is real (its address box without the drawn buttons), on an X server of the run's own when there is no display.
#include "tools/browser/wxWebBrowserBase.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
class RecordingBrowser : public wxWebBrowserBase
{
public:
    RecordingBrowser() : wxWebBrowserBase(nullptr) { InitFrame(new wxPanel(this)); }
    // The address box alone: the drawn buttons' anti-aliasing library shifts negative numbers
    // in its own headers, which the fuzz build's sanitizer stops at. The history rules do not
    // depend on the buttons.
    wxWindow* CreateNavigationBar() override
    {
        auto* bar = new wxPanel(this);
        m_addressText = new wxTextCtrl(bar, ID_ADDRESS, "about:blank");
        return bar;
    }
    bool LoadURL(const wxString& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<wxString> opened;
};

void checkNormalized(const wxString& address, const wxString& normal)
{
    wxString base = address;
    if (base.EndsWith("/"))
        base.RemoveLast();
    const bool named = base.Contains("://") || base.Contains("file:") || base.Contains("about:");
    fuzzCheck(normal == (named ? base : "http://" + base));
}

// The toolkit decodes some byte runs to values above Unicode, which no web view or text box
// hands over; those stand as "?".
wxString addressText(const std::string& line)
{
    wxString text = wxString::FromUTF8(line.c_str(), line.size());
    for (wxString::iterator c = text.begin(); c != text.end(); ++c)
    {
        const wxUint32 value = (*c).GetValue();
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            *c = '?';
    }
    return text;
}

bool recorded(const wxArrayString& history, const wxString& address)
{
    return history.Index(address, true) != wxNOT_FOUND;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzToolkit("tb_fuzz_web_browser_history");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* browser = new RecordingBrowser;
    size_t from = 0;
    while (from <= text.size())
    {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;

        const wxArrayString before = browser->getHistory();
        const size_t opened = browser->opened.size();
        const char op = line.empty() ? '\0' : line[0];
        if (op >= 1 && op <= 3)
        {
            const bool done = op == 1 ? browser->GoBack() : op == 2 ? browser->GoForward() : browser->Reload();
            fuzzCheck(done == !before.empty());
            fuzzCheck(browser->getHistory() == before);
            fuzzCheck(browser->opened.size() == opened + (done ? 1 : 0));
            if (done)
            {
                const int index = browser->getHistoryIndex();
                fuzzCheck(index >= 0 && size_t(index) < before.size());
                fuzzCheck(recorded(before, browser->opened.back()));
                if (op == 3)
                    fuzzCheck(browser->opened.back() == before.back());
            }
            continue;
        }

        const wxString address = addressText(line);
        const wxString normal = wxWebBrowserBase::NormalizeURL(address);
        checkNormalized(address, normal);
        const bool known = recorded(before, normal);
        browser->AddHistoryEntry(address);
        const wxArrayString& after = browser->getHistory();
        fuzzCheck(after.size() == before.size() || after.size() == before.size() + 1);
        for (size_t i = 0; i < before.size(); ++i)
            fuzzCheck(after[i] == before[i]);
        fuzzCheck(!after.empty() && after.back() == normal);
        if (!known)
            fuzzCheck(after.size() == before.size() + 1 && browser->getHistoryIndex() == int(after.size()) - 1);
        fuzzCheck(browser->opened.size() == opened);
    }
    delete browser;
    return 0;
}
