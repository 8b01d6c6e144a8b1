/*
 * Checks how addresses get from JSON text into the deployment settings. Parsing keeps each address
 * that passes and leaves a refused one empty, so one bad entry does not spoil the rest. The
 * settings in force are one value for the whole process: setCurrent() replaces it, and otherwise
 * current() fills it from a file beside the executable at its first call.
 */
#include "services/DeploymentSettings.h"

#include <gtest/gtest.h>

TEST (DeploymentSettings, readsEveryAddressAndDropsTheRefusedOnes)
{
    const auto settings = DeploymentSettings::fromJson (R"({
        "apiBaseUrl": "https://api.example.com/v1",
        "faqPage": "https://example.com/faq",
        "termsPage": "http://example.com/terms",
        "privacyPage": 42,
        "downloadPage": "http://127.0.0.1:8000/download",
        "feedbackForm": "https://forms.example.com/feedback",
        "unknown": "https://example.com/"
    })");

    EXPECT_EQ (settings.apiBaseUrl, "https://api.example.com/v1/") << "the base always ends with a slash";
    EXPECT_EQ (settings.faqPage, "https://example.com/faq");
    EXPECT_EQ (settings.termsPage, "") << "plain http to another machine";
    EXPECT_EQ (settings.privacyPage, "") << "not a text";
    EXPECT_EQ (settings.downloadPage, "http://127.0.0.1:8000/download");
    EXPECT_EQ (settings.feedbackForm, "https://forms.example.com/feedback");
    EXPECT_EQ (settings.shortcutsPage, "");
}

TEST (DeploymentSettings, aTextThatIsNotAnObjectOrIsNestedTooDeeplySetsNothing)
{
    // The address before the 1000 nested arrays is valid, so equality with default settings shows
    // that the whole text was dropped, not only the deep part.
    const auto deep = R"({"apiBaseUrl": "https://api.example.com/", "notes": )" + std::string (1000, '[') + std::string (1000, ']') + "}";
    for (const auto& text : { std::string(), std::string ("[1, 2]"), std::string ("{ broken"), std::string ("\"https://example.com/\""), deep })
        EXPECT_EQ (DeploymentSettings::fromJson (text), DeploymentSettings {}) << text.substr (0, 60);
}

TEST (DeploymentSettings, roundTripsThroughItsJsonForm)
{
    DeploymentSettings settings;
    settings.apiBaseUrl = "https://api.example.com/";
    settings.passwordResetPage = "https://example.com/reset-password";
    settings.codecDownloadPage = "https://example.com/codecs";
    settings.addUserForm = "https://example.com/forms/add-user";
    settings.requestForm = "https://example.com/forms/request";

    EXPECT_EQ (DeploymentSettings::fromJson (settings.toJson()), settings);
}

TEST (DeploymentSettings, settingsPutInForceInCodeAreSanitised)
{
    DeploymentSettings settings;
    settings.apiBaseUrl = "http://127.0.0.1:4000";
    settings.faqPage = "http://example.com/faq";
    DeploymentSettings::setCurrent (settings);

    EXPECT_EQ (DeploymentSettings::current().apiBaseUrl, "http://127.0.0.1:4000/");
    EXPECT_EQ (DeploymentSettings::current().faqPage, "");
}

// Needs a process in which nothing has read or set the current settings yet, or the file written
// here would not be read.
TEST (DeploymentSettings, comeFromTheFileBesideTheExecutable)
{
    const auto file = DeploymentSettings::getFileBesideExecutable();
    ASSERT_FALSE (file.exists()) << "a deployment file is left over beside the test program";
    ASSERT_TRUE (file.replaceWithText (R"({ "apiBaseUrl": "https://api.example.com", "downloadPage": "https://example.com/download" })"));

    const auto settings = DeploymentSettings::current();
    // Deleted before the checks, so the second current() below can agree only through the kept
    // value.
    file.deleteFile();

    EXPECT_EQ (settings.apiBaseUrl, "https://api.example.com/");
    EXPECT_EQ (settings.downloadPage, "https://example.com/download");
    EXPECT_EQ (DeploymentSettings::current(), settings) << "read once, then kept";
}
