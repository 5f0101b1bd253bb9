/*
 * Turns downloaded tile data into a wxImage, checking the bytes before a toolkit decoder runs.
 * Both decode overloads end in wxImage::LoadFile: the stream one first gathers the bytes of the
 * checked types and passes them to the byte one, which applies the size limit and the format's own
 * check. A refusal is logged and can be handed back as text, whereas a decoder failure only yields
 * false. The PNG, JPEG and GIF handlers must be registered before such tiles can be decoded.
 */
#include "foundation/maps/ContentLoaderBase.h"

#include "foundation/common/Logger.h"
#include "foundation/maps/BmpTileCheck.h"
#include "foundation/maps/GifTileCheck.h"
#include "foundation/maps/JpegTileCheck.h"
#include "foundation/maps/PngTileCheck.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

void ContentLoaderBase::registerImageHandlers()
{
    // Looking first makes repeated calls harmless, as a second handler of the same type is never
    // added. wxImage takes ownership of the new handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    // BMP's handler is built in.
}

int ContentLoaderBase::imageTypeOf(wxVariantHash& record)
{
    // Uses find because operator[] would insert an empty entry into the caller's record. A missing
    // or null type counts as PNG.
    const auto it = record.find("imagetype");
    if (it == record.end() || it->second.IsNull())
        return wxBITMAP_TYPE_PNG;
    return static_cast<int>(it->second.GetLong());
}

namespace
{
// The decoders of these are checked on the bytes first; the others fail on their own. Any
// type is checked too: the toolkit then picks the decoder by the first bytes.
bool checkedFirst(int imageType)
{
    return imageType == wxBITMAP_TYPE_GIF || imageType == wxBITMAP_TYPE_BMP || imageType == wxBITMAP_TYPE_PNG ||
           imageType == wxBITMAP_TYPE_JPEG || imageType == wxBITMAP_TYPE_ANY;
}

// The type whose check applies: for any type, the one the toolkit would pick by the bytes.
int checkedTypeOf(int imageType, const std::string& bytes)
{
    // A stated type is taken as it is, even when the bytes begin like another format.
    if (imageType != wxBITMAP_TYPE_ANY)
        return imageType;
    if (PngTileCheck::hasSignature(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return wxBITMAP_TYPE_PNG;
    // On data shorter than the signature, compare looks at what is there and reports a difference,
    // so empty or cut-off bytes match nothing.
    if (bytes.compare(0, 4, "GIF8") == 0)
        return wxBITMAP_TYPE_GIF;
    if (bytes.compare(0, 2, "BM") == 0)
        return wxBITMAP_TYPE_BMP;
    if (JpegTileCheck::hasSignature(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_ANY;
}

const char* nameOf(int imageType)
{
    switch (imageType)
    {
    case wxBITMAP_TYPE_GIF:
        return "The GIF";
    case wxBITMAP_TYPE_BMP:
        return "The BMP";
    case wxBITMAP_TYPE_PNG:
        return "The PNG";
    case wxBITMAP_TYPE_JPEG:
        return "The JPEG";
    default:
        return "The";
    }
}

bool passesCheck(int imageType, const uint8_t* data, size_t size, wxString& why)
{
    switch (imageType)
    {
    case wxBITMAP_TYPE_GIF:
        return GifTileCheck::passes(data, size, why);
    case wxBITMAP_TYPE_BMP:
        return BmpTileCheck::passes(data, size, why);
    case wxBITMAP_TYPE_PNG:
        return PngTileCheck::passes(data, size, why);
    case wxBITMAP_TYPE_JPEG:
        return JpegTileCheck::passes(data, size, why);
    default:
        // Bytes of any type that match no known signature get here and go on to the toolkit
        // unchecked.
        return true;
    }
}

bool refuse(int imageType, const wxString& name, const wxString& why, wxString* refusal)
{
    // The caller's text leaves out the tile name, which goes to the log only. The result is false
    // in every case, so decode can return it directly.
    if (refusal)
        *refusal = wxString(nameOf(imageType)) + " map tile was not used: " + why + ".";
    // Loaders hush the decoders; this line is ours and must get through.
    const bool was = wxLog::EnableLogging(true);
    Logger::log(Logger::LEVEL_WARNING,
                wxString(nameOf(imageType)) + " map tile " + name + " was not decoded: " + why + ".");
    // Puts back the previous state, so a caller that had silenced logging stays silenced.
    wxLog::EnableLogging(was);
    return false;
}
}

bool ContentLoaderBase::decode(wxInputStream& stream, int imageType, wxImage& image, const wxString& name,
                               wxString* refusal)
{
    if (checkedFirst(imageType))
    {
        std::string bytes;
        char chunk[16 * 1024];
        // Reading stops once the limit is exceeded, so at most one chunk too many is held. That
        // excess is kept on purpose: it is how the byte overload sees that the tile is too large.
        while (stream.IsOk() && !stream.Eof() && bytes.size() <= kMaxCheckedTileBytes)
        {
            stream.Read(chunk, sizeof chunk);
            if (stream.LastRead() == 0)
                break;
            bytes.append(chunk, stream.LastRead());
        }
        return decode(bytes, imageType, image, name, refusal);
    }
    // A broken tile is a result value, not a message box for the user.
    wxLogNull quiet;
    return image.LoadFile(stream, static_cast<wxBitmapType>(imageType), -1) && image.IsOk();
}

bool ContentLoaderBase::decode(const std::string& bytes, int imageType, wxImage& image, const wxString& name,
                               wxString* refusal)
{
    if (checkedFirst(imageType))
    {
        // The detected type selects the check and the wording only; LoadFile below still receives
        // the type the caller asked for.
        const int checkedType = checkedTypeOf(imageType, bytes);
        // The size is tested before the format check, which therefore never walks through more
        // than the limit.
        if (bytes.size() > kMaxCheckedTileBytes)
            return refuse(checkedType, name, wxString::Format("it is larger than %zu bytes", kMaxCheckedTileBytes),
                          refusal);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        wxString why;
        if (!passesCheck(checkedType, data, bytes.size(), why))
            return refuse(checkedType, name, why, refusal);
    }
    // The stream reads straight from the string's memory without copying it, so bytes has to stay
    // unchanged until LoadFile returns.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxLogNull quiet;
    return image.LoadFile(stream, static_cast<wxBitmapType>(imageType), -1) && image.IsOk();
}

void ContentLoaderBase::storeImage(wxVariantHash& record, const wxImage& image)
{
    wxVariant value;
    value << image;
    // Adds the entry or replaces an image already stored in the record.
    record["image"] = value;
}
