// Synchronises a generated Sound Universe of at least 200 samples from the loopback stand-in into
// an empty data root and prints name=value lines: the time to assetsAreReady, the opening pass
// alone, and curl fetching the same files one at a time from the same server in the same run.
//
// usage: library_sync_benchmark

#include "DemoUniverse.h"
#include "StandInServer.h"
#include "assets/AssetManager.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Alerts go to stderr, so stdout carries nothing but the name=value lines.
struct SilentAlert final : AlertBase
{
    void show (AlertType, std::string message) override { std::cerr << "alert: " << message << "\n"; }
};

/** Notes when the opening pass starts and when the library is ready. */
struct TimingDelegate final : AssetManagerDelegate
{
    void notifyAssetStatus (AssetStatus status, double progress) override
    {
        // Only a report with progress at exactly 0.0 sets the start; later PreparingEngine reports
        // with higher progress leave it alone.
        if (status == AssetStatus::PreparingEngine && progress == 0.0)
            openingStart = Clock::now();

        // Missing packages also end the wait, so the loop in main can finish without a call to
        // assetsAreReady.
        if (status == AssetStatus::MissingPackages)
            ended = true;
    }

    void sendDownloadSpeedData (unsigned long, float) override {}

    void assetsAreReady (std::vector<InitError> reported) override
    {
        // The time is taken first and the flag set last: main reads ready and errors only after it
        // has seen ended become true.
        ready = Clock::now();
        errors = reported.size();
        ended = true;
    }

    Clock::time_point openingStart, ready;
    size_t errors = 0;
    std::atomic<bool> ended { false };
};

// An unused name is picked, so files left by an earlier run cannot count as already present. The
// caller deletes the folder.
juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    return folder;
}

/** One curl process fetching the files in sequence over the same server; seconds, or -1 on failure. */
double fetchWithCurl (const StandInServer& standIn, const std::vector<std::string>& paths, const juce::File& folder)
{
    juce::String config;

    // Outputs are numbered f0, f1 and so on, so paths with subfolders need no directories and
    // equal file names do not overwrite each other.
    for (size_t i = 0; i < paths.size(); ++i)
        config << "url = \"" << standIn.getFileUrl (paths[i]) << "\"\noutput = \""
               << folder.getChildFile ("f" + juce::String (static_cast<int> (i))).getFullPathName() << "\"\n";

    const auto configFile = folder.getChildFile ("curl.config");
    configFile.replaceWithText (config);
    const auto start = Clock::now();
    // With --fail an HTTP error status counts as a failed transfer instead of being saved as a
    // file. The measured time includes starting the process.
    const auto result = std::system (("curl --silent --fail --config " + configFile.getFullPathName().quoted()).toRawUTF8());
    return result == 0 ? secondsSince (start) : -1.0;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto root = freshFolder ("library-sync-benchmark");
    const auto universe = DemoUniverse::generate (root.getChildFile ("universe"), { 1, 4, 16 });

    StandInServer::Options options;
    const auto account = StandInServer::generateAccount();
    options.accounts.push_back (account);
    options.serveUniverse (universe.getRoot().getFullPathName().toStdString());
    StandInServer standIn (options);

    DeploymentSettings settings;
    settings.apiBaseUrl = standIn.getBaseUrl();
    DeploymentSettings::setCurrent (settings);
    Server server;
    server.askAuthentication (account.username, account.password, [] (Server::LoginState) {});

    SilentAlert alert;
    TimingDelegate delegate;
    AssetManager assets (root.getChildFile ("Assets").getFullPathName().toStdString(), &server, alert);
    // Set before loadAssets so that no report is missed. The delegate is declared before the
    // manager and therefore outlives it.
    assets.delegate = &delegate;

    const auto start = Clock::now();
    // A failed load ends the wait at once. When nothing needs downloading, the download step is
    // skipped by reporting an empty result directly.
    assets.loadAssets ([&] (bool ok, int, bool needsDownload)
                       {
                           if (! ok)
                               delegate.ended = true;
                           else if (needsDownload)
                               assets.downloadAssets();
                           else
                               assets.didDownloadSamples ({});
                       });

    // Messages are dispatched in 5 ms slices because a blocking wait here would hold up callbacks
    // delivered through the message loop.
    while (! delegate.ended)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    // Uses the time stamped in the callback, so the rest of the last dispatch slice is not
    // counted.
    const auto syncSeconds = std::chrono::duration<double> (delegate.ready - start).count();
    const auto openingSeconds = std::chrono::duration<double> (delegate.ready - delegate.openingStart).count();

    // The list is taken from the server's log before curl runs, since curl's own requests go to
    // the same server. Dropping the six characters of "files/" turns "files/a.wav" into "a.wav".
    std::vector<std::string> fetched;
    for (const auto& request : standIn.getRequests())
        if (request.path.rfind ("files/", 0) == 0)
            fetched.push_back (request.path.substr (6));

    const auto curlFolder = freshFolder ("library-sync-benchmark-curl");
    const auto curlSeconds = fetchWithCurl (standIn, fetched, curlFolder);
    curlFolder.deleteRecursively();

    // A ratio below 1 means the sync beat curl: 3 s against 6 s prints 0.5. It prints 0 when curl
    // failed and gave -1.
    std::cout << "samples=" << universe.getCatalogue().at ("samples").size() << "\n"
              << "files_downloaded=" << fetched.size() << "\n"
              << "errors=" << delegate.errors << "\n"
              << "time_to_assets_ready_s=" << syncSeconds << "\n"
              << "opening_pass_s=" << openingSeconds << "\n"
              << "curl_one_at_a_time_s=" << curlSeconds << "\n"
              << "ready_to_curl_ratio=" << (curlSeconds > 0.0 ? syncSeconds / curlSeconds : 0.0) << "\n";

    root.deleteRecursively();
    return 0;
}
