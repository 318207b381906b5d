/*
 * Small setters for TFldData that can be chained, where Then runs a before b, so b wins any field
 * both set.
 */
#include "FldSetup.h"

FldSetup Blob(int aSubType, int aSegSize) {
    return [=](TFldData &f) {
        f.FieldType = iftBlob;
        f.BlobSubType = aSubType;
        f.BlobSegSize = aSegSize;
    };
}

FldSetup Then(FldSetup a, FldSetup b) {
    return [=](TFldData &f) {
        a(f);
        b(f);
    };
}
