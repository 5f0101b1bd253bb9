/*
 * Turns settings groups into condition flags and into the car data for torque calculation. The
 * torque entries are arithmetic texts, so each goes through getSessionTorqueParam, which falls
 * back to a default instead of throwing on a syntax error or a division by zero.
 * createCarParameters combines the single values and the whole group in one object.
 */
#include "formats/description/Helper.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "formats/expressions/Eval.h"

#include <wx/hashmap.h>

namespace
{
const char* const kTorqueGroup = "/defaultTorqueConfig/";
}

void Helper::getProjectParams(BoolHash& params, const wxString& group)
{
    wxStringToStringHashMap entries;
    ConfigBase::getGroupArray(group, entries);
    for (const auto& entry : entries)
    {
        const bool on = entry.second != "0";
        params[entry.first] = on;
        Logger::logMessage(0, "%s", "Helper::getProjectParams() " + entry.first + wxString::Format(" = %d", on ? 1 : 0));
    }
}

void Helper::getSessionParams(BoolHash& params)
{
    getProjectParams(params, "/sessions/params/");
}

double Helper::getSessionTorqueParam(const wxString& expression, double defaultValue)
{
    try
    {
        Eval eval;
        return eval.evaluate(expression);
    }
    catch (const SyntaxError& error)
    {
        Logger::log(0, "Helper::getSessionTorqueParam() Eval Syntax error: " + error.getMessage());
    }
    catch (const ZeroDivideException&)
    {
        Logger::log(0, "Helper::getSessionTorqueParam() Eval ZeroDivideException");
    }
    return defaultValue;
}

double Helper::getTorqueParam(const wxString& key, double defaultValue)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (!file)
        return defaultValue;
    // Other readers of the settings share the current group: it goes back as it was.
    const wxString saved = file->getPath();
    // The path has to be set before the read, because the key is relative to the current group,
    // and put back before the text is evaluated.
    file->setPath(kTorqueGroup);
    wxString text;
    const bool present = file->read(key, text);
    file->setPath(saved);
    return present ? getSessionTorqueParam(text, defaultValue) : defaultValue;
}

CarParameters::ParamMap* Helper::getTorqueParams()
{
    auto* params = new CarParameters::ParamMap();
    wxStringToStringHashMap entries;
    ConfigBase::getGroupArray(kTorqueGroup, entries);
    // The whole group is copied, so entries such as "mass" land in the map next to any gear
    // ratios. Hence 1.0 as the fallback: it is the neutral ratio.
    for (const auto& entry : entries)
        (*params)[entry.first] = getSessionTorqueParam(entry.second, 1.0);
    return params;
}

CarParameters* Helper::createCarParameters()
{
    auto* car = new CarParameters();
    // Each default applies on its own: a group holding only "mass" still gets a radius of 0.3.
    car->setWheelRadius(getTorqueParam("wheelRadius", 0.3));
    car->setANull(getTorqueParam("aNull", 0.2943));
    car->setFNull(getTorqueParam("fNull", 500));
    car->setMass(getTorqueParam("mass", 1600));
    // Ownership of the new map passes to the car here, so it must not be deleted separately.
    car->setParams(getTorqueParams());
    car->print();
    return car;
}
