/*
 * Turns a Firebird status vector into readable text and raises EIBError carrying it when the
 * vector reports an error.
 */
#include "IBError.h"

#include "dbcTextCodec.h"

std::string IBStatusText(const ISC_STATUS *Status, const std::string &CharSet) {
    std::string text;
    const ISC_STATUS *vector = Status;
    char buffer[1024];
    // fb_interpret advances the vector, giving one message line per call.
    while (fb_interpret(buffer, sizeof(buffer), &vector) > 0) {
        if (!text.empty())
            text += sLineBreak;
        text += buffer;
    }
    // Object names inside the message are in the attachment's character set.
    if (!dbcIsValidUtf8(text))
        text = dbcFromCharset(text, CharSet);
    return text;
}

void IBCheck(const ISC_STATUS *Status, const std::string &CharSet) {
    if (Status[0] == 1 && Status[1] != 0)
        throw EIBError(IBStatusText(Status, CharSet), isc_sqlcode(Status), Status[1]);
}
