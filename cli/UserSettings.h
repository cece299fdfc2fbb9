#pragma once
// The settings the window keeps for the user that the command line follows too: the encoding
// of files without a byte-order mark, and the language. The window writes them with
// QSettings(NativeFormat, UserScope, "Pelorin", "Pelorin"), on Linux an INI file
// $XDG_CONFIG_HOME/Pelorin/Pelorin.conf (~/.config when the variable is not set), keys
// Encoding and Language in [General]. Read here without Qt.

#include <string>

struct UserSettings {
    std::string File;      // where they were read from (empty: no file)
    std::string Encoding;  // an iconv name; empty when not set
    std::string Language;  // "ja" or "en"; empty when not set
};

UserSettings ReadUserSettings();
// The keys of [General] in an INI text, as QSettings writes them.
UserSettings ParseUserSettings(const std::string& text);
