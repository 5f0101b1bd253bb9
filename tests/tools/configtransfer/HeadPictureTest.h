#pragma once

#include "support/DialogTestSupport.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/radiobut.h>

#include <initializer_list>
#include <utility>

// The project's own pictures in the temporary program tree, so that a dialog's head band
// shows the real files and a test can tell them apart.
class HeadPictureTest : public ::testing::Test
{
protected:
    HeadPictureTest(unsigned folder, const wxString& from, std::initializer_list<const char*> names)
        : m_pictures(folder, from, names)
    {
    }

    // The head band names the picture and shows its pixels.
    template <class HeadPanel> void expectShown(HeadPanel* head, const wxString& fileName) const
    {
        EXPECT_EQ(head->getShownPicture(), fileName);
        EXPECT_TRUE(m_pictures.samePixels(head->getBitmap()->getImage(), fileName));
    }

    // Cancel and the close box both answer cancel, even with a choice made: the opener acts
    // only on OK.
    template <class Dialog, class... Args> static void expectWaysOutCancel(int choice, Args&&... args)
    {
        for (bool closeBox : {false, true})
        {
            SCOPED_TRACE(closeBox);
            Dialog dialog(args...);
            DialogTestSupport::select(dialog, choice);
            const int answer = DialogTestSupport::runModal(dialog, [&] {
                if (closeBox)
                    dialog.Close();
                else
                    DialogTestSupport::press(dialog, wxID_CANCEL);
            });
            EXPECT_EQ(answer, wxID_CANCEL);
        }
    }

    // The choices by id with their labels, the given one chosen at the start.
    static void expectChoices(wxWindow& dialog, std::initializer_list<std::pair<int, const char*>> choices, int chosen)
    {
        for (const auto& choice : choices)
        {
            auto* button = wxDynamicCast(dialog.FindWindow(choice.first), wxRadioButton);
            ASSERT_NE(button, nullptr) << choice.first;
            EXPECT_EQ(button->GetLabel(), choice.second);
        }
        EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(chosen), wxRadioButton)->GetValue());
    }

    SettingsDir m_tree;
    ProjectPictures m_pictures;
};
