#pragma once

#include <wx/string.h>
#include <wx/variant.h>

#include <map>

class GaugeCarrierBase;
class GaugeGroupManager;
class GaugeProperties;

// Gauge types and their defaults. In memory a type is a small id; stored files, the
// gauge-group database and menus carry its name. Both tables start empty and are filled
// once by the main window before anything turns a type name into an id.
class GaugeSetIO
{
public:
    // Type id to type name; names are case-sensitive.
    static std::map<int, wxString> gaugeTypeTable;
    // Property key to the value per type id; -1 holds the value of every other type.
    static std::map<wxString, std::map<int, wxVariant>> defaultPropertyTable;

    static void registerGaugeTypes();
    static void registerDefaultProperties();

    // -1 when no type has exactly this name.
    static int typeIdFromName(const wxString& name);
    // Empty for an id no type has.
    static wxString typeName(int typeId);
    // The null variant for a key the table does not hold.
    static wxVariant getDefaultProperty(const wxString& key, int typeId);

    // What a new gauge takes from its type: the type's symbol in place of the record's
    // default one (always for an expression grid), its descriptor when none is set, and its
    // size when neither width nor height is set, the height scaled by the side ratio.
    static void applyNewGaugeDefaults(GaugeProperties& record);

    // A gauge-set text (root "GaugeSet", one "Gauge" element a gauge) into the carrier's group:
    // every gauge stored as a new row in one transaction, then built in the carrier. False
    // when the text is no gauge set or the manager lists the carrier in no group.
    static bool insertFromText(const wxString& text, GaugeGroupManager* manager, GaugeCarrierBase* carrier);
    // insertFromText of the file's text; false when it cannot be read.
    static bool importFile(const wxString& path, GaugeGroupManager* manager, GaugeCarrierBase* carrier);
};
