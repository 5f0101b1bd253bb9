/*
 * Gives renderers their default look: a half-transparent veil and small opaque handles.
 */
#include "viewers/widgets/SelectableWidgetRendererBase.h"

SelectableWidgetRendererBase::SelectableWidgetRendererBase()
    : m_fillColour(255, 255, 255, 130)
    , m_handleColour(51, 204, 255, 255)
    , m_handleSize(5.0)
{
}
