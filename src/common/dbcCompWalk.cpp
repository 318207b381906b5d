#include "dbcCompWalk.h"

#include "dbcComp_Ctr.h"
#include "dbcComp_Dmn.h"
#include "dbcComp_Evt.h"
#include "dbcComp_Exc.h"
#include "dbcComp_FldSteps.h"
#include "dbcComp_Gnr.h"
#include "dbcComp_Gnt.h"
#include "dbcComp_Idx.h"
#include "dbcComp_Rol.h"
#include "dbcComp_Tbl.h"
#include "dbcComp_Viw.h"
#include "dbcDBComparer.h"

namespace {
bool Compared(TDBComparer *c, TCmpObjType aGroup) { return c->CompareObjects.Contains(aGroup); }
bool ConstraintsCompared(TDBComparer *c) {
    return Compared(c, coPrimaryKey) || Compared(c, coForeignKey) || Compared(c, coUnique) || Compared(c, coCheck);
}
} // namespace

// The order is what makes the script run from top to bottom on a live
// database: dependants are emptied or dropped before what they use changes,
// new objects are created before their users, routine bodies that would
// depend on each other are created empty and filled in later, and
// privileges come last.
void CompareObjectKinds(TDBComparer *c) {
    // 1. table pre-comparison: pairs tables and columns before anything is written
    PreCompareTables(c);
    // 2. script header
    c->AddScriptHeader();
    // 3. database character set
    c->AddDatabaseCharSet();
    // 4. schemas (servers with schemas)
    CreateSchemas(c);
    // 5. drop constraints (before anything they stand on changes)
    if (ConstraintsCompared(c))
        DropConstraints(c);
    // 6. create domains (before the tables that use them)
    if (Compared(c, coDomain))
        CreateDomains(c);
    // 12. drop indexes
    if (Compared(c, coIndex))
        DropIndexes(c);
    // 13. drop views
    if (Compared(c, coView))
        DropViews(c);
    // 15. drop exceptions
    if (Compared(c, coException))
        DropExceptions(c);
    // 17. alter domains
    if (Compared(c, coDomain))
        AlterDomains(c);
    // 18. create tables, computed columns after the table
    if (Compared(c, coTable))
        CreateTables(c);
    // 19. add the fields the target tables lack
    if (Compared(c, coTable))
        AddTableFields(c);
    // 20. alter tables and their fields in place
    if (Compared(c, coTable))
        AlterTables(c);
    // 21. drop fields, then tables
    if (Compared(c, coTable))
        DropTables(c);
    // 23. drop domains, after the tables that used them changed
    if (Compared(c, coDomain))
        DropDomains(c);
    // 24. create views; a failure here is reported and the walk goes on
    if (Compared(c, coView)) {
        try {
            CreateViews(c);
        } catch (const std::exception &e) {
            c->DoErrorMessage(e.what());
        }
    }
    // 25. alter views
    if (Compared(c, coView))
        AlterViews(c);
    // 27. create indexes
    if (Compared(c, coIndex))
        CreateIndexes(c);
    // 28. alter indexes
    if (Compared(c, coIndex))
        AlterIndexes(c);
    // 29. create generators
    if (Compared(c, coGenerator))
        CreateGenerators(c);
    // 30. create exceptions
    if (Compared(c, coException))
        CreateExceptions(c);
    // 31. alter exceptions
    if (Compared(c, coException))
        AlterExceptions(c);
    // 32. create constraints other than column defaults
    if (ConstraintsCompared(c))
        CreateConstraints(c, TConstraintTypeSet::Range(ctPKey, ctReferences).Exclude(ctDefault));
    // 34. create column defaults
    if (ConstraintsCompared(c))
        CreateConstraints(c, {ctDefault});
    // 36. create views again, for views dropped since
    if (Compared(c, coView))
        CreateViews(c);
    // 38. generator descriptions (and sequence options)
    if (Compared(c, coGenerator))
        AlterGenerators(c);
    // 39. drop generators
    if (Compared(c, coGenerator))
        DropGenerators(c);
    // 42. field positions
    if (Compared(c, coTable))
        UpdateFieldPositions(c);
    // 43. publications (other servers)
    if (Compared(c, coTable))
        ComparePublications(c);
    // 44. create roles
    if (Compared(c, coRole))
        CreateRoles(c);
    // 45. role descriptions
    if (Compared(c, coRole))
        RoleDescriptions(c);
    // 46. events
    CreateEvents(c);
    AlterEvents(c);
    DropEvents(c);
    // 47. drop schemas (servers with schemas)
    DropSchemas(c);
    // 48. grants
    if (Compared(c, coGrant) || Compared(c, coRoleGrant) || Compared(c, coUserGrant))
        CompareGrants(c);
    // 49. drop roles
    if (Compared(c, coRole))
        DropRoles(c);
}
