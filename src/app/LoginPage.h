#pragma once

#include "app/LoginPageDelegate.h"
#include "app/PasswordInput.h"
#include "services/LoginServer.h"
#include "ui/FullscreenAlert.h"
#include "ui/LoadingLabel.h"
#include "ui/LoginCard.h"
#include "ui/LoginTextEditorLookAndFeel.h"
#include "ui/Page.h"

#include <memory>
#include <thread>

class AppProperties;
class CredentialStore;
class Server;
struct UserData;

/**
    The first page: an e-mail field, a password field with its eye, the login button, the
    "Forgotten password?" link and an error line on a card below the wordmark, and a status line
    under the card. The fields start with what the last accepted login left: the e-mail from the
    settings ("mail"), the password from the credential store.

    The button, or Return on the page or in a field, starts a login on a thread the page owns;
    the result comes back to the message thread: an accepted login goes to the delegate, refused
    credentials show "Login failed", any other failure adds the "Authentication failed!" alert.
    One login runs at a time. The owner may also report that the synchronisation after a login
    failed (setErrorMessage with LoginTimeout).

    Construction also posts the check for a newer release. Message thread only; the login thread
    touches no component. cancelAndJoinThreads() drops a pending result and waits for the thread;
    the owner calls it before the services the page uses go.
*/
class LoginPage : public Page, public juce::TextEditor::Listener, public juce::KeyListener
{
public:
    enum class LoginErrorType
    {
        AuthenticationFailed = 1, ///< the login request failed for another reason than wrong credentials
        LoginTimeout = 2          ///< the synchronisation after an accepted login failed
    };

    /** Every pointer must outlive the page; server must not be null. credentials may be null:
        no password is filled in or remembered then. */
    LoginPage (AssetManager* assetManager, AudioKernel* audioKernel, UserData* userData, AppProperties* appProperties, Server* server, CredentialStore* credentials);
    ~LoginPage() override;

    /** Starts a login unless one runs or no delegate is set; clears the error line first. */
    void onLoginButtonClick();

    /** Shows "Login failed" and the alert of the type. */
    void setErrorMessage (LoginErrorType type);

    /** Shows a dialog modally over the page's window. */
    void presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback);

    /** Drops the result of a running login, takes no further login and waits for the thread. */
    void cancelAndJoinThreads();

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;

    /** Receives the accepted login; not owned, null until the owner sets it. */
    LoginPageDelegate* delegate = nullptr;

private:
    void startLoginThread();
    void handleLoginResult (Server::LoginState state);
    void fillFields();

    UserData* userData;
    AppProperties* appProperties;
    Server* server;
    CredentialStore* credentials;

    std::unique_ptr<juce::Label> emailLabel;
    std::unique_ptr<juce::TextEditor> emailEditor;
    std::unique_ptr<juce::Label> passwordLabel;
    std::unique_ptr<PasswordInput> passwordInput;
    std::unique_ptr<juce::DrawableButton> loginButton;
    std::unique_ptr<juce::Label> forgotPasswordLabel;
    std::unique_ptr<juce::Label> errorLabel;
    std::unique_ptr<LoadingLabel> statusLabel;
    std::unique_ptr<LoginServer> loginServer;
    std::unique_ptr<LoginTextEditorLookAndFeel> emailLookAndFeel;
    std::unique_ptr<LoginCard> loginCard;
    std::unique_ptr<FullscreenAlert> currentAlert;

    bool loginRunning = false;
    bool cancelled = false;
    std::thread loginThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginPage)
};
