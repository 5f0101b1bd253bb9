#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <set>

// Indexes the sensor calibration images below the program directory (coolant "coolantfactor",
// air temperature "matfactor", thermistor "ntc"): the pages each file fills and the file each
// page checksum comes from, so that verification can tell a calibrated page.
class NTCFinder
{
public:
    NTCFinder() = default;

    // Kind 0 coolant, 1 air temperature, any other thermistor; adds to what is indexed.
    void find(int kind);

    // Empty when no indexed page has the checksum.
    wxString getFileForCheckSum(uint32_t checkSum) const;
    // The pages of the file (name without folder and extension); an unknown one gets an
    // empty entry.
    std::set<unsigned int> getPagesOfFile(const wxString& fileName);

private:
    std::map<wxString, std::set<unsigned int>> m_pagesByFile;
    std::map<uint32_t, wxString> m_fileByCheckSum;
};
