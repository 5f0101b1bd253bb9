/*
 * Decides once, at construction, whether the configuration image can be written as text, and
 * gathers what the writing needs. The checks go from version to support to installed files; the
 * first that fails leaves its notice in m_missing and the description unset. text() and saveTo()
 * test that notice first, then hand the same header, sorted scalars and symbols to
 * STDataIOQuorCfg.
 */
#include "application/mainwindow/EcuConfigText.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecudata/staticdata/STDataIOQuorCfg.h"

#include <algorithm>

// Keeps a reference to info and the bare image pointer, so both must outlive this object.
EcuConfigText::EcuConfigText(const FirmwareInfo& info, STDataModelBase* image) : m_info(info), m_image(image)
{
    if (info.getVersionString().empty())
    {
        m_missing = "Firmware version is not available!";
        return;
    }
    if (!info.isSupported())
    {
        m_missing = "Detected firmware version is not supported!";
        return;
    }
    // The file lists the scalars of the firmware's header and the tables of its description:
    // both must be there for this version.
    MTConfigData* description = MTConfigData::getGlobal();
    // The order matters: the null checks guard the calls after them, and the header file is parsed
    // only while the description holds no header symbols.
    const bool installed = description && description->isLoaded() && image && !info.getHeaderFile().empty() &&
                           (!description->getSymbolMgr().m_headerSymbols.empty() ||
                            MTConfigHelper::parseFirmwareHeader(info, description));
    if (!installed)
    {
        m_missing = "Detected firmware version is not installed!";
        return;
    }
    m_description = description;
    for (const auto& entry : description->getSymbolMgr().m_headerSymbols)
        if (entry.second)
            m_scalars.push_back(entry.second);
    // The header's table has no order of its own; the file keeps the ECU's byte order.
    std::sort(m_scalars.begin(), m_scalars.end(), [](const Symbol* a, const Symbol* b) {
        // Page 0, offset 200 sorts before page 1, offset 4; symbols that share page and offset go
        // by name.
        if (a->m_pageNo != b->m_pageNo)
            return a->m_pageNo < b->m_pageNo;
        if (a->getOffset() != b->getOffset())
            return a->getOffset() < b->getOffset();
        return a->m_name < b->m_name;
    });
}

std::string EcuConfigText::text() const
{
    // With a notice set, m_description is still null, so this return must come before its use.
    if (m_missing)
        return std::string();
    return STDataIOQuorCfg(*m_image).getText(RawLogHelper::getAsFileString(m_info), m_scalars,
                                             m_description->getSymbolMgr(), m_description->useRawLambdaTable());
}

bool EcuConfigText::saveTo(const wxString& path) const
{
    if (m_missing)
        return false;
    return STDataIOQuorCfg(*m_image).saveTo(RawLogHelper::getAsFileString(m_info), m_scalars,
                                            m_description->getSymbolMgr(), path,
                                            m_description->useRawLambdaTable());
}
