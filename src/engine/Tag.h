#pragma once

#include <string>

struct TagCollection;

/** One entry of a package's ordered tag list. */
struct Tag
{
    /** The collection listing the word, or null; not owned. */
    TagCollection* collection = nullptr;
    std::string name;
};
