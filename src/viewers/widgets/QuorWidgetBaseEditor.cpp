#include "viewers/widgets/QuorWidgetBaseEditor.h"

#include "viewers/widgets/QuorGaugeDescDialog.h"
#include "viewers/widgets/QuorWidgetBase.h"

int QuorWidgetBaseEditor::edit(QUORGaugeDesc* descriptor)
{
    if (m_widget == nullptr)
        return -1;
    // Modeless and a child of the widget: it goes with the widget at the latest.
    auto* dialog = new QuorGaugeDescDialog(m_widget, descriptor);
    dialog->Show();
    return 1;
}
