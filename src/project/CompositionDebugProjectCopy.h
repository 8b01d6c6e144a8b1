#pragma once

#include "engine/CompositionDebugMarkdown.h"

class ProjectDataController;

/**
    Copies what the composition debug log reports of the project and its asset library: the
    current package (else the project's package id and that package's name) and every section's
    marker in list order. Message thread; the copy may then travel to any thread.
*/
CompositionDebugProject copyCompositionDebugProject (const ProjectDataController& controller);
