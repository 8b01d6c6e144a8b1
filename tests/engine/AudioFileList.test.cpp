/*
 * Checks that adding a file to a list yields a new list with that file last, while adding null
 * yields an equal list.
 */
#include "engine/AudioFile.h"
#include "engine/AudioFileList.h"

#include <gtest/gtest.h>

TEST (AudioFileList, plusAppendsACopyAndSkipsNull)
{
    AudioFile a ("a"), b ("b"), c ("c"), d ("d");
    const AudioFileList three ({ &a, &b, &c });

    EXPECT_EQ ((three + nullptr).files, three.files);
    EXPECT_EQ ((three + &d).files, (std::vector<AudioFile*> { &a, &b, &c, &d }));
    EXPECT_EQ (three.files.size(), 3u);
    EXPECT_TRUE ((AudioFileList() + nullptr).files.empty());
}
