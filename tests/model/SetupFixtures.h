#pragma once

// Host folders and setup files laid out the way the host lays them out,
// under the test's own HOME.

#include "TestSupport.h"
#include "toolkit/VersionSelectorComponent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <vector>

namespace kintra::test
{
struct ScreenSpec
{
    juce::int64 id;
    juce::String name;
    std::vector<juce::int64> sliceIds;
    bool hidden = false;
};

inline juce::File hostFolder (int hostVersion)
{
    return documents().getChildFile (hostVersion == 6 ? "Resolume Arena 6" : "Resolume Arena");
}

inline juce::File hostSettingsFile (int hostVersion)
{
    return hostFolder (hostVersion).getChildFile ("Preferences/AdvancedOutput.xml");
}

inline juce::File presetFile (int hostVersion, const juce::String& name)
{
    return hostFolder (hostVersion).getChildFile ("Presets/Advanced Output/" + name + ".xml");
}

/** Lays the host's real "2 Faces" preset and the settings naming it where
    Arena 7 keeps them. Call KINTRA_SKIP_WITHOUT_REALWORLD() first. */
inline void installTwoFacesPreset()
{
    presetFile (7, "2 Faces").getParentDirectory().createDirectory();
    hostSettingsFile (7).getParentDirectory().createDirectory();
    realworldFolder().getChildFile ("arena7_2faces_polygons_contours.xml").copyFileTo (presetFile (7, "2 Faces"));
    realworldFolder().getChildFile ("arena7_prefs_preset_pointer_no_screens.xml").copyFileTo (hostSettingsFile (7));
}

/** A setup in the host's format: one square slice of side 10 per id. */
inline juce::String setupXml (const std::vector<ScreenSpec>& screens, int width = 1920, int height = 1080,
                              const juce::String& presetName = {})
{
    juce::String xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"AdvancedOutput\""
        << (presetName.isNotEmpty() ? " presetFile=\"" + presetName + "\"" : juce::String()) << ">\n"
        << " <ScreenSetup name=\"ScreenSetup\">\n"
        << "  <CurrentCompositionTextureSize width=\"" << width << "\" height=\"" << height << "\"/>\n"
        << "  <screens>\n";

    int offset = 0;
    for (const auto& screen : screens)
    {
        xml << "   <Screen name=\"" << screen.name << "\" uniqueId=\"" << screen.id << "\">\n"
            << "    <Params name=\"Params\"><Param name=\"Hidden\" value=\"" << (screen.hidden ? 1 : 0) << "\"/></Params>\n"
            << "    <layers>\n";

        for (const auto id : screen.sliceIds)
        {
            const auto x = offset;
            offset += 10;
            xml << "     <Slice uniqueId=\"" << id << "\"><Params name=\"Common\"><Param name=\"Name\" value=\"S"
                << id << "\"/></Params><InputRect orientation=\"0\"><v x=\"" << x << "\" y=\"0\"/><v x=\""
                << x + 10 << "\" y=\"0\"/><v x=\"" << x + 10 << "\" y=\"10\"/><v x=\"" << x
                << "\" y=\"10\"/></InputRect></Slice>\n";
        }

        xml << "    </layers>\n   </Screen>\n";
    }

    xml << "  </screens>\n </ScreenSetup>\n</XmlState>\n";
    return xml;
}

/** Host settings naming a preset, as the host writes them when one is in use. */
inline juce::String presetPointerXml (const juce::String& presetName)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScreenSetup name=\"ScreenSetup\" presetFile=\""
         + presetName + "\"/>\n";
}

/** Writes a file and moves its modification time clearly past anything stored
    before, so the watcher's comparison never depends on the clock's grain. */
inline void rewrite (const juce::File& file, const juce::String& text, int secondsAhead = 2)
{
    writeFile (file, text);
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (secondsAhead));
}

/** Puts other text of the same length into a file in place and gives it back
    its modification time to the nanosecond: anything that tells files apart
    by path, time, size and identity sees the same file, so only a reader
    that really reads it again finds the new text. */
inline void swapContentKeepingItsStamp (const juce::File& file, const juce::String& text)
{
    struct stat before {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &before), 0);
    ASSERT_EQ ((juce::int64) text.getNumBytesAsUTF8(), (juce::int64) before.st_size) << "same length needed";

    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.writeText (text, false, false, nullptr);
    }

    const timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);

    struct stat after {};
    ::stat (file.getFullPathName().toRawUTF8(), &after);
    ASSERT_EQ (after.st_ino, before.st_ino);
}

/** Gives a file a modification time to the nanosecond. */
inline void setModified (const juce::File& file, juce::int64 seconds, long nanoseconds)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { (time_t) seconds, nanoseconds } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
}

/** Rewrites a file in place, as a host that truncates and writes does: the
    same file (inode) with new text. */
inline void writeInPlace (const juce::File& file, const juce::String& text)
{
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    out.setPosition (0);
    out.truncate();
    out.writeText (text, false, false, nullptr);
}

inline juce::String showXml (const std::vector<std::tuple<juce::String, juce::String, juce::String, juce::String>>& assets)
{
    juce::String xml = "<?xml version=\"1.0\"?>\n<Show>\n <assets>\n";
    for (const auto& [name, uid, x, z] : assets)
        xml << "  <ControllableAsset><displayName>" << name << "</displayName><uid>" << uid
            << "</uid><position><x>" << x << "</x><y>9</y><z>" << z << "</z></position></ControllableAsset>\n";
    xml << " </assets>\n</Show>\n";
    return xml;
}

/** Answers the host chooser for its lifetime instead of the user. */
struct ScopedChooserAnswer
{
    explicit ScopedChooserAnswer (VersionSelectorComponent::Responder responder)
    {
        VersionSelectorComponent::setTestResponder (std::move (responder));
    }

    ~ScopedChooserAnswer() { VersionSelectorComponent::setTestResponder ({}); }
};

inline juce::File showFile()
{
    return documents().getChildFile ("Maverick/show.xml ");
}
} // namespace kintra::test
