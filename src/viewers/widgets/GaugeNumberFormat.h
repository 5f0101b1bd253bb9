#pragma once

#include <wx/string.h>
#include <wx/variant.h>

#include <cstddef>
#include <string>

// The number format of a gauge's value as a descriptor or profile store gives it, checked
// once: it reaches printf only when it holds exactly one floating conversion, and prints
// with "%.0f" otherwise. A missing or empty format prints nothing.
class GaugeNumberFormat
{
public:
    GaugeNumberFormat() = default;
    // A refused format is logged, naming the symbol.
    GaugeNumberFormat(const wxVariant& format, const wxString& symbolName);

    bool isEmpty() const { return m_checked.empty(); }
    const std::string& getChecked() const { return m_checked; }
    // The text in buffer (always terminated); its length, cut to what fits.
    size_t print(double value, char* buffer, size_t size) const;
    wxString format(double value) const;

private:
    std::string m_checked;
};
