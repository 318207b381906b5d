// The error raised by the data-access components: the server's (or the
// client library's) status text with its SQL code and Firebird error code.
#pragma once

#include <ibase.h>
#include <string>

#include "dbcClasses.h"

class EIBError : public EDbcError {
public:
    // SQLCode and IBErrorCode are 0 for errors found by the components
    // themselves (a missing field, a bad parameter name).
    long SQLCode = 0;
    long IBErrorCode = 0;

    explicit EIBError(const std::string &Message, long ASQLCode = 0, long AIBErrorCode = 0)
        : EDbcError(Message), SQLCode(ASQLCode), IBErrorCode(AIBErrorCode) {}
};

// Raises EIBError with the interpreted status text when Status reports an
// error. CharSet names the attachment's character set: message parts the
// server builds from object names come in it and are decoded to UTF-8.
void IBCheck(const ISC_STATUS *Status, const std::string &CharSet = "UTF8");

// The status text of an error status vector, lines joined by line breaks.
std::string IBStatusText(const ISC_STATUS *Status, const std::string &CharSet = "UTF8");
