#pragma once
// The program's one setting: the folder that the folder button opens before any drop.

#include <QString>

// The user's home folder unless "DefaultFolder" is set in the user's Pelorin settings.
QString DefaultFolder();
