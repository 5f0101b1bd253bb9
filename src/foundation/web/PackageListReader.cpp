#include "foundation/web/PackageListReader.h"

#include "foundation/common/Utils.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <climits>

wxArrayString PackageListReader::splitLine(const wxString& line)
{
    wxArrayString fields = wxSplit(line, '|', '\0');
    while (!fields.empty() && fields.Last().empty())
        fields.RemoveAt(fields.size() - 1);
    return fields;
}

bool PackageListReader::isSafeName(const wxString& name)
{
    return !name.empty() && name.find('/') == wxString::npos && name.find('\\') == wxString::npos &&
           name.find("..") == wxString::npos && name.find('\0') == wxString::npos;
}

bool PackageListReader::matchesPattern(const wxString& name, const wxString& pattern)
{
    wxLogNull quiet;
    wxRegEx regex;
    if (!regex.Compile("^(" + pattern + ")", wxRE_EXTENDED))
        return false;
    return regex.Matches(name);
}

long PackageListReader::readSize(const wxString& field)
{
    long long value = 0;
    for (wxUniChar c : field)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c.GetValue() - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<long>(value);
}

wxString PackageListReader::formatSize(long bytes)
{
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long>(bytes < 0 ? 0 : bytes)),
                                            _("Not available"), 1);
}

wxString PackageListReader::formatSizeText(const wxString& sizeText)
{
    return wxString::Format("%.0f", parseSizeString(sizeText));
}

bool PackageListReader::readLine(const wxString& line, const wxString& pattern, PackageRow& row)
{
    const wxArrayString fields = splitLine(line);
    if (fields.size() < 3 || !isSafeName(fields[0]) || !matchesPattern(fields[0], pattern))
        return false;
    row.name = fields[0];
    row.size = readSize(fields[1]);
    row.date = fields[2];
    return true;
}

bool PackageListReader::readHtmlIndexLine(const wxString& line, wxString& packageLine)
{
    static wxRegEx rowPattern(
        "<tr>.+>(.+)</a>.+<td align=\"right\">(.+)</td><td align=\"right\">(.+)</td><td>", wxRE_EXTENDED);
    if (!rowPattern.IsValid() || !rowPattern.Matches(line))
        return false;
    const wxString name = rowPattern.GetMatch(line, 1);
    wxString dateText = rowPattern.GetMatch(line, 2);
    const wxString sizeText = rowPattern.GetMatch(line, 3);
    dateText.Trim(true).Trim(false);
    wxDateTime date;
    wxString::const_iterator end;
    if (!date.ParseDateTime(dateText, &end) || !date.IsValid())
        return false;
    packageLine = name + "|" + formatSizeText(sizeText) + "|" + date.Format("%Y-%m-%d") + " " + date.Format("%H:%M:%S");
    return true;
}

wxArrayString PackageListReader::splitBody(const wxString& body)
{
    wxArrayString lines;
    // A server that ends its lines with CR LF gives the same rows.
    for (wxString line : wxStringTokenize(body, "\n", wxTOKEN_STRTOK))
    {
        if (line.EndsWith("\r"))
            line.RemoveLast();
        if (!line.empty())
            lines.Add(line);
    }
    return lines;
}
