#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

// One coolant or air sensor patch file. Its name tells the sensor: thermistor type, two
// reference values and, optionally, that the values are in Celsius.
class PatchFileDesc
{
public:
    PatchFileDesc() = default;
    // A search key: the unit text ("C°" for Celsius), the type and both references.
    PatchFileDesc(const wxString& unitText, const wxString& sensorType, const wxString& aRef, const wxString& rRef);

    // The record a patch file's full name describes (cut at its first point), with the name
    // kept as it stands; none for a name of fewer than three pieces.
    static std::unique_ptr<PatchFileDesc> fromFileName(const wxString& fileName);

    // Reads the sensor from a file name without extension; false (record unchanged) for a
    // name of fewer than three "_"-separated pieces.
    bool parseName(const wxString& name);
    // Fills the record from an existing file; the path becomes the folder, the separator and
    // the file's name.
    bool initFromFile(const wxString& fileName, const wxString& folder);

    // "C°" or "F°".
    wxString getUnitText() const;
    // Same sensor: the references, the type and the unit; where the file lies does not count.
    bool operator==(const PatchFileDesc& other) const;
    bool operator!=(const PatchFileDesc& other) const { return !(*this == other); }

    static wxString celsiusText();
    static wxString fahrenheitText();

    bool m_celsius = false;
    wxString m_rRef;
    wxString m_aRef;
    wxString m_type;
    wxString m_extension;
    wxString m_path;
    // The name as the server's list gives it, extension and all.
    wxString m_fileName;
    bool m_valid = false;
};

using PatchFileList = std::vector<std::unique_ptr<PatchFileDesc>>;
