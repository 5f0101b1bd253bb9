#include "formats/filereaders/NTCFinder.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"

#include <wx/filename.h>

#include <memory>

void NTCFinder::find(int kind)
{
    wxString folder = "ntc";
    wxString pattern = ".*\\.hex|.*\\.uhex";
    if (kind == 0)
    {
        folder = "coolantfactor";
        pattern = ".*\\.clt|.*\\.uclt";
    }
    else if (kind == 1)
    {
        folder = "matfactor";
        pattern = ".*\\.air|.*\\.uair";
    }

    wxArrayString files;
    FileHelper::listDirSorted(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + folder, files, pattern, 0,
                              FileHelper::SORT_NONE);
    for (const wxString& path : files)
    {
        IHexParser parser(1);
        parser.parseFile(path, true);
        std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
        const wxString name = wxFileName(path).GetName();
        m_pagesByFile[name] = image->getPageSet();
        for (unsigned int page : image->getPageSet())
            m_fileByCheckSum[image->getPageCheckSum(page)] = name;
    }
}

wxString NTCFinder::getFileForCheckSum(uint32_t checkSum) const
{
    const auto found = m_fileByCheckSum.find(checkSum);
    return found == m_fileByCheckSum.end() ? wxString() : found->second;
}

std::set<unsigned int> NTCFinder::getPagesOfFile(const wxString& fileName)
{
    return m_pagesByFile[fileName];
}
