#pragma once
// The program's settings, in the user's Pelorin settings: the folder that the folder button
// opens before any drop, and what the conversion must know of the machine.

#include <QString>

#include "MachineProfile.h"

// The user's home folder unless "DefaultFolder" is set.
QString DefaultFolder();
// The keys of ProfileSettings, read when a run starts.
MachineProfile MachineProfileSetting();
