/*
 * Shows the login card, checks the entered account on a worker thread and brings the result back
 * to the message thread. A click or Return sets loginRunning and posts startLoginThread; the
 * thread's result is posted to handleLoginResult, which informs the delegate or shows an error and
 * enables the button again. Posted calls hold a SafePointer, so one that arrives after the page
 * has gone does nothing. Once cancelled is set no login starts and a late result is dropped; the
 * destructor sets it and waits for the thread.
 */
#include "app/LoginPage.h"

#include "app/LoginPageLayout.h"
#include "app/VersionCheck.h"
#include "services/AppProperties.h"
#include "services/CredentialStore.h"
#include "services/DeploymentSettings.h"
#include "services/UrlLauncher.h"
#include "ui/AlertPopUp.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
// White at alpha 128 of 255, about half; the constructor and mouseExit share it, so the link
// returns to its first colour.
const juce::Colour linkColour = ColorProperties::white.withAlpha ((juce::uint8) 0x80);

juce::String alertTitle (LoginPage::LoginErrorType type)
{
    return type == LoginPage::LoginErrorType::LoginTimeout ? "Login takes longer than usual." : "Authentication failed!";
}

void styleCaption (juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::bottomLeft);
    caption.setColour (juce::Label::textColourId, ColorProperties::titleTextColor);
    caption.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
}

void styleField (juce::TextEditor& field)
{
    field.setColour (juce::TextEditor::backgroundColourId, ColorProperties::itemColor);
    field.setColour (juce::TextEditor::textColourId, ColorProperties::white);
    field.setColour (juce::TextEditor::highlightColourId, ColorProperties::white.withAlpha ((juce::uint8) 0x80));
    field.setColour (juce::CaretComponent::caretColourId, ColorProperties::white);
}
} // namespace

// loginServer is built from the members appProperties, server and credentials, so the class must
// declare those three before it.
LoginPage::LoginPage (AssetManager* assets, AudioKernel* kernel, UserData* user, AppProperties* settings, Server* serverToUse, CredentialStore* store)
    : Page (assets, kernel)
    , userData (user)
    , appProperties (settings)
    , server (serverToUse)
    , credentials (store)
    , emailLabel (std::make_unique<juce::Label>())
    , emailEditor (std::make_unique<juce::TextEditor>())
    , passwordLabel (std::make_unique<juce::Label>())
    , passwordInput (std::make_unique<PasswordInput>())
    , loginButton (std::make_unique<juce::DrawableButton> ("Login", juce::DrawableButton::ImageFitted))
    , forgotPasswordLabel (std::make_unique<juce::Label>())
    , errorLabel (std::make_unique<juce::Label>())
    , statusLabel (std::make_unique<LoadingLabel>())
    , loginServer (std::make_unique<LoginServer> (appProperties, server, credentials))
    , emailLookAndFeel (std::make_unique<LoginTextEditorLookAndFeel>())
    , loginCard (std::make_unique<LoginCard>())
{
    addAndMakeVisible (*loginCard);
    addAndMakeVisible (*statusLabel);
    statusLabel->setColour (juce::Label::textColourId, ColorProperties::white.withAlpha ((juce::uint8) 0xcc));
    statusLabel->setJustificationType (juce::Justification::centred);

    styleCaption (*emailLabel, "Email");
    styleCaption (*passwordLabel, "Password");

    forgotPasswordLabel->setColour (juce::Label::textColourId, linkColour);
    forgotPasswordLabel->setJustificationType (juce::Justification::centred);
    forgotPasswordLabel->setText ("Forgotten password?", juce::dontSendNotification);
    forgotPasswordLabel->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The label has no click handler, so the page listens to its mouse events and tells them apart
    // by eventComponent.
    forgotPasswordLabel->addMouseListener (this, false);

    emailEditor->setTextToShowWhenEmpty ("Enter your email", ColorProperties::titleTextColor);
    emailEditor->setJustification (juce::Justification::centred);
    emailEditor->addListener (this);
    emailEditor->setLookAndFeel (emailLookAndFeel.get());
    styleField (*emailEditor);

    passwordInput->textEditor.setTextToShowWhenEmpty ("Enter your password", ColorProperties::titleTextColor);
    passwordInput->textEditor.addListener (this);

    // These are children of the card, not of the page, so the row bounds set in resized count from
    // the card's corner.
    for (auto* row : std::initializer_list<juce::Component*>{ emailLabel.get(), emailEditor.get(), passwordLabel.get(), passwordInput.get(), loginButton.get(), errorLabel.get(), forgotPasswordLabel.get() })
        loginCard->addAndMakeVisible (row);

    errorLabel->setJustificationType (juce::Justification::centredTop);
    loginButton->onClick = [this]
    { onLoginButtonClick(); };

    fillFields();

    // The version check waits for a later message, after construction has finished; the page may
    // have been deleted by then, hence the SafePointer.
    juce::MessageManager::callAsync ([page = juce::Component::SafePointer<LoginPage> (this)]
        {
                                         if (page != nullptr && page->server != nullptr)
                                             VersionCheck::start (*page->server); });

    // The page listens to its own keys, so Return also logs in when neither text field has taken
    // it.
    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

LoginPage::~LoginPage()
{
    // Must come first: the running thread uses loginServer, which this page owns, and would
    // otherwise outlive it.
    cancelAndJoinThreads();
    removeKeyListener (this);
    forgotPasswordLabel->removeMouseListener (this);
    // The editor does not own its look and feel, and JUCE asserts when one is deleted while a
    // component still uses it.
    emailEditor->setLookAndFeel (nullptr);
}

void LoginPage::fillFields()
{
    // Without settings the address is empty, and then the store is not asked either.
    const auto mail = appProperties != nullptr ? appProperties->properties->getValue ("mail") : juce::String();
    emailEditor->setText (mail, true);

    // Without an address there is no account to ask the store about.
    const auto password = credentials != nullptr && mail.isNotEmpty() ? credentials->lookup (mail) : juce::String();
    passwordInput->textEditor.setText (password, false);
}

void LoginPage::cancelAndJoinThreads()
{
    // Set before the join, so that a startLoginThread still waiting in the message queue starts no
    // new thread afterwards. The join blocks until checkLogin returns, as nothing here interrupts
    // it.
    cancelled = true;

    if (loginThread.joinable())
        loginThread.join();
}

//==============================================================================
void LoginPage::resized()
{
    const auto layout = LoginPageLayout::forSize (getWidth(), getHeight());
    backgroundImage->setBounds (layout.background);
    loginCard->setBounds (layout.card);
    logoImage->setBounds (layout.logo);
    statusLabel->setBounds (layout.status);

    emailLabel->setBounds (layout.rows[LoginPageLayout::emailLabel]);
    emailEditor->setBounds (layout.rows[LoginPageLayout::emailEditor]);
    passwordLabel->setBounds (layout.rows[LoginPageLayout::passwordLabel]);
    passwordInput->setBounds (layout.rows[LoginPageLayout::passwordInput]);
    loginButton->setBounds (layout.rows[LoginPageLayout::loginButton]);
    forgotPasswordLabel->setBounds (layout.rows[LoginPageLayout::forgotPassword]);
    errorLabel->setBounds (layout.rows[LoginPageLayout::errorLine]);
}

//==============================================================================
void LoginPage::onLoginButtonClick()
{
    // The old error goes even when the check below turns the click away.
    errorLabel->setText ({}, juce::dontSendNotification);

    // One login at a time: the server client keeps a single token and set of credentials.
    if (delegate == nullptr || loginRunning || cancelled)
        return;

    // Set before the call is posted: disabling the button stops further clicks, but Return in a
    // field still arrives here and is turned away by this flag.
    loginRunning = true;
    statusLabel->setText ("Checking authentication server", juce::dontSendNotification);
    loginButton->setEnabled (false);

    // startLoginThread may wait for the previous thread, so it runs from a later message, not
    // inside the click.
    juce::MessageManager::callAsync ([page = juce::Component::SafePointer<LoginPage> (this)]
        {
                                         if (page != nullptr)
                                             page->startLoginThread(); });
}

void LoginPage::startLoginThread()
{
    // The join is needed even when that thread's work is done: assigning to a std::thread that is
    // still joinable ends the program.
    if (loginThread.joinable())
        loginThread.join(); // the previous login has posted its result and is ending

    if (cancelled)
        return;

    // The thread only passes this pointer along; it is tested and used in the posted call, on the
    // message thread.
    const auto page = juce::Component::SafePointer<LoginPage> (this);
    const auto onResult = [page] (Server::LoginState state)
    {
        juce::MessageManager::callAsync ([page, state]
            {
                                             if (page != nullptr)
                                                 page->handleLoginResult (state); });
    };

    // The captures are evaluated here, on the message thread, so the field texts are copied before
    // the thread starts and it touches no component.
    loginThread = std::thread ([login = loginServer.get(), user = userData, mail = emailEditor->getText(), password = passwordInput->textEditor.getText(), onResult]
        { login->checkLogin (mail, password, user, onResult); });
}

void LoginPage::handleLoginResult (Server::LoginState state)
{
    // Cleared for each result, before the cancelled check, so a failed login can be tried again.
    loginRunning = false;

    if (cancelled)
        return;

    statusLabel->setText ({}, juce::dontSendNotification);

    switch (state)
    {
        case Server::LoginState::LoggedIn:
            // onLogin must leave this page alive, as the label and the button are still used after
            // it returns.
            if (delegate != nullptr)
                delegate->onLogin();

            errorLabel->setText ({}, juce::dontSendNotification);
            break;
        case Server::LoginState::WrongCredentials:
            // Wrong credentials only show this line; LoginFailed shows the same line and a pop-up
            // about the connection as well.
            errorLabel->setText ("Login failed", juce::dontSendNotification);
            break;
        case Server::LoginState::LoginFailed:
            setErrorMessage (LoginErrorType::AuthenticationFailed);
            break;
    }

    loginButton->setEnabled (true);
}

void LoginPage::setErrorMessage (LoginErrorType type)
{
    errorLabel->setText ("Login failed", juce::dontSendNotification);
    presentPopUp (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox,
                      alertTitle (type),
                      "Please check your internet connection.\nIf the issue persist, please contact us.",
                      "Ok",
                      juce::String(),
                      juce::String()),
        400,
        220,
        nullptr);
}

// The caller gives up ownership of both the pop-up and the callback; a null callback is what
// setErrorMessage passes.
void LoginPage::presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback)
{
    FullscreenAlert::show (currentAlert, this, std::move (popUp), width, height, std::move (callback));
}

//==============================================================================
void LoginPage::textEditorTextChanged (juce::TextEditor&)
{
    // An edit in either field removes the error, which spoke of the previous text.
    errorLabel->setText ({}, juce::dontSendNotification);
}

void LoginPage::textEditorReturnKeyPressed (juce::TextEditor&)
{
    onLoginButtonClick();
}

bool LoginPage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only plain Return counts; with a modifier, as in Alt+Return, the key passes on.
    if (key.getKeyCode() != juce::KeyPress::returnKey || key.getModifiers().isAnyModifierKeyDown())
        return false;

    onLoginButtonClick();
    return true;
}

void LoginPage::mouseEnter (const juce::MouseEvent& event)
{
    // The page receives its own mouse events here too, so the source is checked before the link is
    // highlighted.
    if (event.eventComponent == forgotPasswordLabel.get())
        forgotPasswordLabel->setColour (juce::Label::textColourId, ColorProperties::white);
}

void LoginPage::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent == forgotPasswordLabel.get())
        forgotPasswordLabel->setColour (juce::Label::textColourId, linkColour);
}

void LoginPage::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == forgotPasswordLabel.get())
        UrlLauncher::current().open (DeploymentSettings::current().passwordResetPage);
}
