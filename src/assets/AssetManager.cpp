/*
 * Turns the server's catalogue into a library of packs whose files lie on disk. loadAssets reads
 * five JSON texts into wrappers, gives file names to records, links samples to packs and counts
 * what the disk lacks. downloadAssets fetches addresses and fills the download queue, and
 * didDownloadSamples then has the message thread start the loading thread. That thread opens the
 * files, drops packages it cannot use and posts finalizeLoadedAssets, which joins it and fills
 * images, tags and the current package. The pointers packages, fxPacks, tagCollections and
 * currentPackage point into the wrappers, so they last only until the next dropCatalogue.
 */
#include "assets/AssetManager.h"

#include "assets/AnalyticsJsonFile.h"
#include "assets/AssetFileName.h"
#include "assets/AssetImageDecoder.h"
#include "assets/AssetNameClaims.h"
#include "assets/AudioSampleFile.h"
#include "assets/ContentHashSidecar.h"
#include "assets/FileDownloadTask.h"
#include "assets/ImageAssetFile.h"
#include "engine/AudioFormatManagerSingleton.h"
#include "engine/ShuffleVector.h"
#include "services/Server.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace
{
// Download estimates of files whose catalogue record carries no size.
constexpr int64_t analyticsFileBytes = 4096;
// In KiB: 1536 for a logo, 576 for a pre-listen sample and 400 for an image. They only feed
// downloadBytes; whether a file is fetched never depends on them.
constexpr int64_t sonicLogoBytes = 1572864;
constexpr int64_t previewBytes = 589824;
constexpr int64_t imageBytes = 409600;

bool isInstrumentWord (const std::string& word)
{
    // "bass" passes, "bass2" and "theme" do not, and an empty word passes because there is no
    // character to object to. The comparison with '0' and '9' also holds for negative char values,
    // which std::isdigit does not accept.
    return word != "theme" && std::none_of (word.begin(), word.end(), [] (char c) { return c >= '0' && c <= '9'; });
}

/**
    Where a package's samples and pre-listen sample lie: its own folder, or the assets folder
    itself for an id of 0 or less. The inventory, the download queue and the loading must agree,
    or such a package is fetched again at every start.
*/
std::string packageSampleFolder (int packageId)
{
    return packageId > 0 ? std::to_string (packageId) : std::string();
}

/** What one package's check found. */
struct PackageCount
{
    // Samples, logo, pre-listen sample and image count here. Analytics files are kept apart, so a
    // package that lacks nothing else counts as updated and not as new.
    int examined = 0;
    int missing = 0;
    int analyticsMissing = 0;
};
} // namespace

// Filled by position from braces in loadAssets. All five members are strings, so a changed order
// would still compile and feed a text to the wrong reader.
struct AssetManager::CatalogueTexts
{
    std::string packages, samples, tagCollections, fxPacks, fxSamples;
};

// The downloader receives the manager while it is still being built. Members declared after
// downloader, such as loadingThread and alive, do not exist yet, so its constructor must not use
// them.
AssetManager::AssetManager (std::string dataLocationToUse, Server* serverToUse, AlertBase& alertToUse)
    : alert (alertToUse), dataLocation (std::move (dataLocationToUse)), server (serverToUse),
      downloader (std::make_unique<AssetDownloader> (*this))
{
}

AssetManager::~AssetManager()
{
    // Calls already posted must turn into nothing before anything is torn down. Then the loading
    // thread is joined, because it uses the catalogue, and the downloader goes while the members
    // it reaches through its reference still exist.
    alive->store (false);
    stopLoading();
    downloader.reset();
}

//==============================================================================
void AssetManager::loadAssets (InventoryCallback callback)
{
    report ("AssetManager::loadAssets: begin");
    // The old library goes before the request, so a failed request ends with an empty library and
    // not with a stale one.
    dropCatalogue();
    getFolder ({}).createDirectory();

    std::optional<bool> needsDownload;

    // The handler writes to a local through a reference and the result is read right after the
    // request, so the server has to call it before askPackagesInfo returns.
    const auto handler = [&] (bool requestOk, juce::String packagesText, juce::String samplesText, juce::String tagsText,
                              juce::String fxPacksText, juce::String fxSamplesText)
    {
        needsDownload = takeCatalogue (requestOk, { packagesText.toStdString(), samplesText.toStdString(), tagsText.toStdString(),
                                                    fxPacksText.toStdString(), fxSamplesText.toStdString() });
    };

    report ("AssetManager::loadAssets: asking packages info from server");

    if (server != nullptr)
        server->askPackagesInfo (handler);
    else
        handler (false, {}, {}, {}, {}, {});

    // An empty optional means failure, and the counters are zero then, which gives (false, 0,
    // false). A catalogue with everything on disk gives a value that is false, which is a success.
    if (callback)
        callback (needsDownload.has_value(), downloadedPackages, needsDownload.value_or (false));
}

std::optional<bool> AssetManager::takeCatalogue (bool requestOk, const CatalogueTexts& texts)
{
    resetCounters();

    if (! requestOk)
    {
        report ("AssetManager::loadAssets: askPackagesInfo failed");
        return std::nullopt;
    }

    report ("AssetManager::loadAssets: askPackagesInfo OK, parsing JSON");

    // A catalogue that cannot be read is a failed request: the library stays empty.
    try
    {
        // The order matters. Claiming removes refused records before the inventory links and
        // counts them, and the partial-file sweep needs the claims to tell a catalogue file from a
        // leftover.
        readCatalogue (texts);
        removePartialFiles (claimFileNames());
        return checkInventory();
    }
    catch (const std::exception& error)
    {
        std::cerr << "The catalogue cannot be read: " << error.what() << std::endl;
        // The exception may come after the wrappers were installed or when some packs were already
        // counted, so both the catalogue and the counters are cleared again.
        dropCatalogue();
        resetCounters();
        return std::nullopt;
    }
}

void AssetManager::dropCatalogue()
{
    // The raw views are cleared together with the wrappers that own what they point to; a view
    // left set would dangle. The downloader's queue is not touched here.
    currentPackage = nullptr;
    packages = nullptr;
    fxPacks = nullptr;
    tagCollections = nullptr;
    packagesWrapper.reset();
    audioDataWrapper.reset();
    tagsWrapper.reset();
    fxPacksWrapper.reset();
    fxSampleWrapper.reset();
}

void AssetManager::resetCounters()
{
    downloadedPackages = 0;
    downloadBytes = 0;
    newPackages = 0;
    updatedPackages = 0;
}

void AssetManager::readCatalogue (const CatalogueTexts& texts)
{
    // Read into new wrappers first, so a catalogue that throws half-way leaves nothing behind.
    auto readPackages = std::make_unique<PackagesWrapper> (texts.packages, &alert);
    readPackages->readRecords();
    auto readSamples = std::make_unique<AudioDataWrapper> (texts.samples, &alert);
    readSamples->readRecords();
    auto readTags = std::make_unique<TagsWrapper> (texts.tagCollections, &alert);
    readTags->readRecords();
    auto readFxPacks = std::make_unique<FxPacksWrapper> (texts.fxPacks, &alert);
    readFxPacks->readRecords();
    auto readFxSamples = std::make_unique<FxSampleWrapper> (texts.fxSamples, &alert);
    readFxSamples->readRecords();

    // Moving the pointers cannot throw, so from here on the five wrappers change together or not
    // at all. tagCollections stays null until finalizeLoadedAssets has the tags in use.
    packagesWrapper = std::move (readPackages);
    audioDataWrapper = std::move (readSamples);
    tagsWrapper = std::move (readTags);
    fxPacksWrapper = std::move (readFxPacks);
    fxSampleWrapper = std::move (readFxSamples);
    packages = &packagesWrapper->packages;
    fxPacks = &fxPacksWrapper->fxPacks;
}

AssetNameClaims AssetManager::claimFileNames()
{
    AssetNameClaims claims;

    // The pack folders first: no file may take the name of one.
    for (const auto& package : *packages)
        claims.claim ({}, { package.getFolderName().toStdString() }, "folder");

    for (const auto& pack : *fxPacks)
        claims.claim ({}, { pack.getFolderName().toStdString() }, "folder");

    // Runs before the id sets are built: a package refused here is missing from packageIds, so its
    // samples claim no names.
    claimPackageFiles (claims);

    std::set<int> packageIds, fxPackIds;

    for (const auto& package : *packages)
        packageIds.insert (package.id);

    for (const auto& pack : *fxPacks)
        fxPackIds.insert (pack.id);

    // These functions must name the folders that the inventory, the queue and fetchSample use.
    // Otherwise a clash would be looked for in one folder and happen in another.
    claimSampleFiles (claims, audioDataWrapper->samples, packageIds, [] (int id) { return packageSampleFolder (id); });
    claimSampleFiles (claims, fxSampleWrapper->fxSamples, fxPackIds, [] (int id) { return "FX_" + std::to_string (id); });
    return claims;
}

void AssetManager::claimPackageFiles (AssetNameClaims& claims)
{
    for (auto position = packages->begin(); position != packages->end();)
    {
        auto& package = *position;
        // The image is claimed under the plain id whatever its value, unlike the samples: package
        // 0 keeps its samples in the assets folder and its image in folder "0".
        const auto id = std::to_string (package.id);

        // Without its pre-listen sample a package cannot be used (the loading drops it), so that file is not optional.
        if (package.preview != nullptr && ! claimFile (claims, packageSampleFolder (package.id), package.preview->name, "preview " + id, true))
        {
            // erase returns the position of the next package, so the loop goes on without
            // advancing. Later packages move in memory, which is harmless only while no pointer to
            // a package is held.
            position = packages->erase (position);
            continue;
        }

        // The owner is built from the file name and not from the package id, so packages that use
        // the same logo file claim it as one owner. A refused logo is only blanked; the package
        // stays and later steps skip the empty name.
        if (package.sonicLogo != nullptr && ! package.sonicLogo->name.empty()
            && ! claimFile (claims, {}, package.sonicLogo->name, "logo " + package.sonicLogo->name, true))
            package.sonicLogo->name.clear();

        if (! package.imageName.empty() && ! claimFile (claims, id, package.imageName, "image " + id, false))
            package.imageName.clear();

        ++position;
    }
}

void AssetManager::claimSampleFiles (AssetNameClaims& claims, std::vector<AudioFile*>& samples, const std::set<int>& packIds,
                                     const std::function<std::string (int)>& folderOf) const
{
    std::vector<AudioFile*> accepted;

    // The index in the owner text tells two records apart even when they carry the same name.
    // Earlier records are claimed first, so the later one of a clash is refused and never linked
    // to a pack.
    for (size_t index = 0; index < samples.size(); ++index)
    {
        auto* sample = samples[index];

        // A sample of no pack is never stored, so it holds no name.
        if (packIds.count (sample->packageId) == 0
            || claimFile (claims, folderOf (sample->packageId), sample->name, "sample " + std::to_string (index), true))
            accepted.push_back (sample);
    }

    samples = std::move (accepted);
}

bool AssetManager::claimFile (AssetNameClaims& claims, const std::string& folder, const std::string& name, const std::string& owner,
                              bool isAudio) const
{
    // An audio file takes up to three names. "kick.wav" also needs "kick.json" for its analytics,
    // so "kick.flac" in the same folder clashes with it although the audio names differ. The names
    // are taken from the resolved file, as they will appear on disk.
    const auto file = getAssetFile (folder, name);
    std::vector<std::string> names { file.getFileName().toStdString() };

    if (isAudio)
    {
        names.push_back (ContentHashSidecar::getSidecarFile (file).getFileName().toStdString());
        names.push_back (file.withFileExtension (analyticsExtension).getFileName().toStdString());
    }

    if (claims.claim (folder, names, owner))
        return true;

    alert.show (AlertBase::AlertType::JsonError, "File : " + name);
    return false;
}

bool AssetManager::checkInventory()
{
    report ("AssetManager::loadAssets: scanning local assets (packages=" + std::to_string (packages->size()) + ")");
    auto needsDownload = false;

    for (auto& package : *packages)
        needsDownload = checkPackage (package) || needsDownload;

    for (auto& pack : *fxPacks)
        needsDownload = checkFxPack (pack) || needsDownload;

    report ("AssetManager::loadAssets: inventory complete (downloadedPackages=" + std::to_string (downloadedPackages)
            + " needsDownload=" + (needsDownload ? "yes" : "no") + ")");
    return needsDownload;
}

void AssetManager::linkSamples (Package& package) const
{
    // Appends without clearing, so it must run once per catalogue read; a second run would list
    // every sample twice. It goes through the whole sample list for each package.
    for (auto* sample : audioDataWrapper->samples)
    {
        if (sample->packageId != package.id)
            continue;

        // The tempo comes from the package record and replaces whatever the sample held.
        sample->tempo = package.tempo;
        package.samples.push_back (sample);

        for (const auto& word : sample->instruments)
            if (isInstrumentWord (word))
                package.instrumentSet.insert (word);
    }
}

void AssetManager::linkSamples (FXPack& pack) const
{
    for (auto* sample : fxSampleWrapper->fxSamples)
    {
        if (sample->packageId != pack.id)
            continue;

        sample->tempo = pack.tempo;
        pack.samples.push_back (sample);
    }
}

bool AssetManager::checkPackage (Package& package)
{
    // Linking comes first because the checks below go through package.samples.
    linkSamples (package);

    const auto folder = packageSampleFolder (package.id);
    PackageCount count;

    // Example: of three samples one is missing with weight 500000 and another is present without
    // valid analytics. With no logo, pre-listen sample or image, examined is 3, missing 1,
    // analyticsMissing 1 and downloadBytes grows by 504096.
    const auto examine = [&] (bool present, int64_t bytes)
    {
        ++count.examined;

        if (! present)
        {
            ++count.missing;
            downloadBytes += bytes;
        }
    };

    for (auto* sample : package.samples)
    {
        const auto upToDate = isSampleUpToDate (sample, folder);
        examine (upToDate, sample->weight);

        // Analytics are looked at only beside an acceptable sample. For a missing sample the
        // estimate holds its weight alone.
        if (upToDate && ! AnalyticsJsonFile::isValid (getAssetFile (folder, sample->name).withFileExtension (analyticsExtension)))
        {
            ++count.analyticsMissing;
            downloadBytes += analyticsFileBytes;
        }
    }

    if (package.sonicLogo != nullptr && ! package.sonicLogo->name.empty())
        examine (isSampleUpToDate (package.sonicLogo.get(), {}), sonicLogoBytes);

    if (package.preview != nullptr)
        examine (isSampleUpToDate (package.preview.get(), folder), previewBytes);

    if (! package.imageName.empty())
    {
        const auto imageFolder = package.getFolderName().toStdString();
        getFolder (imageFolder).createDirectory();
        examine (ImageAssetFile::isValid (getAssetFile (imageFolder, package.imageName)), imageBytes);
    }

    // A package with nothing to examine ends here too and counts as downloaded.
    if (count.missing == 0 && count.analyticsMissing == 0)
    {
        ++downloadedPackages;
        return false;
    }

    // At least one file is lacking here. If no examined file is usable the package is new; one
    // present file out of six makes it an update, and so do missing analytics alone.
    if (count.missing == count.examined)
        ++newPackages;
    else
        ++updatedPackages;

    return true;
}

bool AssetManager::checkFxPack (FXPack& pack)
{
    linkSamples (pack);

    const auto folder = pack.getFolderName().toStdString();
    // Stops at the first missing sample, and an empty pack has none missing. FX packs add nothing
    // to downloadBytes, newPackages or updatedPackages, which describe packages only.
    const auto anyMissing = std::any_of (pack.samples.begin(), pack.samples.end(),
                                         [&] (AudioFile* sample) { return ! isSampleUpToDate (sample, folder); });

    if (! anyMissing)
        ++downloadedPackages;

    return anyMissing;
}

//==============================================================================
bool AssetManager::isSampleUpToDate (AudioFile* sample, const std::string& folder)
{
    if (! folder.empty())
    {
        // The check also creates the folder, so it exists before a download writes to it. If that
        // fails the check goes on and the file is simply found absent.
        const auto directory = getFolder (folder);

        if (! directory.isDirectory() && directory.createDirectory().failed())
            std::cout << "can't create directory" << std::endl;
    }

    const auto file = getAssetFile (folder, sample->name);
    return ContentHashSidecar::isUpToDate (file, sample->contentHash) && AudioSampleFile::isValid (file);
}

AudioFileList AssetManager::getAudioFiles (const Package* package) const
{
    if (package == nullptr)
        return {};

    // The copy is shuffled, so the package keeps its own order. Only the list of pointers is
    // copied; the AudioFile objects are shared with the catalogue.
    auto samples = package->samples;
    shuffle_vector (samples);
    return AudioFileList (std::move (samples));
}

std::string AssetManager::getDataLocation()
{
    return dataLocation;
}

juce::File AssetManager::getAssetFile (const std::string& folder, const std::string& name) const
{
    return AssetFileName::resolve (getFolder (folder), name);
}

juce::File AssetManager::getFolder (const std::string& folder) const
{
    // Paths are held as UTF-8 in std::string. The explicit conversion keeps non-ASCII folder names
    // intact, which juce::String's plain char constructor does not promise.
    const auto root = juce::String::fromUTF8 (dataLocation.c_str());
    return juce::File (folder.empty() ? root : root + "/" + juce::String::fromUTF8 (folder.c_str()));
}

void AssetManager::removePartialFiles (const AssetNameClaims& catalogueNames) const
{
    // Left by a run that ended during a download.
    const auto root = getFolder ({});

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        const auto name = file.getFileName();
        const auto parent = file.getParentDirectory();
        // The folder must be spelled as claimFile spells it: empty for the assets folder, "12" or
        // "FX_3" for a sub-folder. Any other form would miss the claim, and a file the catalogue
        // names could be deleted.
        const auto folder = parent == root ? std::string() : parent.getRelativePathFrom (root).toStdString();

        if (FileDownloadTask::isPartialFileName (name)
            || (FileDownloadTask::isOldPartialFileName (name) && ! catalogueNames.isClaimed (folder, name.toStdString())))
            file.deleteFile();
    }
}

void AssetManager::report (const std::string& line) const
{
    if (trace)
        trace (line);
}

//==============================================================================
Package* AssetManager::findPackage (int packageId)
{
    if (packages == nullptr)
        return nullptr;

    // A catalogue may list an id twice; the later record is the one restores and texts agree on.
    const auto found = std::find_if (packages->rbegin(), packages->rend(), [packageId] (const Package& p) { return p.id == packageId; });
    return found != packages->rend() ? &*found : nullptr;
}

Package* AssetManager::getCurrentPackage()
{
    return currentPackage;
}

void AssetManager::setCurrentPackage (Package* package)
{
    currentPackage = package;
}

//==============================================================================
void AssetManager::downloadAssets()
{
    if (delegate != nullptr)
        delegate->notifyAssetStatus (AssetStatus::PreparingDownload, 1.0);

    if (packages != nullptr)
    {
        // Addresses come before the queue because an image without an address is not queued at
        // all.
        fillDownloadAddresses();
        queueDownloads();
    }

    // Called without a catalogue as well, so an empty pass can still run to its end.
    downloader->startDownloads();
}

void AssetManager::fillDownloadAddresses()
{
    std::vector<std::string> packageIds, fxPackIds;

    for (const auto& package : *packages)
        packageIds.push_back (std::to_string (package.id));

    for (const auto& pack : *fxPacks)
        fxPackIds.push_back (std::to_string (pack.id));

    const auto handler = [this] (bool ok, juce::String packagesText, juce::String samplesText, juce::String fxSamplesText)
    {
        // On failure the old state stays and queueing goes on. The wrappers are used without a
        // test, which holds because downloadAssets comes here only when packages is set, and
        // readCatalogue sets them all together.
        if (! ok)
            return;

        // An answer that cannot be read leaves files without address: they fail to start and are reported.
        try
        {
            packagesWrapper->fillUrlAssets (packagesText.toStdString());
            audioDataWrapper->fillUrlAssets (samplesText.toStdString());
            fxSampleWrapper->fillUrlAssets (fxSamplesText.toStdString());
        }
        catch (const std::exception& error)
        {
            std::cerr << "The download addresses cannot be read: " << error.what() << std::endl;
        }
    };

    if (server != nullptr)
        server->askPackagesContent (handler, packageIds, fxPackIds);
}

void AssetManager::queueDownloads()
{
    for (auto& package : *packages)
    {
        // Has to be the folder checkPackage looked in; a file stored elsewhere would be reported
        // missing again by the next inventory.
        const auto folder = packageSampleFolder (package.id);

        for (auto* sample : package.samples)
            downloader->addSampleToDownload (sample, folder, &package);

        if (package.sonicLogo != nullptr && ! package.sonicLogo->name.empty())
            downloader->addSampleToDownload (package.sonicLogo.get(), {}, &package);

        if (package.preview != nullptr)
            downloader->addSampleToDownload (package.preview.get(), folder, &package);

        if (! package.imageName.empty() && ! package.imageUrl.empty())
        {
            const auto imageFolder = std::to_string (package.id);
            getFolder (imageFolder).createDirectory();
            downloader->addImageToDownload (juce::URL (package.imageUrl), getAssetFile (imageFolder, package.imageName), &package);
        }
    }

    for (auto& pack : *fxPacks)
        for (auto* sample : pack.samples)
            downloader->addSampleToDownload (sample, "FX_" + std::to_string (sample->packageId), &pack);
}

//==============================================================================
void AssetManager::didDownloadSamples (std::vector<InitError> errors)
{
    if (delegate != nullptr)
        delegate->notifyAssetStatus (AssetStatus::PreparingEngine, 0.0);

    // A download pass may end on a worker thread; the loading thread belongs to the message thread, which joins it.
    postToMessageThread ([this, errors = std::move (errors)]() mutable { startLoading (std::move (errors)); });
}

void AssetManager::startLoading (std::vector<InitError> errors)
{
    JUCE_ASSERT_MESSAGE_THREAD

    stopLoading();
    // Only after the join above may these members be changed, since the previous loading thread
    // could still be adding errors. The join is also needed because assigning to a joinable
    // std::thread ends the program.
    initErrors = std::move (errors);
    usedTags.clear();
    loadingCancelled = false;
    loadingThread = std::thread ([this] { loadAllSamplesOnBackgroundThread(); });
}

void AssetManager::stopLoading()
{
    // The flag is set before the join so the thread leaves at its next check between two files;
    // the wait lasts at most about one file.
    loadingCancelled = true;

    if (loadingThread.joinable())
        loadingThread.join();
}

void AssetManager::loadAllSamplesOnBackgroundThread()
{
    const auto usable = [] (const std::unique_ptr<AudioFile>& sample) { return sample != nullptr && ! sample->name.empty(); };
    std::vector<Package> noPackages;
    std::vector<FXPack> noFxPacks;
    auto& packageList = packages != nullptr ? *packages : noPackages;
    auto& fxPackList = fxPacks != nullptr ? *fxPacks : noFxPacks;
    auto total = 0;

    for (const auto& package : packageList)
        if (! package.samples.empty())
            total += static_cast<int> (package.samples.size()) + (usable (package.sonicLogo) ? 1 : 0) + (usable (package.preview) ? 1 : 0);

    for (const auto& pack : fxPackList)
        total += static_cast<int> (pack.samples.size());

    auto loaded = 0;
    notifyLaunchingEngineProgress (0, total);

    for (size_t position = 0; position < packageList.size();)
    {
        if (loadingCancelled)
            return;

        if (loadPackage (packageList[position], loaded, total))
            ++position;
        else
            packageList.erase (packageList.begin() + static_cast<std::ptrdiff_t> (position));
    }

    for (auto& pack : fxPackList)
    {
        for (auto* sample : pack.samples)
        {
            if (loadingCancelled)
                return;

            if (! fetchSample (sample, true))
                alert.show (AlertBase::AlertType::CannotFetchFxSample, "File : " + sample->name);

            notifyLaunchingEngineProgress (++loaded, total);
        }
    }

    // Posted as the thread's last act, so the join in finalizeLoadedAssets has next to nothing to
    // wait for.
    postToMessageThread ([this] { finalizeLoadedAssets(); });
}

bool AssetManager::loadPackage (Package& package, int& loaded, int total)
{
    if (package.samples.empty())
        return false;

    if (package.sonicLogo != nullptr && ! package.sonicLogo->name.empty())
    {
        // A logo that cannot be read does not cost the package its place. Progress advances either
        // way, since the total counted the logo by its name alone.
        if (fetchSample (package.sonicLogo.get(), false))
            deletePreviousWav (package.sonicLogo.get());

        notifyLaunchingEngineProgress (++loaded, total);
    }

    if (package.preview != nullptr)
    {
        if (! package.preview->name.empty())
        {
            if (! fetchSample (package.preview.get(), false))
            {
                dropPackage (package, *package.preview);
                return false;
            }

            notifyLaunchingEngineProgress (++loaded, total);
        }

        deletePreviousWav (package.preview.get());
    }

    for (auto* sample : package.samples)
    {
        // Returning true keeps the package: a cancelled load says nothing about its files, and
        // false would have the caller erase it.
        if (loadingCancelled)
            return true;

        if (! fetchSample (sample, false))
        {
            dropPackage (package, *sample);
            return false;
        }

        deletePreviousWav (sample);
        notifyLaunchingEngineProgress (++loaded, total);
    }

    return true;
}

void AssetManager::dropPackage (const Package& package, const AudioFile& sample)
{
    // The user learns why a Sound Universe is missing; a failed download already said so.
    const auto alreadyReported = std::any_of (initErrors.begin(), initErrors.end(), [&] (const InitError& error)
                                              { return error.packId == package.id && error.fileName == sample.name; });

    // Only records the reason; the caller erases the package when loadPackage returns false. The
    // loading thread writes this list and the message thread reads it after joining.
    if (! alreadyReported)
        initErrors.push_back ({ sample.name, 0, package.id, package.name });
}

bool AssetManager::fetchSample (AudioFile* sample, bool isFx)
{
    // An FX sample lies in its pack's folder whatever the id, where the inventory and the download queue look.
    const auto folder = isFx ? "FX_" + std::to_string (sample->packageId)
                             : packageSampleFolder (sample->packageId);
    const auto file = getAssetFile (folder, sample->name);

    if (file == juce::File() || ! file.existsAsFile())
        return false;

    auto& formats = AudioFormatManagerSingleton::getInstance();

    // Only a format that claims the file may condemn it; a file nobody can read here is left alone.
    if (formats.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return false;

    {
        // The reader lives in its own block so that the file is closed before the hash check below
        // may delete it; Windows refuses to delete a file that is open.
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
        {
            AssetFileName::deleteStaleFile (file);
            return false;
        }

        // The rate is tested first because the limit is built from it: 1800 seconds at 44100 Hz
        // allow 79380000 samples. A file of exactly that length is accepted, and a longer one is
        // refused but stays on disk.
        if (reader->sampleRate <= 0.0 || static_cast<double> (reader->lengthInSamples) > maximumSampleSeconds * reader->sampleRate)
            return false;

        sample->path = file.getFullPathName().toStdString();
        sample->lengthInSamples = static_cast<size_t> (reader->lengthInSamples);
        sample->sampleRate = reader->sampleRate;
    }

    if (! sample->contentHash.empty() && ! ContentHashSidecar::isValid (file, sample->contentHash))
    {
        const auto sidecar = ContentHashSidecar::getSidecarFile (file);

        // A sidecar that does not match the catalogue's hash marks an outdated file, so both go
        // and the next inventory finds the sample missing. A file with no sidecar is kept and gets
        // one with the catalogue's hash; the audio itself is not hashed here.
        if (sidecar.exists())
        {
            AssetFileName::deleteStaleFile (sidecar);
            AssetFileName::deleteStaleFile (file);
            return false;
        }

        ContentHashSidecar::write (file, sample->contentHash);
    }

    return true;
}

void AssetManager::deletePreviousWav (AudioFile* sample)
{
    // Relies on the path that a successful fetchSample stored. Once "kick.flac" was opened, a
    // "kick.wav" beside it is removed; for a sample that is itself a wav nothing happens.
    const juce::File file (juce::String::fromUTF8 (sample->path.c_str()));

    if (file.getFileExtension().equalsIgnoreCase (".flac"))
    {
        const auto wav = file.withFileExtension ("wav");

        if (wav.existsAsFile())
            wav.deleteFile();
    }
}

void AssetManager::notifyLaunchingEngineProgress (int loaded, int total)
{
    if (total <= 0 || delegate == nullptr)
        return;

    // With 3 of 12 files loaded the fraction is 0.25. A total of 0 has returned above, so there is
    // no division by zero.
    const auto fraction = juce::jlimit (0.0, 1.0, static_cast<double> (loaded) / total);
    postToMessageThread ([this, fraction]
                         {
                             // Tested again because the delegate may have been cleared between
                             // posting and running.
                             if (delegate != nullptr)
                                 delegate->notifyAssetStatus (AssetStatus::PreparingEngine, fraction);
                         });
}

void AssetManager::postToMessageThread (std::function<void()> call)
{
    // The flag is captured as a shared pointer of its own, so it can be read after the manager is
    // gone. Test and call run together on the message thread, which is also where the manager is
    // destroyed, so it cannot vanish between them.
    juce::MessageManager::callAsync ([token = alive, call = std::move (call)]
                                     {
                                         if (token->load())
                                             call();
                                     });
}

//==============================================================================
void AssetManager::finalizeLoadedAssets()
{
    // Joining first means everything the loading thread wrote to the catalogue and the errors is
    // complete and visible here.
    if (loadingThread.joinable())
        loadingThread.join();

    std::vector<Package> noPackages;
    auto& packageList = packages != nullptr ? *packages : noPackages;

    for (auto& package : packageList)
    {
        for (const auto& word : package.tags)
        {
            package.tagSet.insert (word);
            // The words of all packages must be gathered before the collections are trimmed below,
            // hence the separate loops. A tag that only a dropped package used disappears from the
            // collections.
            usedTags.insert (word);
        }

        const auto imageFile = getAssetFile (std::to_string (package.id), package.imageName);

        if (imageFile.existsAsFile())
            package.image = AssetImageDecoder::load (imageFile);

        brands.insert (package.brand);
    }

    tagCollections = tagsWrapper != nullptr ? &tagsWrapper->tagCollections : nullptr;

    if (tagCollections != nullptr)
        for (auto& [name, collection] : *tagCollections)
            collection.tags.erase (std::remove_if (collection.tags.begin(), collection.tags.end(),
                                                   [this] (const std::string& word) { return usedTags.count (word) == 0; }),
                                   collection.tags.end());

    sortTags();

    for (auto& package : packageList)
    {
        package.sortTagList (tagCollections);

        if (fxPacks == nullptr)
            continue;

        package.fxPacks.clear();

        for (const auto id : package.fxPackIds)
        {
            // An id without a matching pack is skipped. The stored pointers lead into the fxPacks
            // list, so that list must not grow or shrink afterwards.
            const auto found = std::find_if (fxPacks->begin(), fxPacks->end(), [id] (const FXPack& pack) { return pack.id == id; });

            if (found != fxPacks->end())
                package.fxPacks.push_back (&*found);
        }
    }

    currentPackage = packageList.empty() ? nullptr : &packageList.front();

    // Without a catalogue the method ends here and sends no final status.
    if (delegate == nullptr || audioDataWrapper == nullptr)
        return;

    // Without a usable Sound Universe there is nothing to work with: say so rather than "ready".
    if (currentPackage == nullptr)
    {
        delegate->notifyAssetStatus (AssetStatus::MissingPackages, 0.0);
        return;
    }

    // The status goes out before assetsAreReady, and both come last, when images, tags and the
    // current package are in place.
    delegate->notifyAssetStatus (AssetStatus::LaunchingApp, 1.0);
    delegate->assetsAreReady (initErrors);
}

void AssetManager::sortTags()
{
    if (tagCollections == nullptr)
        return;

    std::vector<TagCollection*> sorted;

    for (auto& entry : *tagCollections)
        sorted.push_back (&entry.second);

    // The map is ordered by name while the colours go by id: ids 7, 2 and 5 give the first colour
    // to 2, the second to 5 and the third to 7. Equal ids keep their name order, and collections
    // beyond the palette keep the colour they had.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const TagCollection* a, const TagCollection* b) { return a->id < b->id; });

    for (size_t i = 0; i < sorted.size() && i < tagPalette.size(); ++i)
        sorted[i]->colour = tagPalette[i];
}
