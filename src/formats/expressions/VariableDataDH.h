#pragma once

#include "foundation/common/DoubleHash.h"
#include "formats/expressions/VariableData.h"

// A value source over a name-to-value map, its own or a borrowed one that must outlive it.
class VariableDataDH : public VariableData
{
public:
    VariableDataDH();
    explicit VariableDataDH(DoubleHash* values);
    VariableDataDH(const VariableDataDH&) = delete;
    VariableDataDH& operator=(const VariableDataDH&) = delete;
    ~VariableDataDH() override;

    bool getValue(const wxString& name, double& value, IntSet* offsets = nullptr) override;
    // A map holds no tables: logged, false.
    bool getValue(const wxString& name, QuorMatrix<double>& table) override;
    bool getHeldValue(const wxString& name, DoubleHashSlot& hold, double& value) override;

    void setValue(const wxString& name, double value);
    DoubleHash* getValues() const { return m_values; }
    // Reads another borrowed map from now on; one of its own is released first.
    void setValues(DoubleHash* values);
    size_t getCount() const { return m_values->size(); }

private:
    DoubleHash* m_values;
    bool m_ownsValues;
};
