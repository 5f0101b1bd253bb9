#pragma once

#include "formats/description/QuorTableDesc.h"

#include <wx/string.h>

#include <map>

// Table descriptors by name, with setters for the fields a hand-built table needs. The list
// owns what add creates: a descriptor replaced under its name is freed at once, the rest
// with the list.
class QuorTableDescList
{
public:
    QuorTableDescList() = default;
    virtual ~QuorTableDescList();

    QuorTableDescList(const QuorTableDescList&) = delete;
    QuorTableDescList& operator=(const QuorTableDescList&) = delete;

    void add(const wxString& name, const wxString& title);
    // The setters leave a name that was never added alone, with a log line.
    void setXSymbols(const wxString& name, const wxString& stSymbol, const wxString& rtSymbol);
    void setZSTSymbol(const wxString& name, const wxString& stSymbol);
    void setNumberWidth(const wxString& name, wxInt32 width);
    void setNumberPrec(const wxString& name, wxInt32 decimals);
    void setSmallCellStep(const wxString& name, double step);
    void setLargeCellStep(const wxString& name, double step);

    // Null for a name that was never added.
    QuorTableDesc* get(const wxString& name) const;
    size_t size() const { return m_tables.size(); }

private:
    QuorTableDesc* find(const wxString& name, const char* caller) const;

    std::map<wxString, QuorTableDesc*> m_tables;
};
