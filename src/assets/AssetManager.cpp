#include "assets/AssetManager.h"

#include "assets/AnalyticsJsonFile.h"
#include "assets/AssetFileName.h"
#include "assets/AudioSampleFile.h"
#include "assets/ContentHashSidecar.h"
#include "assets/ImageAssetFile.h"
#include "engine/ShuffleVector.h"
#include "services/Server.h"

#include <algorithm>
#include <iostream>

namespace
{
// Download estimates of files whose catalogue record carries no size.
constexpr int64_t analyticsFileBytes = 4096;
constexpr int64_t sonicLogoBytes = 1572864;
constexpr int64_t previewBytes = 589824;
constexpr int64_t imageBytes = 409600;

bool isInstrumentWord (const std::string& word)
{
    return word != "theme" && std::none_of (word.begin(), word.end(), [] (char c) { return c >= '0' && c <= '9'; });
}

/** What one package's check found. */
struct PackageCount
{
    int examined = 0;
    int missing = 0;
    int analyticsMissing = 0;
};
} // namespace

struct AssetManager::CatalogueTexts
{
    std::string packages, samples, tagCollections, fxPacks, fxSamples;
};

AssetManager::AssetManager (std::string dataLocationToUse, Server* serverToUse, AlertBase& alertToUse)
    : alert (alertToUse), dataLocation (std::move (dataLocationToUse)), server (serverToUse)
{
}

AssetManager::~AssetManager() = default;

//==============================================================================
void AssetManager::loadAssets (InventoryCallback callback)
{
    report ("AssetManager::loadAssets: begin");
    dropCatalogue();
    getFolder ({}).createDirectory();

    std::optional<bool> needsDownload;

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
        readCatalogue (texts);
        return checkInventory();
    }
    catch (const std::exception& error)
    {
        std::cerr << "The catalogue cannot be read: " << error.what() << std::endl;
        dropCatalogue();
        resetCounters();
        return std::nullopt;
    }
}

void AssetManager::dropCatalogue()
{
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

    packagesWrapper = std::move (readPackages);
    audioDataWrapper = std::move (readSamples);
    tagsWrapper = std::move (readTags);
    fxPacksWrapper = std::move (readFxPacks);
    fxSampleWrapper = std::move (readFxSamples);
    packages = &packagesWrapper->packages;
    fxPacks = &fxPacksWrapper->fxPacks;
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
    for (auto* sample : audioDataWrapper->samples)
    {
        if (sample->packageId != package.id)
            continue;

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
    linkSamples (package);

    const auto folder = package.getFolderName().toStdString();
    PackageCount count;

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
        getFolder (folder).createDirectory();
        examine (ImageAssetFile::isValid (getAssetFile (folder, package.imageName)), imageBytes);
    }

    if (count.missing == 0 && count.analyticsMissing == 0)
    {
        ++downloadedPackages;
        return false;
    }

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
    const auto root = juce::String::fromUTF8 (dataLocation.c_str());
    return juce::File (folder.empty() ? root : root + "/" + juce::String::fromUTF8 (folder.c_str()));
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

    const auto found = std::find_if (packages->begin(), packages->end(), [packageId] (const Package& p) { return p.id == packageId; });
    return found != packages->end() ? &*found : nullptr;
}

Package* AssetManager::getCurrentPackage()
{
    return currentPackage;
}

void AssetManager::setCurrentPackage (Package* package)
{
    currentPackage = package;
}
