// melodrift-standin: serves a Sound Universe folder and the REST API on 127.0.0.1 for demo runs.

#include "StandInServer.h"
#include "tables/DescriptorWriter.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <unistd.h>

namespace
{
// Turns the command line into server options, starts the server and blocks until it ends. Parsing
// already has effects: it reads account and catalogue files and may write a new credentials file,
// all before a port is bound. Once the server is up, its address goes to standard output and, on
// request, to the port and deployment files, so a script can find the randomly chosen port. Errors
// travel as exceptions to main, which prints the message and this usage text and returns a failure
// code.
const char* usage =
    "usage: melodrift-standin [--universe DIR | --files DIR --catalogue FILE] [--account USER:PASSWORD]...\n"
    "                         [--accounts FILE] [--generate-account FILE] [--lifetime SECONDS]\n"
    "                         [--port-file FILE] [--deployment-file FILE] [--latest-build VERSION]\n"
    "--universe serves a generated demo Sound Universe (its Assets folder and catalogue.json).\n"
    "Accounts come from --account, from a JSON file of {\"username\", \"password\"} objects, or are\n"
    "generated into a new file (mode 0600). The first output line is the base URL.\n";

/** Writes a new file that only its owner can read (mkstemp makes it 0600) and renames it over the
    target, so that the password is never readable by others, not even through an earlier file. */
void writePrivateFile (const std::string& path, const std::string& text)
{
    // The suffix must end in six X characters, which mkstemp overwrites in place with the name it
    // chose. Staying beside the target keeps both on one file system, which rename needs.
    auto temporary = path + ".XXXXXX";
    const auto fd = ::mkstemp (temporary.data());
    if (fd < 0)
        throw std::runtime_error ("cannot create " + path);

    const auto written = DescriptorWriter::writeAll (fd, text.data(), text.size());
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    const auto ok = ::close (fd) == 0 && written;
    if (! ok || ::rename (temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink (temporary.c_str());
        throw std::runtime_error ("cannot write " + path);
    }
}

// A missing "username" or "password" throws, as does malformed JSON; the other keys fall back to
// the defaults of Account.
std::vector<StandInServer::Account> readAccounts (const std::string& path)
{
    std::ifstream stream (path);
    const auto json = nlohmann::json::parse (stream);
    std::vector<StandInServer::Account> accounts;

    for (const auto& element : json)
    {
        StandInServer::Account account;
        account.username = element.at ("username").get<std::string>();
        account.password = element.at ("password").get<std::string>();
        account.firstName = element.value ("firstName", account.firstName);
        account.lastName = element.value ("lastName", account.lastName);
        account.isSuperUser = element.value ("isSuperUser", false);
        accounts.push_back (account);
    }
    return accounts;
}

struct CommandLine
{
    StandInServer::Options options;
    std::string portFile;
    std::string deploymentFile;
};

// Options come in pairs of name and value, so a lone "--help" ends as "missing value after
// --help". An account splits at its first colon: "demo:a:b" gives user "demo" and password "a:b",
// and without a colon the option is reported as unknown.
CommandLine parse (int argc, char** argv)
{
    CommandLine line;
    std::string catalogueFile;

    for (int i = 1; i < argc; ++i)
    {
        const std::string option (argv[i]);
        if (i + 1 >= argc)
            throw std::runtime_error ("missing value after " + option);

        const std::string value (argv[++i]);

        if (option == "--universe")
            line.options.serveUniverse (value);
        else if (option == "--files")
            line.options.filesFolder = value;
        else if (option == "--catalogue")
            catalogueFile = value;
        else if (option == "--account" && value.find (':') != std::string::npos)
            line.options.accounts.push_back ({ value.substr (0, value.find (':')), value.substr (value.find (':') + 1) });
        else if (option == "--accounts")
            for (const auto& account : readAccounts (value))
                line.options.accounts.push_back (account);
        else if (option == "--generate-account")
        {
            // The file holds an array of one object, the form readAccounts expects, so a later run
            // can pass it to --accounts.
            const auto account = StandInServer::generateAccount();
            writePrivateFile (value, nlohmann::json::array ({ { { "username", account.username }, { "password", account.password } } }).dump (4) + "\n");
            line.options.accounts.push_back (account);
        }
        else if (option == "--lifetime")
            line.options.maximumLifetime = std::chrono::seconds (std::stol (value));
        else if (option == "--port-file")
            line.portFile = value;
        else if (option == "--deployment-file")
            line.deploymentFile = value;
        else if (option == "--latest-build")
            line.options.latestBuild = value;
        else
            throw std::runtime_error ("unknown option " + option);
    }

    // Applied after the loop, so --catalogue wins over a catalogue set by --universe, whichever
    // comes first.
    if (! catalogueFile.empty())
        line.options.catalogue = StandInServer::loadCatalogueFile (catalogueFile);

    if (line.options.accounts.empty())
        throw std::runtime_error ("no account: give --account, --accounts or --generate-account");

    return line;
}
} // namespace

int main (int argc, char** argv)
{
    try
    {
        auto line = parse (argc, argv);
        StandInServer server (line.options);

        // endl flushes, so a parent process reading through a pipe gets the URL before the wait
        // below.
        std::cout << server.getBaseUrl() << std::endl;

        // The temporary stream closes at the end of the statement, so the file is complete before
        // main blocks.
        if (! line.portFile.empty())
            std::ofstream (line.portFile, std::ios::trunc) << server.getPort() << "\n";

        if (! line.deploymentFile.empty())
            std::ofstream (line.deploymentFile, std::ios::trunc) << nlohmann::json ({ { "apiBaseUrl", server.getBaseUrl() } }).dump (4) << "\n";

        // Nothing here calls stop(), so the maximum lifetime ends a normal run, after 600 seconds
        // unless --lifetime changes it.
        server.waitUntilStopped();
        return EXIT_SUCCESS;
    }
    catch (const std::exception& e)
    {
        std::cerr << "melodrift-standin: " << e.what() << "\n" << usage;
        return EXIT_FAILURE;
    }
}
