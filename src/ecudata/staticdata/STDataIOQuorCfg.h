#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/string.h>

#include <string>

class FirmwareConfigData;
class STDataModelBase;
class SymbolMgr;
class wxOutputStream;

// Writes a configuration model as a .quorcfg text: the identity header, an empty line, one
// "name=hh" line per scalar of the firmware's configuration structure, then the rows and
// axes of every configuration table. Made on the stack for one save.
class STDataIOQuorCfg
{
public:
    // The model is the caller's (the manager's working model).
    explicit STDataIOQuorCfg(STDataModelBase& model) : m_model(model) {}
    virtual ~STDataIOQuorCfg() = default;

    STDataIOQuorCfg(const STDataIOQuorCfg&) = delete;
    STDataIOQuorCfg& operator=(const STDataIOQuorCfg&) = delete;

    // The whole text; for error reports and the file form.
    std::string getText(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                        bool rawLambda);
    // False when the stream did not take all of it.
    bool saveTo(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                wxOutputStream& out, bool rawLambda);
    // Written through a temporary file renamed at the end: on failure the old file stays.
    bool saveTo(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                const wxString& path, bool rawLambda);

    void fillConfigData(FirmwareConfigData& target, SymbolMgr& symbols, bool rawLambda);

    // "x[1A]" becomes "x[Q]"; indices up to F and above 0x23 (no letter left) stay as they are.
    static wxString rewriteScalarName(const wxString& name);
    // The stored lambda byte as the file holds it: (65535 - 200 x) / x with x = u + 73, held
    // at 255 where the quotient does not fit a byte.
    static uint8_t convertLambda(uint8_t stored);

private:
    // The row's bytes as "%02X" texts, lambda converted for the table "l".
    void appendRowBytes(const Symbol& table, int row, bool rawLambda, std::string& out);

    STDataModelBase& m_model;
    bool m_rawLambda = false;
};
