#pragma once

#include "foundation/common/StringSet.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/arrstr.h>

// The base of the live analysers: it asks the manager for a set of symbols and runs the
// analysis on every push.
class RTDataAnalyzerBase : public RTDataViewerBase
{
public:
    RTDataAnalyzerBase();
    ~RTDataAnalyzerBase() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int) override {}

    // Replaces the set; a name given twice is asked for once.
    void setSymbols(const wxArrayString& names);
    const StringSet& getSymbols() const { return m_symbols; }

    virtual void analyze(DoubleHash* values) = 0;

protected:
    // Only during a refresh.
    DoubleHash* m_values;
    StringSet m_symbols;
    bool m_symbolsRequested;
};
