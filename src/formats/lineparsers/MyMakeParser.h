#pragma once

#include "formats/lineparsers/LineRegex.h"
#include "formats/lineparsers/ParserBase.h"

#include <wx/string.h>

#include <map>

// Collects the preprocessor defines a firmware's makefile adds to its build
// ("MY_CONF += -D NAME" or "-D NAME=value"), for the header parser's conditions.
class MyMakeParser : public ParserBase
{
public:
    using DefineMap = std::map<wxString, int>;

    MyMakeParser();

    void parseLine() override;

    // Name to value; a define written without a value has -1.
    const DefineMap& getDefines() const { return m_defines; }

private:
    DefineMap m_defines;
    LineRegex m_confLine;
};
