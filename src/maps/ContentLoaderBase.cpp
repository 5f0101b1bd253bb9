/*
 * Turns the raw bytes of a record's image into a wxImage and puts it back into the record.
 * imageTypeOf() reads the format number that decode() passes on, and decode() can only succeed for
 * a format whose handler registerImageHandlers() has added first.
 */
#include "maps/ContentLoaderBase.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

void ContentLoaderBase::registerImageHandlers()
{
    // The lookup keeps a repeated call from adding a second handler; wxImage owns the added ones.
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
    const auto it = record.find("imagetype");
    if (it == record.end() || it->second.IsNull())
        return wxBITMAP_TYPE_PNG;
    return static_cast<int>(it->second.GetLong());
}

bool ContentLoaderBase::decode(wxInputStream& stream, int imageType, wxImage& image)
{
    // A broken tile is a result value, not a message box for the user.
    wxLogNull quiet;
    // An index of -1 lets the handler choose the default image of a file that holds several.
    return image.LoadFile(stream, static_cast<wxBitmapType>(imageType), -1) && image.IsOk();
}

bool ContentLoaderBase::decode(const std::string& bytes, int imageType, wxImage& image)
{
    // The stream reads the caller's bytes in place, so they must outlive the decoding.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return decode(stream, imageType, image);
}

void ContentLoaderBase::storeImage(wxVariantHash& record, const wxImage& image)
{
    wxVariant value;
    value << image;
    record["image"] = value;
}
