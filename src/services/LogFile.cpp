/*
 * Opens the process log when the single LogFile is built and offers the kept copy of an earlier
 * log to the server.
 */
#include "services/LogFile.h"

#include "services/DirManager.h"
#include "services/LogFileStorage.h"
#include "services/Server.h"

LogFile* LogFile::getInstance (Server* server, const LogFileOptions& options)
{
    // Built on the first call; a server or options passed later have no effect.
    static LogFile instance (server, options);
    return &instance;
}

juce::File LogFile::locate (const LogFileOptions& options)
{
    return DirManager::getInstance().getAppDataRootDirectory().getChildFile ("Logs").getChildFile (options.fileName);
}

LogFile::LogFile (Server* serverToUse, const LogFileOptions& options)
    : file (locate (options)),
      server (serverToUse)
{
    LogFileStorage::prepareProcessLog (file, options.header);
    LogFileStorage::getProcessLog()->open();

    if (server != nullptr)
        postKeptCopy();
}

void LogFile::postKeptCopy()
{
    const auto keptCopy = LogFileStorage::keptCopyOf (file);
    if (! keptCopy.existsAsFile())
        return;

    const auto text = keptCopy.loadFileAsString();
    if (text.length() <= LogFileStorage::cleanLogCharacters)
        return;

    // The file is captured by value, so the callback needs nothing from this object. A copy not
    // accepted stays on disk.
    server->postCrashLog (text, [keptCopy] (bool accepted)
    {
        if (accepted)
            keptCopy.deleteFile();
    });
}
