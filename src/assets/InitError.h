#pragma once

#include <string>

/** One asset file that failed to download or failed its check after download. The download
    queue records one per failure, in the order they happen; the asset-error dialog lists them.
*/
struct InitError
{
    /** The file's name, without its folder. */
    std::string fileName;

    /** The HTTP status of a download that did not answer 200; 0 when the file arrived but is not
        a valid sample or package picture.
    */
    int httpCode = 0;

    /** The id of the package or FX pack the file belongs to; -1 when none. */
    int packId = -1;

    /** That pack's name; empty when none. */
    std::string packName;
};
