// Sensor patch file names: any name is read or refused; a read one names an NTC or PTC
// sensor, and a refused one leaves the record as it was. A server's full file name is read
// from the part before its first point, and keeps the whole name.
#include "foundation/config/PatchFileDesc.h"

#include "FuzzSupport.h"

#include <wx/tokenzr.h>

#include <cstddef>
#include <cstdint>

namespace
{
void checkServerFileName(const wxString& fileName);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const wxString name = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    checkServerFileName(name);
    PatchFileDesc desc;
    desc.m_rRef = "before";
    const size_t pieces = wxStringTokenize(name, "_", wxTOKEN_RET_EMPTY_ALL).size();
    if (!desc.parseName(name))
    {
        fuzzCheck(pieces < 3 && desc.m_rRef == "before" && desc.m_type.empty());
        return 0;
    }
    fuzzCheck(pieces >= 3);
    fuzzCheck(desc.m_type == "NTC" || desc.m_type == "PTC");
    fuzzCheck(!desc.m_rRef.Contains("_") && !desc.m_aRef.Contains("_"));
    fuzzCheck(desc.m_celsius == (pieces == 4 && name.EndsWith("_Celsius")));
    PatchFileDesc same = desc;
    same.m_path = "elsewhere";
    fuzzCheck(same == desc);
    return 0;
}

namespace
{
void checkServerFileName(const wxString& fileName)
{
    wxString stem = fileName.BeforeFirst('.');
    while (stem.EndsWith("_"))
        stem.RemoveLast();
    const size_t stemPieces = wxStringTokenize(stem, "_", wxTOKEN_RET_EMPTY_ALL).size();
    const auto record = PatchFileDesc::fromFileName(fileName);
    if (!record)
    {
        fuzzCheck(stemPieces < 3);
        return;
    }
    fuzzCheck(stemPieces >= 3 && record->m_fileName == fileName && record->m_valid);
    fuzzCheck(record->m_type == "NTC" || record->m_type == "PTC");
    fuzzCheck(!record->m_rRef.Contains(".") && !record->m_aRef.Contains("."));
    const PatchFileDesc key(record->getUnitText(), record->m_type, record->m_aRef, record->m_rRef);
    fuzzCheck(key == *record && !(key != *record) && key.m_fileName.empty());
}
}
