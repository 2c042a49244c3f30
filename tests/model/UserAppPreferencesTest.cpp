/*
 * Checks how UserAppPreferences picks and creates the per-user settings directory.
 * computeDirectory is given an injected platform description (OS name, environment lookup, home
 * and separator), so each case sets exactly which variables exist. The cases expect Windows names
 * to use APPDATA first, then USERPROFILE, then the HOMEDRIVE and HOMEPATH pair, then home. Other
 * systems get home/.orbinet/veskal. getDirectory is then run against a temporary real home.
 */
#include "model/UserAppPreferences.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

// The lambda copies env, so the lookup stays valid after the caller's map is gone.
UserAppPreferences::PlatformInfo platform(const QString& os, std::map<QString, QString> env, const QString& home,
                                          const QString& sep) {
    return {os,
            [env](const QString& name) -> std::optional<QString> {
                auto it = env.find(name);
                // An absent name gives nullopt, unlike a name set to an empty string, which the
                // second case expects to count as set.
                if (it == env.end())
                    return std::nullopt;
                return it->second;
            },
            home, sep};
}

} // namespace

TEST(UserAppPreferences, DirectoryRules) {
    struct Case {
        QString os;
        std::map<QString, QString> env;
        QString home;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"Windows XP", {{"APPDATA", "C:\\D\\App"}, {"USERPROFILE", "C:\\U"}}, "C:\\J", "C:\\D\\App\\Orbinet\\Veskal"},
        // Set but empty still counts: the path starts with the separator.
        {"Windows XP", {{"APPDATA", ""}, {"USERPROFILE", "C:\\U"}}, "C:\\J", "\\Orbinet\\Veskal"},
        {"Windows 7", {{"USERPROFILE", "C:\\U"}}, "C:\\J", "C:\\U\\Application Data\\Orbinet\\Veskal"},
        {"Windows 7", {{"HOMEDRIVE", "C:"}, {"HOMEPATH", "\\H"}}, "C:\\J", "C:\\H\\Application Data\\Orbinet\\Veskal"},
        // One of the pair alone does not count.
        {"Windows 7", {{"HOMEDRIVE", "C:"}}, "C:\\J", "C:\\J\\Application Data\\Orbinet\\Veskal"},
        {"Windows 7", {{"HOMEPATH", "\\H"}}, "C:\\J", "C:\\J\\Application Data\\Orbinet\\Veskal"},
        {"  WINDOWS Vista\t", {{"APPDATA", "A"}}, "C:\\J", "A\\Orbinet\\Veskal"},
        {"\x01windows 7\x1f", {{"APPDATA", "A"}}, "C:\\J", "A\\Orbinet\\Veskal"},
        {"Windows", {{"APPDATA", "C:\\D\\App\\"}}, "x", "C:\\D\\App\\Orbinet\\Veskal"},
    };
    for (const auto& c : cases) {
        // Every Windows case joins with a backslash, so each expected string is built with "\\".
        EXPECT_EQ(UserAppPreferences::computeDirectory("Veskal", platform(c.os, c.env, c.home, "\\")), c.expected)
            << c.os.toStdString();
    }
    // Not Windows: the name must start with "windows" once trimmed.
    for (const QString& os : {QStringLiteral("Win32"), QString::fromUtf8("\u00A0Windows"), QStringLiteral("linux")}) {
        // APPDATA is set here, yet none of these names count as Windows, so it is ignored in
        // favour of home.
        EXPECT_EQ(UserAppPreferences::computeDirectory("Veskal", platform(os, {{"APPDATA", "C:\\A"}}, "/home/u", "/")),
                  "/home/u/.orbinet/veskal")
            << os.toStdString();
    }
}

TEST(UserAppPreferences, CreatesTheDirectoryUnderHome) {
    testsupport::TempHome home;
    const QString dir = UserAppPreferences::getDirectory("Veskal");
    EXPECT_EQ(dir, home.userDir());
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST(UserAppPreferences, HomeThatIsAFileStillGivesThePath) {
    testsupport::TempHome home;
    testsupport::writeFile(home.file("plainfile"), "x");
    // HOME now names a regular file, so nothing can be created under it; the test expects the
    // joined path to be returned anyway.
    testsupport::EnvGuard guard("HOME", home.file("plainfile").toUtf8());
    EXPECT_EQ(UserAppPreferences::getDirectory("Veskal"), home.file("plainfile") + "/.orbinet/veskal");
}
