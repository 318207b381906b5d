#include "dbcCompWalk.h"

#include "dbcDBComparer.h"

namespace {
bool Compared(TDBComparer *c, TCmpObjType aGroup) { return c->CompareObjects.Contains(aGroup); }
} // namespace

// The order is what makes the script run from top to bottom on a live
// database: dependants are emptied or dropped before what they use changes,
// new objects are created before their users, routine bodies that would
// depend on each other are created empty and filled in later, and
// privileges come last.
void CompareObjectKinds(TDBComparer *c) {
    // 2. script header
    c->AddScriptHeader();
    // 3. database character set
    c->AddDatabaseCharSet();
}
