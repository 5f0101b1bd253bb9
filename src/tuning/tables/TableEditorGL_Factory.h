#pragma once

#include "tuning/tables/TableWidgetFactoryBase.h"

// Builds the OpenGL 3D table view of a record, either as the only content of the carrier or
// at the record's size.
class TableEditorGL_Factory : public TableWidgetFactoryBase
{
public:
    explicit TableEditorGL_Factory(QuorContext* context = nullptr)
        : TableWidgetFactoryBase(context)
    {
    }

    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override;

private:
    wxDECLARE_DYNAMIC_CLASS(TableEditorGL_Factory);
};
