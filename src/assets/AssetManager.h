#pragma once

#include "assets/AlertBase.h"
#include "assets/AssetDownloader.h"
#include "assets/AssetManagerDelegate.h"
#include "assets/AudioDataWrapper.h"
#include "assets/FxPacksWrapper.h"
#include "assets/FxSampleWrapper.h"
#include "assets/InitError.h"
#include "assets/PackagesWrapper.h"
#include "assets/TagsWrapper.h"
#include "engine/AudioFileList.h"
#include "engine/PackageLookup.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class AssetNameClaims;
class Server;

/**
    The asset library: the catalogue of Sound Universes and FX packs with all their samples,
    the assets folder on disk, and what of the catalogue that folder already holds.

    The inventory (loadAssets) asks the server for the catalogue, reads it, links every sample to
    its package or FX pack and checks the files on disk, without decoding or hashing anything.
    The download queue and the loading of the samples build on its results.

    Assets folder layout ("/"-joined): a package's samples, pre-listen sample and image in the
    folder named by its id; sound-logo samples directly in the assets folder; an FX pack's
    samples in "FX_" + its id; a sample's analytics file beside it with the extension "json";
    a sample's content-hash sidecar beside it with the extension "hash". Each name in a folder
    belongs to one record of the catalogue: a later record that would share one (its file, or
    the sidecar or analytics file it implies) is refused with a "Json Error" alert, and a folder
    is never deleted in place of a stale file.

    Then the library is completed: downloadAssets fetches what is missing (see AssetDownloader),
    didDownloadSamples opens every sample file once on the manager's loading thread, and the
    completion on the message thread fills images, tags and the current package before
    assetsAreReady.

    Threads: loadAssets and downloadAssets run on the worker thread that calls them; the loading
    thread is owned by the manager and only the message thread starts, joins or stops it (also
    when the manager goes, with the running download). Nothing else reads the library meanwhile (the pages reach it only once the library is
    complete). The rest runs on the message thread. No locks.
*/
class AssetManager : public PackageLookup
{
public:
    /** (ok, downloadedPackages, needsDownload): see loadAssets. */
    using InventoryCallback = std::function<void (bool, int, bool)>;

    /**
        dataLocation is the assets folder (an absolute path); server (not owned, may be null:
        every catalogue request then fails) serves the catalogue; alert (not owned) receives
        the catalogue's problems. Both must outlive the manager.
    */
    AssetManager (std::string dataLocation, Server* server, AlertBase& alert);
    ~AssetManager() override;

    //==============================================================================
    /**
        Reads the catalogue and compares it with the disk, then calls callback once on this
        thread before returning, with:
        - ok: the catalogue arrived and could be read. A failed request, or a catalogue that
          cannot be read (not an object of five arrays, wrong value types, numbers out of
          range), gives (false, 0, false) and an empty library;
        - downloadedPackages: packages plus FX packs whose files are all present and acceptable
          (an FX pack without samples counts);
        - needsDownload: some file of some pack, or some sample's analytics file, is missing or
          not acceptable.
        Blocks on the server: call it on a worker thread. downloadBytes, newPackages and
        updatedPackages describe what the download would fetch.
    */
    void loadAssets (InventoryCallback callback);

    /**
        Asks the server for the download addresses of every pack, queues every file that is
        missing or not acceptable on disk and starts the downloads; the pass ends with
        didDownloadSamples. Blocks on the server: call it on a worker thread, after loadAssets.
    */
    void downloadAssets();

    /**
        Reports the start of the loading, then hands the failures of the download pass to the
        message thread, which starts the loading thread; returns at once. Any thread.
    */
    void didDownloadSamples (std::vector<InitError> errors);

    /** The sample's file in folder (a sub-folder of the assets folder; empty: the assets folder) is present and acceptable. */
    bool isSampleUpToDate (AudioFile* sample, const std::string& folder);

    /** The package's samples in a fresh random order (not its sound-logo, pre-listen or FX samples); empty for null. */
    AudioFileList getAudioFiles (const Package* package) const;

    virtual std::string getDataLocation();

    /**
        The file name in folder (a sub-folder of the assets folder; empty: the assets folder
        itself); an invalid File when the name is not one plain file name. Every asset path is
        made here, so nothing outside the assets folder is reached.
    */
    juce::File getAssetFile (const std::string& folder, const std::string& name) const;

    //==============================================================================
    Package* findPackage (int packageId) override;
    Package* getCurrentPackage() override;
    void setCurrentPackage (Package* package) override;

    //==============================================================================
    const std::string audioExtension = "wav";
    const std::string analyticsExtension = "json";

    /** Receives the reports of the synchronisation; not owned. */
    AssetManagerDelegate* delegate = nullptr;

    /**
        The colours of the first three tag collections (by id); the owner sets them from its
        palette before the library is completed.
    */
    std::array<juce::Colour, 3> tagPalette;

    /** Longest sample the library accepts, in seconds. */
    static constexpr double maximumSampleSeconds = 30.0 * 60.0;

    /** Receives the inventory's progress lines; nothing when unset. */
    std::function<void (const std::string&)> trace;

    /** The catalogue; null until one was read. */
    std::unique_ptr<AudioDataWrapper> audioDataWrapper;
    std::unique_ptr<PackagesWrapper> packagesWrapper;
    std::unique_ptr<TagsWrapper> tagsWrapper;
    std::unique_ptr<FxPacksWrapper> fxPacksWrapper;
    std::unique_ptr<FxSampleWrapper> fxSampleWrapper;

    AlertBase& alert;
    const std::string dataLocation;
    Server* const server;

    /** Tag words some package uses and the packages' brands; filled once the samples are loaded. */
    std::unordered_set<std::string> usedTags;
    std::unordered_set<std::string> brands;

    /** Results of the last inventory. */
    int32_t downloadedPackages = 0;
    /** Estimated bytes to download. */
    int64_t downloadBytes = 0;
    /** Packages of which no examined file is on disk. */
    int32_t newPackages = 0;
    /** Packages of which some examined files, or some analytics files, are missing. */
    int32_t updatedPackages = 0;

    /** Views into the catalogue's lists; null while there is none. */
    std::vector<Package>* packages = nullptr;
    std::vector<FXPack>* fxPacks = nullptr;
    std::map<std::string, TagCollection>* tagCollections = nullptr;

    /** The Sound Universe the editor works with; not owned. */
    Package* currentPackage = nullptr;

    /** Files that failed to download or to read, of the last synchronisation. */
    std::vector<InitError> initErrors;

    /** The download queue. */
    std::unique_ptr<AssetDownloader> downloader;

private:
    struct CatalogueTexts;

    void dropCatalogue();
    void resetCounters();
    /** needsDownload, or nothing when the request failed or the catalogue cannot be read. */
    std::optional<bool> takeCatalogue (bool requestOk, const CatalogueTexts& texts);
    void readCatalogue (const CatalogueTexts& texts);
    /** Gives every file name of a pack folder to one record; refuses, with an alert, the records that would share one. */
    AssetNameClaims claimFileNames();
    void claimPackageFiles (AssetNameClaims& claims);
    void claimSampleFiles (AssetNameClaims& claims, std::vector<AudioFile*>& samples, const std::set<int>& packIds,
                           const std::function<std::string (int)>& folderOf) const;
    bool claimFile (AssetNameClaims& claims, const std::string& folder, const std::string& name, const std::string& owner, bool isAudio) const;
    bool checkInventory();
    void linkSamples (Package& package) const;
    void linkSamples (FXPack& pack) const;
    bool checkPackage (Package& package);
    bool checkFxPack (FXPack& pack);
    juce::File getFolder (const std::string& folder) const;
    void report (const std::string& line) const;
    /** Removes partial downloads a run left behind; a file of the old partial form stays when the catalogue names it. */
    void removePartialFiles (const AssetNameClaims& catalogueNames) const;

    void fillDownloadAddresses();
    void queueDownloads();
    void startLoading (std::vector<InitError> errors);
    void stopLoading();
    void loadAllSamplesOnBackgroundThread();
    bool loadPackage (Package& package, int& loaded, int total);
    void dropPackage (const Package& package, const AudioFile& sample);
    bool fetchSample (AudioFile* sample, bool isFx);
    void deletePreviousWav (AudioFile* sample);
    void notifyLaunchingEngineProgress (int loaded, int total);
    void finalizeLoadedAssets();
    void sortTags();
    /** Runs call on the message thread unless the manager is gone by then. */
    void postToMessageThread (std::function<void()> call);

    std::thread loadingThread;
    std::atomic<bool> loadingCancelled { false };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetManager)
};
