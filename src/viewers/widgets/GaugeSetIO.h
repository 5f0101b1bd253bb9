#pragma once

#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugePropertiesArray.h"

#include <wx/string.h>
#include <wx/variant.h>

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

class GaugeCarrierBase;
class GaugeGroupManager;

// Gauge types and their defaults. In memory a type is a small id; stored files, the
// gauge-group database and menus carry its name. Both tables start empty and are filled
// once by the main window before anything turns a type name into an id. A carrier's gauges
// travel between groups, files and the clipboard as gauge-set XML.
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

    // The gauge-set text (root "GaugeSet", one "Gauge" element a record, the last record
    // first) as UTF-8 XML with a one-space indent.
    static wxString exportGaugeSet(const GaugePropertiesArray& gauges);
    // exportGaugeSet written to the file through a temporary file beside it, so that a
    // failed write leaves the old file whole; false when the file was not written.
    static bool exportGaugeSetFile(const GaugePropertiesArray& gauges, const wxString& path);
    // True when the text parses as XML and its root is named exactly "GaugeSet".
    static bool isGaugeSet(const wxString& text);

    // A gauge-set text into the carrier's group: every gauge stored as a new row in one
    // transaction, then built in the carrier. False when the text is no gauge set or the
    // manager lists the carrier in no group; a failing store rolls the transaction back and
    // its GroupManagerException goes on to the caller.
    // The records read may be placed anew by arrange before anything is stored. The reason,
    // if asked for, says why nothing was imported (where a cut text ends).
    static bool importGaugeSet(const wxString& text, GaugeGroupManager* manager, GaugeCarrierBase* carrier,
                               const wxString& name = "the gauge set on the clipboard",
                               const std::function<void(std::vector<GaugeProperties>&)>& arrange = {},
                               wxString* reason = nullptr);
    // A gauge takes about 200 bytes of the text.
    static constexpr size_t kMaxGaugeSetBytes = 16 * 1024 * 1024;
    // importGaugeSet of the file's text (UTF-8, or what a leading byte-order mark names);
    // false when it cannot be read.
    static bool importGaugeSetFile(const wxString& path, GaugeGroupManager* manager, GaugeCarrierBase* carrier,
                                   wxString* reason = nullptr);
};
