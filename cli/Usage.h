#pragma once
// pelorin-convert --help, in the language of the messages.

#include "Messages.h"

const char* UsageText(Language language);
