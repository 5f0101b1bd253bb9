#pragma once

#include "foundation/common/Graph.h"
#include "foundation/config/SymbolGroup.h"
#include "foundation/config/SymbolMgrBase.h"
#include "foundation/config/SymbolTable.h"

#include <cstdint>
#include <map>

// The symbols of one firmware description, owned here, found by name, by kind, by the
// record id of live packets and by page; with the dependency graph of the calculated ones
// and a separate index of the symbols of the firmware's C header.
class SymbolMgr : public SymbolMgrBase
{
public:
    SymbolMgr() = default;
    // A copy is a view: its indexes refer to the same symbols, it owns none of them and its
    // own clear() destroys nothing. It must not outlive the table it was copied from.
    SymbolMgr(const SymbolMgr& other);
    SymbolMgr& operator=(const SymbolMgr& other);
    // Destroys what it owns; the owner normally clears the table first.
    ~SymbolMgr() override;

    bool hasSymbol(const wxString& name) const override;
    Symbol* find(const wxString& name) const;
    // The scalars of a record id; packets naming 2 or 3 use those of 1. Null when none.
    SymbolTable* findById(int recordId);
    // The record whose symbols a record uses: pages 2 and 3 share those of page 1.
    static int recordOf(int recordId) { return recordId == 2 || recordId == 3 ? 1 : recordId; }
    int getPage(const wxString& name) const;
    wxString getTypeName(const wxString& name) const;

    // Takes ownership. A later symbol of a name already present takes the name; the earlier
    // one stays alive (and wherever else it is filed) until clear(). False when the name was
    // there already (or the symbol is null).
    bool addSymbol(Symbol* symbol);
    // Destroys the symbol of the same name after removing it from everything that refers to
    // it, then files the new one.
    void replaceSymbol(Symbol* symbol);
    void addConfigArraySymbolInOrder(const wxString& name, Symbol* symbol);
    void clear();
    // Destroys the header index's symbols and empties it.
    void clearHeaderSymbols();

    void addGroup(const wxString& name);
    SymbolGroup* getGroup(const wxString& name) const;

    const SymbolPageLists& buildPageLists();
    // Files the constant scalars and bit fields among the names an expression uses.
    void addReferencedSymbols(const SymbolNameSet& names);
    // The same, under the name the application core knows it by.
    void addReferencedNames(const SymbolNameSet& names) { addReferencedSymbols(names); }
    const SymbolTable& getReferencedSymbols() const { return m_referencedSymbols; }
    const SymbolTable& rebuildIndex();
    // The configuration arrays in the order they were added.
    const SymbolArray& getSymbolArray() const { return m_configArrayList; }
    // One new one-byte symbol per byte of every configuration array, filed as name[j]. The
    // target owns them; an element it already holds under that key is destroyed.
    void expandConfigArrays(SymbolTable& target);

    const SymbolTable& getSymbols() const { return m_symbols; }
    const SymbolTable& getBitSymbols() const { return m_bitSymbols; }
    const SymbolTable& getArraySymbols() const { return m_arraySymbols; }
    const SymbolTable& getExprSymbols() const { return m_exprSymbols; }
    const std::map<int, SymbolTable>& getScalarsById() const { return m_scalarsById; }

    // Goes up with every change of what the table holds or how its symbols depend on one
    // another, so a reader that keeps symbol pointers knows when they may have gone stale.
    uint64_t getGeneration() const { return m_generation; }
    // For changes made from outside, such as a rebuilt dependency graph.
    void markChanged() { ++m_generation; }

    Graph m_graph;
    // Owned like the symbols: the firmware header's symbols and the configuration arrays'
    // elements.
    SymbolTable m_headerSymbols;

private:
    void fileByKind(Symbol* symbol);
    // Removes every reference to the symbol this table holds, other than ownership.
    void forget(Symbol* symbol);

    SymbolTable m_bitSymbols;
    SymbolTable m_arraySymbols;
    SymbolTable m_exprSymbols;
    SymbolTable m_symbols;
    std::map<int, SymbolTable> m_scalarsById;
    std::map<wxString, SymbolGroup*> m_groups;
    SymbolPageLists m_pageLists;
    SymbolTable m_referencedSymbols;
    SymbolTable m_configArrays;
    SymbolArray m_configArrayList;
    // Symbols that lost their name to a later one; other indexes may still hold them.
    std::vector<Symbol*> m_displaced;
    bool m_owner = true;
    uint64_t m_generation = 0;
};
