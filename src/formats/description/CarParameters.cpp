/*
 * Computes engine torque from an engine-speed gradient and the vehicle data. setParams supplies
 * the ratios, setGear picks one of them, and getEngineTorque uses the ratio picked last, or 1.0
 * before any choice.
 */
#include "formats/description/CarParameters.h"

#include "foundation/common/Logger.h"

CarParameters::CarParameters() : m_wheelRadius(0), m_aNull(0), m_fNull(0), m_mass(0), m_gearRatio(1.0)
{
}

// The map sits behind a unique_ptr, so it has to be cloned by hand; a null map stays null in the
// copy.
CarParameters::CarParameters(const CarParameters& other)
    : m_params(other.m_params ? std::make_unique<ParamMap>(*other.m_params) : nullptr),
      m_wheelRadius(other.m_wheelRadius),
      m_aNull(other.m_aNull),
      m_fNull(other.m_fNull),
      m_mass(other.m_mass),
      m_gearRatio(other.m_gearRatio)
{
}

CarParameters& CarParameters::operator=(const CarParameters& other)
{
    if (this != &other)
    {
        m_params = other.m_params ? std::make_unique<ParamMap>(*other.m_params) : nullptr;
        m_wheelRadius = other.m_wheelRadius;
        m_aNull = other.m_aNull;
        m_fNull = other.m_fNull;
        m_mass = other.m_mass;
        m_gearRatio = other.m_gearRatio;
    }
    return *this;
}

CarParameters::~CarParameters() = default;

// The map must come from new, since the unique_ptr deletes it. The selected ratio stays as it was
// until setGear runs again.
void CarParameters::setParams(ParamMap* params)
{
    m_params.reset(params);
}

void CarParameters::setGear(const wxString& gearKey)
{
    // Reset first, so that an unknown gear does not keep the previous gear's ratio.
    m_gearRatio = 1.0;
    if (!m_params)
        return;
    const auto found = m_params->find(gearKey);
    if (found != m_params->end())
        m_gearRatio = found->second;
}

// With radius 0.3, aNull 0.2943, mass 1600, fNull 500, ratio 1.0 and gradient 0, the force is
// 970.88 and the result about 291.26.
double CarParameters::getEngineTorque(double rpmPerSecond) const
{
    // The wheel's angular acceleration per rpm/s of engine speed; 3.14 is how the figures
    // users compare against were always made.
    const double w = (1.0 / 60.0 / m_gearRatio) * 2.0 * 3.14;
    const double a = w * m_wheelRadius * rpmPerSecond;
    const double force = (a + m_aNull) * m_mass + m_fNull;
    return m_wheelRadius * force / m_gearRatio;
}

void CarParameters::print() const
{
    Logger::logMessage(0, "%s", "--------------CarParameters::print()--------------------");
    Logger::logMessage(0, "wheelradius= %f, aNull=%f, fNull= %f, mass= %f ", m_wheelRadius, m_aNull, m_fNull, m_mass);
    if (!m_params)
        return;
    for (const auto& entry : *m_params)
        Logger::logMessage(0, "%s", "key = " + entry.first + "value = " + wxString::Format("%f", entry.second));
}
