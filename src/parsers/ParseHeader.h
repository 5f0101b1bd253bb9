#pragma once

#include "config/SymbolTable.h"
#include "parsers/ParserBase.h"

// The reader of a firmware's C header: files the members of its configuration structures
// as constants in the target index, which owns them.
class ParseHeader : public ParserBase
{
public:
    explicit ParseHeader(SymbolTable& target) : m_target(target) {}

    SymbolTable& getTarget() const { return m_target; }

protected:
    void parseLine() override;

private:
    SymbolTable& m_target;
};
