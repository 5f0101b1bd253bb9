/*
 * Checks which files a project offers for a set of file types. A project is filled in memory with
 * lines of three types and passed to ProjectManager::getProjectFiles, and the returned list is
 * compared by name, value and parent. Nothing is read from disk, so the paths need not exist.
 */
#include "gui/ProjectManager.h"

#include "gui/Project.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::unique_ptr<FirmwareConfigItem> fileLine(const char* type, const char* name, const char* path)
{
    auto line = std::make_unique<FirmwareConfigItem>();
    line->type = type;
    line->name = name;
    line->value = path;
    line->isFile = true;
    return line;
}

std::vector<wxString> names(const FirmwareConfigItemList& list)
{
    std::vector<wxString> texts;
    for (const auto& item : list)
        texts.push_back(item->name);
    return texts;
}
}

TEST(ProjectManagerTest, ProjectFilesStartWithTheBaseAndKeepTheProjectsOrder)
{
    Project project;
    project.setBaseFolder("/home/user/quorprojects/car");
    // The order of these calls matters: the results must follow it, and the image line is looked
    // up again by index at the end.
    project.addFile(fileLine("firmware_patch", "Air file", "matfactor/airXfactor_2k2_1k.air"));
    project.addFile(fileLine("header", "Header", "global.h"));
    project.addFile(fileLine("firmware", "Image", "anything.hex"));
    project.addFile(fileLine("firmware_patch", "Coolant file", "coolantfactor/cltfactor_2k2_1k.clt"));

    struct Row
    {
        wxArrayString types;
        std::vector<wxString> names;
    };
    wxArrayString both;
    both.Add("firmware");
    both.Add("firmware_patch");
    // A base entry leads each result, even for "none", which matches no line. The line added as
    // "Image" comes back as "Hex file", and the "header" line is in no row.
    const Row rows[] = {
        {wxArrayString(1, "firmware_patch"), {"Base", "Air file", "Coolant file"}},
        {wxArrayString(1, "firmware"), {"Base", "Hex file"}},
        {both, {"Base", "Air file", "Hex file", "Coolant file"}},
        {wxArrayString(1, "none"), {"Base"}},
    };
    for (const Row& row : rows)
    {
        const FirmwareConfigItemList files = ProjectManager::getProjectFiles(&project, row.types);
        EXPECT_EQ(names(files), row.names) << row.types[0];
        EXPECT_EQ(files[0]->type, "base");
        EXPECT_EQ(files[0]->value, "/home/user/quorprojects/car");
    }

    // The flag changes just the folder in front of the hex file: "quor.hex" becomes
    // "my_make.16x14/quor.hex". The added path "anything.hex" is not used in either case.
    for (bool second : {false, true})
    {
        project.setUse16x14(second);
        const FirmwareConfigItemList files = ProjectManager::getProjectFiles(&project, wxArrayString(1, "firmware"));
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[1]->value, second ? "my_make.16x14/quor.hex" : "quor.hex");
        EXPECT_EQ(files[1]->parent, files[0].get());
    }
    // The project keeps its own lines.
    EXPECT_EQ(project.getFiles()[2]->value, "anything.hex");
    EXPECT_TRUE(ProjectManager::getProjectFiles(nullptr, wxArrayString(1, "firmware")).empty());
}
