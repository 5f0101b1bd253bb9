#pragma once

#include "foundation/platform/RemovableBlockDevices.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A fake /sys/block, mounts table and /dev in a temporary directory: each disk's /sys files,
// and a plain file standing in for the device, holding the card's bytes.
class FakeBlockDevices
{
public:
    using Bytes = std::vector<uint8_t>;

    FakeBlockDevices()
    {
        wxFileName::Mkdir(m_dir.file("sys/block"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_dir.file("dev"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(m_dir.file("mounts"), "");
    }

    RemovableBlockDeviceRoots roots() const
    {
        RemovableBlockDeviceRoots roots;
        roots.sysBlock = m_dir.file("sys/block");
        roots.mounts = m_dir.file("mounts");
        roots.dev = m_dir.file("dev");
        return roots;
    }

    // The size file says the image's size in 512-byte sectors.
    void add(const std::string& name, bool removable, const Bytes& image, const std::string& vendor = "",
             const std::string& model = "")
    {
        const wxString sys = m_dir.file("sys/block/" + name);
        wxFileName::Mkdir(sys + "/device", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(sys + "/removable", removable ? "1\n" : "0\n");
        TempDir::writeText(sys + "/size", std::to_string(image.size() / 512) + "\n");
        if (!vendor.empty())
            TempDir::writeText(sys + "/device/vendor", vendor + "\n");
        if (!model.empty())
            TempDir::writeText(sys + "/device/model", model + "\n");
        writeBytes(devicePath(name), image);
    }

    void setMounts(const std::string& text) { TempDir::writeText(m_dir.file("mounts"), text); }
    wxString devicePath(const std::string& name) const { return m_dir.file("dev") + "/" + name; }

    static void writeBytes(const wxString& path, const Bytes& bytes)
    {
        std::ofstream out(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes readBytes(const wxString& path)
    {
        std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A card of the size whose first block starts with the log card's marker, data bytes
    // after it up to dataBytes, and the blank byte beyond.
    static Bytes logCard(size_t size, size_t dataBytes, uint8_t blank = 0xFF)
    {
        Bytes card(size, blank);
        for (size_t i = 0; i < dataBytes && i < size; ++i)
            card[i] = static_cast<uint8_t>(0x11 + i % 200);
        const char marker[] = "QUOR";
        for (size_t i = 0; i < 4 && i < size; ++i)
            card[i] = static_cast<uint8_t>(marker[i]);
        return card;
    }
    // A card without the marker.
    static Bytes otherCard(size_t size) { return Bytes(size, 0x42); }

private:
    TempDir m_dir;
};
