#include "formats/expressions/VariableDataDH.h"

#include "foundation/common/Logger.h"

VariableDataDH::VariableDataDH() : m_values(new DoubleHash(100)), m_ownsValues(true) {}

VariableDataDH::VariableDataDH(DoubleHash* values) : m_values(values), m_ownsValues(false) {}

VariableDataDH::~VariableDataDH()
{
    if (m_ownsValues)
        delete m_values;
}

void VariableDataDH::setValues(DoubleHash* values)
{
    if (values == m_values)
        return;
    if (m_ownsValues)
        delete m_values;
    m_values = values;
    m_ownsValues = false;
}

bool VariableDataDH::getValue(const wxString& name, double& value, IntSet*)
{
    const DoubleHash::const_iterator found = m_values->find(name);
    if (found == m_values->end())
        return false;
    value = found->second;
    return true;
}

bool VariableDataDH::getHeldValue(const wxString& name, DoubleHashSlot& hold, double& value)
{
    const double* entry = hold.find(*m_values, name);
    if (entry == nullptr)
        return false;
    value = *entry;
    return true;
}

bool VariableDataDH::getValue(const wxString& name, QuorMatrix<double>&)
{
    Logger::log(Logger::LEVEL_MESSAGE, "VariableDataDH::getValue() - " + name);
    return false;
}

void VariableDataDH::setValue(const wxString& name, double value)
{
    (*m_values)[name] = value;
}
