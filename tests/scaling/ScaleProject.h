// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "generator/model/ProjectRecord.h"

// The project the scaling guards generate their services into: "scale", for Unix.
inline CProjectRecord scaleProject()
{
    CProjectRecord project;
    project.name = "scale";
    project.targetPlatform = CProjectRecord::Unix;
    return project;
}
