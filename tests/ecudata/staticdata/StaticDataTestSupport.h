#pragma once

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/WritePageCommand.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// One command as the receiver saw it.
struct SentCommand
{
    wxString kind;
    int page = -1;
    int offset = -1;
    int value = -1;

    bool operator==(const SentCommand& other) const
    {
        return kind == other.kind && page == other.page && offset == other.offset && value == other.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SentCommand& command)
{
    return out << command.kind.ToStdString() << "(" << command.page << ", " << command.offset << ", "
               << command.value << ")";
}

inline SentCommand writeOf(int page, int offset, int value)
{
    return {"write", page, offset, value};
}

// The device controller's command entry as the configuration image sees it: it records what
// it takes and can refuse commands, as the run-time client refuses offsets it cannot send.
// The working model and the copy of the ECU's over the symbols, set into the manager: offline,
// with a configuration to show.
inline void makeOfflineImage(const SymbolTable& symbols, std::unique_ptr<STDataModelSerial>& working,
                             std::unique_ptr<STDataModelSerial>& mirror, STDataMgrFacade& manager)
{
    working = std::make_unique<STDataModelSerial>(symbols, nullptr);
    mirror = std::make_unique<STDataModelSerial>(symbols, nullptr);
    manager.setWorkingModel(working.get());
    manager.setEcuModel(mirror.get());
    manager.setOnline(false);
    manager.setHasConfiguration(true);
}

class RecordingReceiver : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override { tryRequest(command); }
    bool tryRequest(QuorCommand* command) override
    {
        std::unique_ptr<QuorCommand> owned(command);
        SentCommand seen;
        if (const auto* write = dynamic_cast<const WritePageCommand*>(command))
            seen = {"write", write->page, write->offset, write->value};
        else if (const auto* read = dynamic_cast<const ReadPageCommand*>(command))
            seen = {"read", read->page, -1, -1};
        else if (dynamic_cast<const ReadAllPageCommand*>(command))
            seen = {"readAll", -1, -1, -1};
        else if (dynamic_cast<const BurnCommand*>(command))
            seen = {"burn", -1, -1, -1};
        else
            seen = {"other", -1, -1, -1};
        if (refuse && refuse(seen))
        {
            refused.push_back(seen);
            return false;
        }
        taken.push_back(seen);
        return true;
    }

    std::function<bool(const SentCommand&)> refuse;
    std::vector<SentCommand> taken;
    std::vector<SentCommand> refused;
};

// Owns the symbols of a test and the name table the models look them up in.
class TestSymbols
{
public:
    Symbol& scalar(const wxString& name, int page, int offset, int size = 1, double scale = 1.0, double trans = 0.0)
    {
        Symbol& s = add(name, page, offset);
        s.setStorage(false, size);
        s.setScaling(scale, trans, 0, 0, 0);
        return s;
    }
    Symbol& array(const wxString& name, int page, int offset, int columns, int rows, int size = 1)
    {
        Symbol& s = add(name, page, offset);
        s.setStorage(false, size);
        s.setArrayShape(true, rows == 1 ? 1 : 2, columns, rows);
        return s;
    }
    Symbol& bits(const wxString& name, int page, int offset, int bitLo, int bitHi, int size = 1, int bitOfs = 0)
    {
        Symbol& s = add(name, page, offset);
        s.setStorage(false, size);
        s.setBits(bitLo, bitHi, bitOfs, wxArrayString());
        return s;
    }
    Symbol& calculated(const wxString& name, const wxString& expression)
    {
        Symbol& s = add(name, -1, -1);
        s.setExpression(name, expression);
        return s;
    }

    const SymbolTable& table() const { return m_table; }

private:
    Symbol& add(const wxString& name, int page, int offset)
    {
        m_owned.push_back(std::make_unique<Symbol>());
        Symbol& s = *m_owned.back();
        s.setDefinition(name, wxString(), true, page, offset);
        m_table[name] = &s;
        return s;
    }

    std::vector<std::unique_ptr<Symbol>> m_owned;
    SymbolTable m_table;
};

inline VORUPacket packetOf(uint8_t type, const std::vector<uint8_t>& payload)
{
    return VORUPacket(0x01, type, static_cast<uint8_t>(payload.size()), payload.empty() ? nullptr : payload.data());
}
