// Arbitrary bytes as the texts a user types into the graph descriptor editor: a colour field
// and a lane's flag display ratio. A colour that reads writes back in both of the editor's
// forms and reads back the same; a ratio is always a finite number, 0 unless the text starts
// like one, and text after it changes nothing.
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/NodeEditPanel.h"

#include "FuzzSupport.h"

#include <wx/colour.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// By channel: the toolkit keeps finer components for some texts ("#A00BB0C15") than the
// editor writes.
bool sameChannels(const wxColour& a, const wxColour& b)
{
    return a.IsOk() && b.IsOk() && a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue()
        && a.Alpha() == b.Alpha();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = wxString::From8BitData(bytes.data(), bytes.size());

    const wxColour colour = DrawHelper::parseRgba(text);
    if (colour.IsOk())
    {
        const wxColour css = DrawHelper::parseRgba(DrawHelper::toRgbaString(colour, wxC2S_CSS_SYNTAX));
        fuzzCheck(sameChannels(css, colour));
        const wxColour html = DrawHelper::parseRgba(DrawHelper::toRgbaString(colour, wxC2S_HTML_SYNTAX));
        fuzzCheck(sameChannels(html, colour));
    }

    const double ratio = NodeEditPanel::readLeadingNumber(text);
    fuzzCheck(std::isfinite(ratio));
    if (text.empty() || wxString("+-.0123456789").find(text[0]) == wxString::npos)
        fuzzCheck(ratio == 0.0);
    fuzzCheck(NodeEditPanel::readLeadingNumber(text + "x") == ratio);
    return 0;
}
