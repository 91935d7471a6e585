#pragma once

#include "VeskKit/Localization/VeskLanguage.h"

#include <QString>

// What a system error (an errno of a file operation) means, in `language`:
// the C library's own words follow the process's locale, which need not be
// the interface language. An error without words of its own here is named
// by its symbol ("System error ENOTUNIQ").
QString veskSystemErrorText(int error, VeskLanguage language);
