#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/string.h>

// The passive configuration viewer that a calibration keeps for the symbol it concerns: it
// shows, stores and writes nothing.
class STDataViewerCalibration : public STDataViewerBase
{
public:
    explicit STDataViewerCalibration(const Symbol& symbol) : m_symbol(symbol) {}

    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override { return "STDataViewerCalibration - " + m_symbol.m_name; }

    const Symbol& getSymbol() const { return m_symbol; }

private:
    Symbol m_symbol;
};
