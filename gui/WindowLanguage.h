#pragma once
// The language the window speaks: its captions, Qt's own texts in its dialogs (the file
// dialog's and the message boxes' buttons) and the run's messages. The captions are written in
// Japanese in the code; English comes from the translation embedded in the program.

#include "Messages.h"

// Takes the language for the windows made from now on (a window sets its captions once, as it
// is built) and for the run's messages. Japanese installs Qt's own Japanese texts where the
// system has them (qtbase_ja); English installs the window's English captions.
void InstallWindowLanguage(Language language);
// Removes what InstallWindowLanguage installed: the captions as written and Qt's texts in
// English. The run's messages keep their language.
void RemoveWindowTranslations();
