/*
 * Turns the name of a sensor patch file into its sensor fields and compares such records.
 * fromFileName and initFromFile both pass a name through parseName, which fills the type,
 * references and unit, and they set m_valid only after it succeeds. A key built by the
 * four-argument constructor keeps m_valid false but still compares with them, since equality looks
 * at the sensor fields alone.
 */
#include "foundation/config/PatchFileDesc.h"

#include "foundation/common/DirHelper.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

// A unit text other than exactly celsiusText() counts as Fahrenheit.
PatchFileDesc::PatchFileDesc(const wxString& unitText, const wxString& sensorType, const wxString& aRef,
                             const wxString& rRef)
    : m_celsius(unitText == celsiusText()), m_rRef(rRef), m_aRef(aRef), m_type(sensorType)
{
}

std::unique_ptr<PatchFileDesc> PatchFileDesc::fromFileName(const wxString& fileName)
{
    wxString name = fileName.BeforeFirst('.');
    // Underscores at the end make no piece.
    while (name.EndsWith("_"))
        name.RemoveLast();
    auto record = std::make_unique<PatchFileDesc>();
    if (!record->parseName(name))
        return nullptr;
    record->m_fileName = fileName;
    record->m_valid = true;
    return record;
}

bool PatchFileDesc::parseName(const wxString& name)
{
    // Empty pieces are kept so that positions hold: "a__b" gives three pieces, the middle one
    // empty.
    const wxArrayString pieces = wxStringTokenize(name, "_", wxTOKEN_RET_EMPTY_ALL);
    if (pieces.size() < 3)
        return false;
    if (!pieces[0].Contains("ptc"))
    {
        m_type = "NTC";
        m_rRef = pieces[1];
        m_aRef = pieces[2];
    }
    else
    {
        m_type = "PTC";
        // The references come in the opposite order here, and the first loses its first four
        // characters: "abcd25" gives "25", a shorter piece gives "".
        m_aRef = pieces[1].Mid(4);
        m_rRef = pieces[2];
    }
    // Needs exactly four pieces: a trailing underscore would add an empty fifth, which the
    // trimming in fromFileName prevents.
    if (pieces.size() == 4 && pieces[3] == "Celsius")
        m_celsius = true;
    return true;
}

bool PatchFileDesc::initFromFile(const wxString& fileName, const wxString& folder)
{
    m_valid = false;
    const wxFileName file(fileName);
    if (!file.FileExists() || !parseName(file.GetName()))
        return false;
    m_extension = file.GetExt();
    m_path = folder + DirHelper::getSeparator() + file.GetFullName();
    m_valid = true;
    return true;
}

wxString PatchFileDesc::getUnitText() const
{
    return m_celsius ? celsiusText() : fahrenheitText();
}

bool PatchFileDesc::operator==(const PatchFileDesc& other) const
{
    return m_aRef == other.m_aRef && m_rRef == other.m_rRef && m_type == other.m_type &&
           m_celsius == other.m_celsius;
}

wxString PatchFileDesc::celsiusText()
{
    return wxString(L"C\u00B0");
}

wxString PatchFileDesc::fahrenheitText()
{
    return wxString(L"F\u00B0");
}
