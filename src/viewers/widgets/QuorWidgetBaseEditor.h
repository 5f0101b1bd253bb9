#pragma once

#include "viewers/widgets/QuorWidgetBaseEditorBase.h"

class QuorWidgetBase;

// The property editor a factory gives each widget: opens the descriptor editor on it.
class QuorWidgetBaseEditor : public QuorWidgetBaseEditorBase
{
public:
    // The widget owns the editor's use, not the editor; not owned.
    explicit QuorWidgetBaseEditor(QuorWidgetBase* widget)
        : m_widget(widget)
    {
    }

    int edit(QUORGaugeDesc* descriptor) override;
    QuorWidgetBase* getWidget() const { return m_widget; }

private:
    QuorWidgetBase* m_widget;
};
