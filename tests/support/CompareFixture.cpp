/*
 * Sets up a comparer and two metadata containers the way the update application does: InterBase
 * type, Firebird 3.0 and dialect 3. The target also gets a character set and a login, which the
 * script header then shows. A test fills the containers through Add, picks the object groups with
 * SetCompareObjects and calls Compare, which runs only the comparison step. It then reads the
 * executor's statement list back as the whole script, the script body, one line per statement, or
 * the comparer's warnings.
 */
#include "CompareFixture.h"

namespace {
void ConfigureContainer(TObjs *aObjs) {
    aObjs->SetDatabaseType(dbInterBase);
    aObjs->IBServerOptions->SQLServerVersion = st_Firebird_30;
    aObjs->IBServerOptions->SQLDialect = 3;
}
} // namespace

ScriptLines ListLines(const TStringList &aList) {
    ScriptLines lines;
    for (const auto &e : aList)
        lines.push_back(e.S);
    return lines;
}

ScriptLines RenderScript(TCustomSQLExec &aExec, bool LineReNumber) {
    TStringList list;
    aExec.GetScript(&list, LineReNumber);
    return ListLines(list);
}

ScriptLines ScriptBody(const ScriptLines &aScript) {
    // The body starts two lines after SET AUTODDL ON, skipping the empty line that follows it;
    // with that line at index 5, the body begins at index 7.
    for (size_t i = 0; i < aScript.size(); ++i)
        if (aScript[i] == "SET AUTODDL ON;") // followed by the empty line every statement ends with
            return ScriptLines(aScript.begin() + static_cast<long>(i) + 2, aScript.end());
    // Reached only when no line matches, including an empty script.
    throw std::logic_error("script without header");
}

CompareFixture::CompareFixture() {
    ConfigureContainer(M());
    ConfigureContainer(T());
    // Only the target gets a character set and a login, so the rendered header's CONNECT line
    // names the target, with its password masked.
    T()->IBServerOptions->SetDBCharSet("WIN1251");
    T()->ConnectionOptions->DatabaseName = "/data/velmora.fdb";
    T()->ConnectionOptions->UserName = "SYSDBA";
    T()->ConnectionOptions->Password = TargetPassword;

    Exec.SetDatabaseType(dbInterBase);
    Comparer.SetDBStructureMaster(&Master);
    Comparer.SetDBStructureTarget(&Target);
    Comparer.SetSQLExec(&Exec);
    Comparer.DatabaseType = dbInterBase;
    Comparer.IBServerOptions->SQLServerVersion = st_Firebird_30;
}

void CompareFixture::SetCompareObjects(TCmpObjSetType aObjects) {
    // The same set goes to the comparer and to both containers, so none of them filters on a
    // different group of objects.
    Comparer.CompareObjects = aObjects;
    M()->CompareObjects = aObjects;
    T()->CompareObjects = aObjects;
}

void CompareFixture::Compare() {
    Comparer.CompareDatabases();
}

ScriptLines CompareFixture::Script() {
    return RenderScript(Exec);
}

ScriptLines CompareFixture::Body() {
    return ScriptBody(Script());
}

ScriptLines CompareFixture::Warnings() const {
    return ListLines(Comparer.WrnScript);
}

ScriptLines CompareFixture::StatementList() const {
    ScriptLines out;
    for (int i = 0; i < Exec.StatementsCount(); ++i) {
        const TStatement *st = Exec.Statements(i);
        // Typ and Operation are written as numbers, so two statement lists compare line for line
        // even when their texts match.
        out.push_back(IntToStr(st->Typ) + "/" + IntToStr(st->Operation) + "/" + st->ObjName + ": " +
                      st->Text.JoinedText());
    }
    return out;
}
