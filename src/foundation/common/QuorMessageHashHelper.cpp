#include "foundation/common/QuorMessageHashHelper.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

const char* const QuorMessageHashHelper::kCatalogueFileName = "QuorErrorMessages.xml";

bool QuorMessageHashHelper::LoadMessages(QuorMessageHashClass& catalogue)
{
    wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kCatalogueFileName;
    if (!wxFileName::FileExists(path))
    {
        // With QUORDIR_RW the writable tree starts without the catalogue; the one that ships
        // with the program serves until the user puts one there.
        // An update of the shipped one is read in its place.
        const wxString shipped = DirHelper::updatedFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" +
                                                        DirHelper::getSeparator() + kCatalogueFileName);
        if (wxFileName::FileExists(shipped))
            path = shipped;
    }
    return LoadMessages(catalogue, path);
}

bool QuorMessageHashHelper::LoadMessages(QuorMessageHashClass& catalogue, const wxString& path)
{
    Logger::logMessage(0, "QuorMessageHashHelper 1");
    if (!wxFileName::FileExists(path))
        return false;
    wxXmlDocument doc;
    {
        wxLogNull quiet; // a broken file is answered with false, not with an error box
        if (!BoundedXmlReader::loadFile(doc, path, kMaxCatalogueBytes))
            return false;
    }
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != "ErrorMessages")
        return false;
    for (const wxXmlNode* node = root->GetChildren(); node; node = node->GetNext())
    {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Message")
            continue;
        const wxXmlNode* first = node->GetChildren();
        const wxString content = first ? first->GetContent() : wxString();
        catalogue.put(new QuorMessage(QuorMessage::typeFromText(node->GetAttribute("type")),
                                      node->GetAttribute("name"), node->GetAttribute("message"),
                                      content));
    }
    return !catalogue.empty();
}

QuorMessage QuorMessageHashHelper::GetQuorMsg(const wxString& name, const wxStringToStringHashMap* variables)
{
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::getObject("QuorMessageHashClass"));
    if (!catalogue)
        return QuorMessage(QuorMessage::MSG_ERROR, "n/a", "Msg handler not found!",
                           "<b>Message handler error!</b>");
    auto it = catalogue->find(name);
    if (it == catalogue->end())
    {
        Logger::logMessage(0, "QuorMessageHashHelper::GetQuorMsg error, not found: name=" + name);
        return QuorMessage(QuorMessage::MSG_ERROR, "n/a", "Msg name not found!",
                           "<b>Message handler error!</b><br>Msg name not found!");
    }
    QuorMessage message(*it->second);
    message.substituteContent(variables);
    return message;
}
