#pragma once

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"

#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <memory>

// A description the test reads, and the real configuration image over it: both models, the
// page I/O over a recording receiver, offline. Boxes are recorded, never shown.
class ConfigImageFixture : public ::testing::Test
{
protected:
    // Once the description is read.
    void makeImage()
    {
        working = std::make_unique<STDataModelSerial>(data.getSymbolMgr().getSymbols(), &descriptor);
        ecu = std::make_unique<STDataModelSerial>(data.getSymbolMgr().getSymbols(), &descriptor);
        manager.setWorkingModel(working.get());
        manager.setEcuModel(ecu.get());
        manager.setIO(&io);
        manager.setOnline(false);
    }

    const Symbol& symbol(const char* name) const { return *data.getSymbol(name); }
    // The same value in the working model and in the copy of the ECU's.
    void both(const Symbol& symbol, int row, int column, double value)
    {
        working->setCellValue(symbol, row, column, value);
        ecu->setCellValue(symbol, row, column, value);
    }
    void both(const char* name, int row, int column, double value) { both(symbol(name), row, column, value); }
    double value(const Symbol& symbol, int row, int column) { return double(manager.getValue(symbol, row, column)); }
    double value(const char* name, int row, int column) { return value(symbol(name), row, column); }

    SettingsDir settings;
    ModalRecorder modals;
    MTConfigData data;
    VORUDescriptor descriptor;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> ecu;
    RecordingReceiver receiver;
    STDataIOSIPR io{receiver};
    STDataMgrFacade manager;
};
