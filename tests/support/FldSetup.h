// Data type records built in test code: small setups that fill a TFldData,
// shared by the tests of domains and of the type texts.
#pragma once

#include <functional>

#include "dbcComp_Fld.h"

using FldSetup = std::function<void(TFldData &)>;

// A blob of the given sub type and segment size.
FldSetup Blob(int aSubType, int aSegSize);

// First a, then b.
FldSetup Then(FldSetup a, FldSetup b);
