#pragma once

#include "foundation/config/SymbolTable.h"
#include "formats/lineparsers/ParserBase.h"

#include <memory>
#include <vector>

// The reader of a firmware's C header: files every byte of the members of its configuration
// structures (config_t on page 5, config_ext_t on 9, config_shared_t on 16) as a one-byte
// constant in the target index, which owns them. The symbol list keeps the order of the
// header, duplicates included: the order configuration files are written in.
class ParseHeader : public ParserBase
{
public:
    explicit ParseHeader(SymbolTable& target);
    ~ParseHeader() override;

    SymbolTable& getTarget() const { return m_target; }
    // Symbols a later member of the same name pushed out of the target stay valid as long as
    // this reader.
    const SymbolArray& getSymbols() const { return m_symbols; }

    // Member of the given total byte count: one symbol, or one per byte named "name[%X]".
    void addMember(const wxString& name, long byteCount);
    void addByteSymbol(const wxString& name);

protected:
    void parseLine() override;

private:
    SymbolTable& m_target;
    SymbolArray m_symbols;
    std::vector<std::unique_ptr<Symbol>> m_replaced;
    int m_state;
    int m_offset;
    int m_symbolPage;
};
