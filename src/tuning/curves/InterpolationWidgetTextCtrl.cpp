/*
 * Turns one description entry into a text field and keeps it in step with the configuration image.
 * The constructor settles the kind once and registers only an active field, so a plain number or
 * an unknown symbol keeps its first text. After that the data runs in a circle: update() pulls the
 * value into the text and has the parent redraw its line, while losing the focus parses the text,
 * stores it, commits the cell and refreshes the viewers.
 */
#include "tuning/curves/InterpolationWidgetTextCtrl.h"

#include "foundation/common/Logger.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/curves/InterpolationWidget.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "formats/description/InterpolationWidgetDescriptor.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <cmath>

wxBEGIN_EVENT_TABLE(InterpolationWidgetTextCtrl, wxTextCtrl)
    EVT_KILL_FOCUS(InterpolationWidgetTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

InterpolationWidgetTextCtrl::InterpolationWidgetTextCtrl(wxWindow* parent, wxWindowID id,
                                                         const InterpolationPoint& entry, STDataMgrBase* dataMgr,
                                                         SymbolMgr* symbols)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0)
{
    // Closed to typing until update() finds a symbol whose condition holds; no other path here
    // enables the field, so numbers and expressions stay read-only.
    Disable();
    switch (entry.type)
    {
    case InterpolationPoint::NUMBER:
        ChangeValue(entry.value);
        break;
    case InterpolationPoint::VARIABLE:
        // The field keeps its own copy of the symbol. A null table is treated like an unknown
        // name: the text becomes INVALID and the field stays inactive.
        if (const Symbol* found = symbols ? symbols->find(entry.value) : nullptr)
        {
            m_symbol = *found;
            m_isActive = true;
        }
        else
        {
            ChangeValue("INVALID");
            Logger::logMessage(0, "%s%s", "InterpolationWidgetTextCtrl::Contructor() - Symbol not found! - ",
                               entry.value);
        }
        break;
    case InterpolationPoint::EXPRESSION:
        m_expression = entry.value;
        m_isActive = true;
        break;
    default:
        ChangeValue("INVALID");
        break;
    }
    if (m_isActive)
    {
        m_enableExpression = entry.expression;
        if (dataMgr)
            dataMgr->registerViewer(this);
    }
}

InterpolationWidgetTextCtrl::~InterpolationWidgetTextCtrl()
{
    if (m_isActive)
        detachFromDataMgr();
}

void InterpolationWidgetTextCtrl::update()
{
    Logger::logMessage(0, "InterpolationWidgetTextCtrl::update()\nm_isActive: %d\nsymbol name: %s\nm_expression: %s\n",
                       int(m_isActive), m_symbol.m_name, m_expression);
    if (!m_isActive || !m_dataMgr)
        return;
    if (!m_symbol.m_name.empty())
    {
        const double value = double(m_dataMgr->getValue(m_symbol, 0, 0));
        Logger::logMessage(0, "m_symbol: %f", value);
        ChangeValue(wxString::Format("%.0f", value));
        // No condition means always editable; NaN counts as holding.
        Enable(m_enableExpression.empty() || m_dataMgr->evaluate(m_enableExpression) != 0.0);
    }
    else if (!m_expression.empty())
    {
        // Cut to a whole number before formatting, unlike the symbol above: 2.7 shows as 2 here,
        // while a symbol value of 2.7 is rounded to 3.
        const double value = std::trunc(m_dataMgr->evaluate(m_expression));
        Logger::logMessage(0, "m_expression: %f", value);
        ChangeValue(wxString::Format("%.0f", value));
    }
    // The graph is built from the fields' texts, so this has to follow the new text.
    if (auto* widget = dynamic_cast<InterpolationWidget*>(GetParent()))
        widget->updateGraph();
}

void InterpolationWidgetTextCtrl::requestRead()
{
    if (hasSymbol() && m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void InterpolationWidgetTextCtrl::storeValues()
{
    if (!hasSymbol() || !m_dataMgr)
        return;
    double value = 0.0;
    // strtod also reads words such as inf and nan as numbers, hence the second test.
    if (!STArrayViewerTextCtrl::parseNumber(GetValue(), value) || !std::isfinite(value))
        return;
    // The limits count only when the lower is below the upper, and both ends belong to the range:
    // with 0 to 100, 100 is stored and 101 is dropped, not pulled back to 100.
    if (m_symbol.m_lo < m_symbol.m_hi && (value < m_symbol.m_lo || value > m_symbol.m_hi))
    {
        Logger::logMessage(0, "%s %f outside %f..%f of %s", "InterpolationWidgetTextCtrl::storeValue() - refused",
                           value, m_symbol.m_lo, m_symbol.m_hi, m_symbol.m_name);
        return;
    }
    m_dataMgr->setValue(m_symbol, 0, 0, value);
}

void InterpolationWidgetTextCtrl::commitValues()
{
    if (hasSymbol() && m_dataMgr)
        m_dataMgr->commitCell(m_symbol, 0, 0);
}

SymbolArray InterpolationWidgetTextCtrl::getSymbols()
{
    SymbolArray symbols;
    if (hasSymbol())
        symbols.push_back(new Symbol(m_symbol));
    return symbols;
}

void InterpolationWidgetTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    if (!hasSymbol() || !m_dataMgr)
        return;
    storeValues();
    commitValues();
    // The field shows the model again, also after a refused text.
    m_dataMgr->refreshViewers();
}
