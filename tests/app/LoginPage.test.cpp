/*
 * Drives the login page in a 900 x 600 window against a loopback server, with an in-memory
 * credential store and a recording URL launcher. A test opens the page, works on its parts as a
 * user would, and then checks the texts, the alert, the delegate's count and the requests that
 * reached the server. The login itself runs on another thread and its result comes back through
 * the message loop, so tests run that loop until the button is enabled again. The data folder and
 * the deployment settings are global; the fixture sets them and puts them back.
 */
#include "app/LoginPage.h"

#include "app/LoginPageLayout.h"
#include "services/AppProperties.h"
#include "services/DeploymentSettings.h"
#include "services/DirManager.h"
#include "services/Server.h"
#include "services/UserData.h"
#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"
#include "InMemoryCredentialStore.h"
#include "RecordingUrlLauncher.h"
#include "ServerAnswer.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"

using namespace GuiTestSupport;
using namespace DialogTestSupport;

namespace
{

const StandInServer::Account ada{ "ada@example.com", "correct horse", "Ada", "Lovelace", false };
// The second text of both alerts, the one for a failed authentication and the one for a timeout.
const juce::String retryMessage ("Please check your internet connection.\nIf the issue persist, please contact us.");

class RecordingLoginDelegate final : public LoginPageDelegate
{
public:
    void onLogin() override { ++logins; }

    int logins = 0;
};

/** The page's parts, found as a user sees them. */
struct LoginPageParts
{
    // The page holds two text editors, so the address field is the one that is not inside a
    // PasswordInput. The error line has no text to search for at first and is found by its place
    // in the 900 x 600 layout, so the page must have that size. The references last as long as the
    // page: a new openPage() call makes earlier parts unusable.
    explicit LoginPageParts (LoginPage& page)
        : email (*findChild<juce::TextEditor> (page, [] (juce::TextEditor& e)
              { return dynamic_cast<PasswordInput*> (e.getParentComponent()) == nullptr; }))
        , password (*findChild<PasswordInput> (page))
        , loginButton (*findButton (page, "Login"))
        , resetLink (*findChild<juce::Label> (page, [] (juce::Label& l)
              { return l.getText() == "Forgotten password?"; }))
        , status (*findChild<LoadingLabel> (page))
        , errorLine (*findChild<juce::Label> (page, [] (juce::Label& l)
              { return l.getBounds() == LoginPageLayout::forSize (900, 600).rows[LoginPageLayout::errorLine]; }))
    {
    }

    juce::TextEditor& email;
    PasswordInput& password;
    juce::Button& loginButton;
    juce::Label& resetLink;
    LoadingLabel& status;
    juce::Label& errorLine;
};

/** The alert window the page shows, while it is showing. */
FullscreenAlert* shownAlert()
{
    // The alert is a desktop component of its own, not a child of the page, so the search goes
    // through the desktop. A hidden alert does not count.
    return dynamic_cast<FullscreenAlert*> (findDesktopComponent ([] (juce::Component& c)
        { return c.getName() == "Alert" && c.isVisible(); }));
}

/** The alert as the user sees it: over the page, which it covers whole. */
void snapshotOver (juce::Component& page, FullscreenAlert& alert, const juce::String& name)
{
    writePng (paintImage (page.getWidth(), page.getHeight(), [&] (juce::Graphics& g)
                  {
                              g.drawImageAt (snapshot (page), 0, 0);
                              g.drawImageAt (snapshot (alert), 0, 0); }),
        name);
}

/** The texts of the labels of the alert's dialog. */
juce::StringArray alertTexts (FullscreenAlert& alert)
{
    // The predicate refuses each label after noting its text, which keeps the search going through
    // the whole dialog. The texts come in the order of the search, and the tests expect the title
    // first.
    juce::StringArray texts;
    findChild<juce::Label> (*alert.getPopUp(), [&texts] (juce::Label& l)
        {
                                texts.add (l.getText());
                                return false; });
    return texts;
}

class LoginPageTest : public DialogTest
{
protected:
    LoginPageTest()
    {
        // The data root has to be set before AppProperties is made below, so that the properties
        // belong to the temporary folder.
        DirManager::getInstance().setAppDataRoot (root.getChildFile ("data"));

        DeploymentSettings settings;
        settings.apiBaseUrl = standIn.getBaseUrl();
        settings.passwordResetPage = "https://melodrift.example/reset-password";
        DeploymentSettings::setCurrent (settings);

        appProperties = std::make_unique<AppProperties>();
    }

    ~LoginPageTest() override
    {
        // A test may end with its alert still open. It is closed while the page that showed it
        // still exists.
        if (auto* alert = shownAlert())
            click (*findButton (*alert, "Ok"));

        // The page was given plain pointers to the server and the properties, so it goes first.
        // The global settings are reset once nothing here uses them.
        page.reset();
        server.reset();
        appProperties.reset();
        DeploymentSettings::setCurrent ({});
        DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot());
    }

    /** Builds the page in a window, as the main component shows it first. */
    LoginPageParts openPage (CredentialStore* store = nullptr, LoginPageDelegate* delegate = nullptr)
    {
        // On a repeated call the new page is built before the assignment destroys the old one.
        // Without a store the page has no passwords to look up.
        page = std::make_unique<LoginPage> (nullptr, nullptr, &user, appProperties.get(), server.get(), store);
        page->delegate = delegate != nullptr ? delegate : &loginDelegate;
        page->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*page);
        flushMessages();
        return LoginPageParts (*page);
    }

    /** Types the credentials, clicks Login and waits until the result has been handled. */
    void logIn (LoginPageParts& parts, const juce::String& mail, const juce::String& password)
    {
        parts.email.setText (mail);
        parts.password.textEditor.setText (password);
        // Calls the handler directly instead of simulating a click, so no message runs between the
        // start of the login and the two checks below.
        parts.loginButton.onClick(); // at once, so that the running state is seen before any answer
        EXPECT_FALSE (parts.loginButton.isEnabled());
        EXPECT_EQ (parts.status.getText(), "Checking authentication server");
        ASSERT_TRUE (runUntil ([&]
            { return parts.loginButton.isEnabled(); }));
        // The button may come back on before the rest of the result is handled, so the remaining
        // messages are run as well.
        flushMessages();
    }

    /** Clicks Login with good credentials that the server takes a second to accept, and lets the
        login thread start. */
    void startSlowLogin (LoginPageParts& parts)
    {
        // Gives a delay and no body of its own, so the login still succeeds, one second later.
        // That leaves time to act while it runs.
        standIn.setPathFault ("api/login_check", serverAnswer (200, std::nullopt, std::chrono::milliseconds (1000)));
        parts.email.setText ("ada@example.com");
        parts.password.textEditor.setText ("correct horse");
        parts.loginButton.onClick();
        flushMessages();
    }

    TemporaryFolder root;
    StandInServer standIn{ []
        {
            StandInServer::Options options;
            options.accounts = { ada };
            return options;
        }() };
    std::unique_ptr<AppProperties> appProperties;
    std::unique_ptr<Server> server = std::make_unique<Server>();
    UserData user;
    InMemoryCredentialStore credentials;
    RecordingLoginDelegate loginDelegate;
    RecordingUrlLauncher launcher;
    // The size matches the one LoginPageParts uses to find the error line.
    TestWindow window{ { 100, 80, 900, 600 } };
    std::unique_ptr<LoginPage> page;
};
} // namespace

TEST_F (LoginPageTest, theFieldsStartWithTheRememberedAddressAndItsPassword)
{
    struct Case
    {
        const char* what;
        const char* savedMail;
        CredentialStore* store;
        const char* expectedMail;
        const char* expectedPassword;
    };

    credentials.store ("ada@example.com", "correct horse");
    credentials.store ("", "never shown");

    const Case cases[] = {
        { "address and password", "ada@example.com", &credentials, "ada@example.com", "correct horse" },
        { "address without a store", "ada@example.com", nullptr, "ada@example.com", "" },
        { "an address the store does not know", "bob@example.com", &credentials, "bob@example.com", "" },
        { "nothing saved", nullptr, &credentials, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The properties are shared by the cases, so the address of one case would otherwise still
        // be there in the "nothing saved" case.
        appProperties->properties->removeValue ("mail");

        if (c.savedMail != nullptr)
            appProperties->properties->setValue ("mail", c.savedMail);

        auto parts = openPage (c.store);
        EXPECT_EQ (parts.email.getText(), c.expectedMail);
        EXPECT_EQ (parts.password.textEditor.getText(), c.expectedPassword);
        EXPECT_EQ (parts.password.textEditor.getPasswordCharacter(), 0x2022);
        EXPECT_EQ (parts.email.getTextToShowWhenEmpty(), "Enter your email");
        EXPECT_EQ (parts.password.textEditor.getTextToShowWhenEmpty(), "Enter your password");
        EXPECT_EQ (parts.errorLine.getText(), "");
        EXPECT_EQ (parts.status.getText(), "");
    }

    // The page left over is that of the last case, with nothing saved.
    snapshot (*page, "empty");
}

TEST_F (LoginPageTest, theCardItsRowsTheWordmarkAndTheStatusLineFollowTheLayout)
{
    auto parts = openPage();
    const auto layout = LoginPageLayout::forSize (900, 600);
    const auto* card = parts.email.getParentComponent();

    EXPECT_EQ (card->getBounds(), layout.card);
    EXPECT_EQ (parts.status.getBounds(), layout.status);
    // Bounds are relative to the parent, here the card, so the layout's rows are in the card's
    // coordinates and not in the page's.
    EXPECT_EQ (parts.email.getBounds(), layout.rows[LoginPageLayout::emailEditor]);
    EXPECT_EQ (parts.password.getBounds(), layout.rows[LoginPageLayout::passwordInput]);
    EXPECT_EQ (parts.loginButton.getBounds(), layout.rows[LoginPageLayout::loginButton]);
    EXPECT_EQ (parts.resetLink.getBounds(), layout.rows[LoginPageLayout::forgotPassword]);
    EXPECT_EQ (findChild<juce::ImageComponent> (*page, [&] (juce::ImageComponent& i)
                   { return i.getBounds() == layout.logo; }) != nullptr,
        true);
}

TEST_F (LoginPageTest, eachOutcomeOfTheServerShowsItsTexts)
{
    struct Case
    {
        const char* what;
        std::optional<StandInServer::PathFault> answer;
        const char* password;
        int logins;
        const char* errorLine;
        const char* alertTitle; // empty: no alert
    };

    const Case cases[] = {
        { "accepted", std::nullopt, "correct horse", 1, "", "" },
        { "wrong credentials", std::nullopt, "wrong", 0, "Login failed", "" },
        { "a token that is not a text", serverAnswer (200, R"({"token":42})"), "correct horse", 0, "Login failed", "" },
        { "a server error", serverAnswer (500), "correct horse", 0, "Login failed", "Authentication failed!" },
        { "an answer that is not JSON", serverAnswer (200, "<html>"), "correct horse", 0, "Login failed", "Authentication failed!" },
        { "no server", std::nullopt, "correct horse", 0, "Login failed", "Authentication failed!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new delegate for each case, so its count starts at zero and the expected number is
        // that of this case alone.
        RecordingLoginDelegate delegate;
        auto parts = openPage (&credentials, &delegate);
        // Faults stay set until they are cleared, so the answer of the previous case would
        // otherwise be served again.
        standIn.clearFaults();

        if (c.answer.has_value())
            standIn.setPathFault ("api/login_check", *c.answer);

        if (juce::String (c.what) == "no server")
            standIn.stop();

        logIn (parts, "ada@example.com", c.password);

        EXPECT_EQ (delegate.logins, c.logins);
        EXPECT_EQ (parts.errorLine.getText(), c.errorLine);
        EXPECT_EQ (parts.status.getText(), "");
        EXPECT_TRUE (parts.loginButton.isEnabled());

        auto* alert = shownAlert();
        ASSERT_EQ (alert != nullptr, juce::String (c.alertTitle).isNotEmpty());

        if (alert != nullptr)
        {
            EXPECT_EQ (alertTexts (*alert), juce::StringArray (c.alertTitle, retryMessage));
            EXPECT_EQ (alert->getPopUp()->getBounds().getWidth(), 400);
            EXPECT_EQ (alert->getPopUp()->getBounds().getHeight(), 220);
            snapshotOver (*page, *alert, "authentication-failed");
            // An alert left open would be found by shownAlert() in the next case.
            click (*findButton (*alert, "Ok"));
            EXPECT_EQ (shownAlert(), nullptr);
        }
    }
}

TEST_F (LoginPageTest, oneLoginRunsAtATime)
{
    auto parts = openPage (&credentials);
    startSlowLogin (parts);
    snapshot (*page, "checking");

    // Return on the page and in a field, and the button again, while the first login runs.
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), page.get()));
    // The three ways to start a login are tried one after another, and none may start a second
    // one. The Return key is still reported as used, although it has no effect now.
    page->textEditorReturnKeyPressed (parts.email);
    page->onLoginButtonClick();
    EXPECT_EQ (parts.status.getText(), "Checking authentication server");

    ASSERT_TRUE (runUntil ([&]
        { return parts.loginButton.isEnabled(); }));
    flushMessages();
    EXPECT_EQ (loginDelegate.logins, 1);
    // The delegate's count would miss a second request whose result was dropped, so the server's
    // count is checked too.
    EXPECT_EQ (standIn.countRequests ("api/login_check"), 1);

    // Once the result is in, the next login may start.
    standIn.clearFaults();
    // Without the fault the answer comes at once, and the delegate's count goes from 1 to 2.
    logIn (parts, "ada@example.com", "correct horse");
    EXPECT_EQ (loginDelegate.logins, 2);
}

TEST_F (LoginPageTest, onlyAPlainReturnStartsALogin)
{
    auto parts = openPage (&credentials);
    parts.email.setText ("ada@example.com");
    // A wrong password is enough here, as the test looks at whether a login starts and not at how
    // it ends.
    parts.password.textEditor.setText ("wrong");

    for (const auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        EXPECT_FALSE (page->keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys (modifier), 0), page.get())) << modifier;
        // The button is off while a login runs, so an enabled button shows that none was started.
        EXPECT_TRUE (parts.loginButton.isEnabled());
    }

    EXPECT_FALSE (page->keyPressed (juce::KeyPress ('a'), page.get()));
    EXPECT_TRUE (page->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), page.get()));
    // Checked before any message is run, so the result cannot have switched the button on again
    // yet.
    EXPECT_FALSE (parts.loginButton.isEnabled());
    ASSERT_TRUE (runUntil ([&]
        { return parts.loginButton.isEnabled(); }));

    // Return typed into the password field.
    parts.password.textEditor.grabKeyboardFocus();
    // The key goes to the field and not to the page, so this covers the path on which the editor
    // passes Return on. The first login made one request, and this one brings the count to two.
    parts.password.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // The second request is answered while the button is off; it comes back on with the result.
    EXPECT_TRUE (runUntil ([&]
        { return standIn.countRequests ("api/login_check") == 2 && parts.loginButton.isEnabled(); }));
}

TEST_F (LoginPageTest, typingInEitherFieldClearsTheError)
{
    auto parts = openPage (&credentials);

    // Each round fails a login anew, because the first edit has already cleared the error.
    for (auto* field : { &parts.email, &parts.password.textEditor })
    {
        logIn (parts, "ada@example.com", "wrong");
        ASSERT_EQ (parts.errorLine.getText(), "Login failed");
        snapshot (*page, "wrong-credentials");

        field->moveCaretToEnd();
        field->insertTextAtCaret ("x");
        // The editor posts its change notice instead of sending it at once, so the error goes away
        // when the messages are run.
        flushMessages();
        EXPECT_EQ (parts.errorLine.getText(), "");
    }
}

TEST_F (LoginPageTest, withoutADelegateNoLoginStarts)
{
    auto parts = openPage (&credentials);
    // Has to be done after opening, since openPage() puts the fixture's delegate in place of a
    // null one.
    page->delegate = nullptr;
    parts.email.setText ("ada@example.com");
    parts.password.textEditor.setText ("correct horse");

    click (parts.loginButton);
    flushMessages();

    EXPECT_TRUE (parts.loginButton.isEnabled());
    EXPECT_EQ (parts.status.getText(), "");
    EXPECT_EQ (standIn.countRequests ("api/login_check"), 0);
}

TEST_F (LoginPageTest, theResetLinkLightsUpUnderTheMouseAndOpensTheResetPage)
{
    auto parts = openPage();
    // 0x80 is 128 of 255, about half opaque; under the mouse the link is fully white.
    const auto half = ColorProperties::white.withAlpha ((juce::uint8) 0x80);
    EXPECT_EQ (parts.resetLink.findColour (juce::Label::textColourId), half);

    // The page receives the link's mouse events and tells them apart by the component they come
    // from, so the events are made for the link but handed to the page.
    const auto onLink = mouseEventAt (parts.resetLink, { 10.0f, 10.0f });
    page->mouseEnter (onLink);
    EXPECT_EQ (parts.resetLink.findColour (juce::Label::textColourId), ColorProperties::white);
    page->mouseExit (onLink);
    EXPECT_EQ (parts.resetLink.findColour (juce::Label::textColourId), half);

    // Events of other components are not the link's.
    page->mouseUp (mouseEventAt (parts.email, { 10.0f, 10.0f }));
    EXPECT_TRUE (launcher.opened.isEmpty());

    page->mouseUp (onLink);
    EXPECT_EQ (launcher.opened, juce::StringArray ("https://melodrift.example/reset-password"));
    EXPECT_EQ (parts.errorLine.getText(), "");
    EXPECT_TRUE (parts.loginButton.isEnabled());
}

TEST_F (LoginPageTest, aFailedSynchronisationShowsItsOwnAlert)
{
    auto parts = openPage();
    // Sets the error directly, without a login. The alert stays open, and the fixture's destructor
    // closes it.
    page->setErrorMessage (LoginPage::LoginErrorType::LoginTimeout);
    flushMessages();

    EXPECT_EQ (parts.errorLine.getText(), "Login failed");
    auto* alert = shownAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alertTexts (*alert), juce::StringArray ("Login takes longer than usual.", retryMessage));
    snapshotOver (*page, *alert, "login-timeout");
}

TEST_F (LoginPageTest, cancellingWaitsForTheLoginAndDropsItsResult)
{
    auto parts = openPage (&credentials);
    startSlowLogin (parts);
    // Blocks until the login thread has ended. startSlowLogin() ran the messages before this, so
    // the request is under way and there is something to wait for.
    page->cancelAndJoinThreads();

    // The server answered before the wait ended; the login went through on its thread.
    EXPECT_EQ (standIn.countRequests ("api/login_check"), 1);
    // A result that was still posted would reach the delegate here, so the count of zero shows
    // that it was dropped. The user data was filled in all the same.
    flushMessages();
    EXPECT_EQ (user.email, "ada@example.com");
    EXPECT_EQ (loginDelegate.logins, 0);

    // After the cancelling a click starts nothing, so the number of requests stays at one.
    page->onLoginButtonClick();
    flushMessages();
    EXPECT_EQ (standIn.countRequests ("api/login_check"), 1);
}
