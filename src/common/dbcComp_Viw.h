// Views. Firebird cannot change a view in place, so a changed view is dropped
// and created again, and so is every view whose base objects change (a table
// column altered or dropped, a domain dropped): those carry a re-create mark.
// CurrentDefinition follows what the script has made of the target view:
// emptied when it is dropped, the master's text once it is created.
#pragma once

#include <string>

#include "dbcCompObj.h"

class TViwData : public TDbObj {
public:
    explicit TViwData(TCustomObjs *aObjs = nullptr);
    ~TViwData() override;
    std::string ClassName() const override { return "TViwData"; }

    // Fields, in the design's order; the re-create mark lives in fReCreate.
    TStringList Flds{true}; // columns in position order (TFldData records)
    TGrantPrivilegeSet Grant;
    bool Force = false;
    std::string OfType, ObjIdent; // Oracle object views
    TStringList ObjIdentFlds;
    std::string Algorithm, Definer, SqlSecurity;                                      // MySQL
    bool WithEncryption = false, WithSchemaBinding = false, WithViewMetadata = false; // SQL Server

    bool GetReCreate() const override { return fReCreate; }
    // Also marks the counterpart when its mark differs.
    void SetReCreate(bool Value) override;

    // Overrides, in slot order.
    std::string Def() const override;
    void CreateDependDef() override;
    void DoBeforeDrop() override;
    void DoAfterDrop() override;
    void DoBeforeCreate() override;
    void DoAfterCreate() override;
    std::string DropDef() const override;

    TStringList *GetFieldList() const override { return const_cast<TStringList *>(&Flds); }

    // "(" + each column on its own line + ")"; empty without columns.
    std::string FldsSeq() const;
    std::string GetFlds() const { return FldsSeq(); }

private:
    bool fReCreate = false;

    void AddComment(const std::string &aText) const;
    // Creates a view this one selects from, or recreates it when it changed.
    void CreateUsedView(TDbObj *aView);
    // Adds back a table column this view needs that the script dropped.
    void CreateUsedColumn(TDbObj *aField);
};

class TDBComparer;

// Drops the target views the master lacks.
void DropViews(TDBComparer *c);
// Creates the master views that do not exist in the target (any more).
void CreateViews(TDBComparer *c);
// Drops and creates again the changed or marked views; description changes.
void AlterViews(TDBComparer *c);
