/*
 * Keeps login passwords in the desktop keyring through libsecret's synchronous calls. connect()
 * probes for the service first; store and lookup then reach an item through the same schema and
 * account attribute.
 */
#include "services/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

namespace
{
SecretSchema makeLoginSchema()
{
    // The zeroed rest matters: libsecret reads the attributes up to the first one without a name.
    SecretSchema schema {};
    schema.name = "app.melodrift.Login";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = { "account", SECRET_SCHEMA_ATTRIBUTE_STRING };
    return schema;
}

const SecretSchema* loginSchema()
{
    static const SecretSchema schema = makeLoginSchema();
    return &schema;
}

/** Takes ownership of a GError and says whether there was one. */
bool failed (GError* error)
{
    if (error == nullptr)
        return false;

    g_error_free (error);
    return true;
}
} // namespace

std::unique_ptr<CredentialStore> SecretServiceCredentialStore::connect()
{
    GError* error = nullptr;
    auto* service = secret_service_get_sync (SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    // failed comes first so that an error is freed whatever service holds.
    if (failed (error) || service == nullptr)
        return nullptr;

    // The probe's reference can go: the password calls below take no service object.
    g_object_unref (service);
    return std::unique_ptr<CredentialStore> (new SecretServiceCredentialStore());
}

bool SecretServiceCredentialStore::store (const juce::String& account, const juce::String& password)
{
    const auto label = "Melodrift login for " + account;
    GError* error = nullptr;
    // The last nullptr ends the list of attribute pairs.
    const auto stored = secret_password_store_sync (loginSchema(), SECRET_COLLECTION_DEFAULT, label.toRawUTF8(),
        password.toRawUTF8(), nullptr, &error, "account", account.toRawUTF8(), nullptr);

    return ! failed (error) && stored;
}

juce::String SecretServiceCredentialStore::lookup (const juce::String& account)
{
    GError* error = nullptr;
    auto* password = secret_password_lookup_sync (loginSchema(), nullptr, &error, "account", account.toRawUTF8(), nullptr);
    // A null password without an error means that no item matches; the caller gets an empty
    // string.
    if (failed (error) || password == nullptr)
        return {};

    const auto result = juce::String::fromUTF8 (password);
    secret_password_free (password); // wipes the secret's memory
    return result;
}
