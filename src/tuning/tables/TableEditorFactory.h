#pragma once

#include "tuning/tables/TableWidgetFactoryBase.h"

class MTConfigData;

// Builds the table editor gauge of a record, with its Refresh/Send/Burn panel when the record
// asks for one, either as the only content of the carrier or at the record's size.
class TableEditorFactory : public TableWidgetFactoryBase
{
public:
    explicit TableEditorFactory(QuorContext* context = nullptr)
        : TableWidgetFactoryBase(context)
    {
    }

    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override;

    // Set by the creator; handed to every editor. Not owned.
    void setConfigData(MTConfigData* description) { m_description = description; }
    MTConfigData* getConfigData() const { return m_description; }

private:
    MTConfigData* m_description = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TableEditorFactory);
};
