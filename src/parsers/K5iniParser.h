#pragma once

#include "config/BoolHash.h"
#include "parsers/ParserBase.h"

class MTConfigData;

// The reader of a firmware ini description into a description container, under the
// defines that its conditional blocks test.
class K5iniParser : public ParserBase
{
public:
    K5iniParser(MTConfigData* data, const BoolHash& defines);
    ~K5iniParser() override = default;

    MTConfigData* getData() const { return m_data; }
    const BoolHash& getDefines() const { return m_defines; }
    size_t getLineCount() const { return m_lineCount; }

protected:
    void parseLine() override;

private:
    MTConfigData* m_data;
    BoolHash m_defines;
    size_t m_lineCount = 0;
};
