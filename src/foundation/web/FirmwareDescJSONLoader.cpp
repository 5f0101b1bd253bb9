#include "foundation/web/FirmwareDescJSONLoader.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{
const char* const kLoadSignature =
    "static void FirmwareDescJSONLoader::load(const wxString&, FirmwaresAndPatchesDescs&) in line:%d ";

// A string as it stands, anything else (null for a missing value) in its JSON form.
wxString jsonText(const nlohmann::json& value)
{
    if (value.is_string())
        return UnicodeText::fromUtf8(value.get_ref<const std::string&>());
    return UnicodeText::fromUtf8(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// UTF-8 of the text; a character that has none (outside Unicode, or half of a surrogate
// pair) becomes U+FFFD instead of stopping the conversion.
std::string offerBytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (const wxUniChar ch : text)
    {
        wxUint32 c = ch.GetValue();
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (c < 0x800)
        {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

nlohmann::json memberOf(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nlohmann::json();
    const auto found = object.find(key);
    return found == object.end() ? nlohmann::json() : *found;
}

// False when the root has no array of that name: the caller stops there.
bool loadPatchFiles(const nlohmann::json& root, const char* key, PatchFileList& files)
{
    const nlohmann::json list = memberOf(root, key);
    if (!list.is_array())
        return false;
    for (const nlohmann::json& element : list)
    {
        const wxString name = jsonText(element);
        Logger::logMessage(0, wxString(kLoadSignature) + "%s", __LINE__, name);
        if (auto record = PatchFileDesc::fromFileName(name))
            files.push_back(std::move(record));
    }
    return true;
}
}

void FirmwareDescJSONLoader::load(const wxString& text, FirmwaresAndPatchesDescs& descs)
{
    // Comments are allowed; broken JSON gives nothing rather than a guess at its parts.
    const nlohmann::json root = nlohmann::json::parse(offerBytes(text), nullptr, false, true);
    if (root.is_discarded())
        return;
    const nlohmann::json firmwares = memberOf(root, "firmwares");
    if (!firmwares.is_array())
        return;
    for (const nlohmann::json& element : firmwares)
    {
        FirmwareDesc desc;
        desc.dev = "k5";
        desc.version = jsonText(memberOf(element, "version"));
        const nlohmann::json table = memberOf(element, "my_make.16x14");
        desc.hasTable16x14 = table.is_boolean() && table.get<bool>();
        descs.firmwares.push_back(desc);
        Logger::logMessage(0, wxString(kLoadSignature) + "dev: %sversion: %shasTable16x14: %d", __LINE__, desc.dev,
                           desc.version, desc.hasTable16x14 ? 1 : 0);
    }
    if (!loadPatchFiles(root, "matfactors", descs.matfactors))
        return;
    loadPatchFiles(root, "coolants", descs.coolants);
}
