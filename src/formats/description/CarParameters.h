#pragma once

#include <wx/string.h>

#include <map>
#include <memory>

// The vehicle data that turns an engine-speed gradient into an engine torque, with the
// overall ratio of every gear and the one selected. A plain value: copies share nothing.
class CarParameters
{
public:
    using ParamMap = std::map<wxString, double>;

    CarParameters();
    CarParameters(const CarParameters& other);
    CarParameters& operator=(const CarParameters& other);
    virtual ~CarParameters();

    // Takes the map over.
    void setParams(ParamMap* params);
    void setWheelRadius(double value) { m_wheelRadius = value; }
    void setANull(double value) { m_aNull = value; }
    void setFNull(double value) { m_fNull = value; }
    void setMass(double value) { m_mass = value; }

    // Null until a map is set.
    const ParamMap* getParams() const { return m_params.get(); }
    double getWheelRadius() const { return m_wheelRadius; }
    double getANull() const { return m_aNull; }
    double getFNull() const { return m_fNull; }
    double getMass() const { return m_mass; }
    double getGearRatio() const { return m_gearRatio; }

    // The ratio stored under the gear's key, 1.0 when there is none.
    void setGear(const wxString& gearKey);
    // Torque in Nm at an engine-speed gradient in rpm per second.
    double getEngineTorque(double rpmPerSecond) const;
    void print() const;

private:
    std::unique_ptr<ParamMap> m_params;
    double m_wheelRadius;
    double m_aNull;
    double m_fNull;
    double m_mass;
    double m_gearRatio;
};
