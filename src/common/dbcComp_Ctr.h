// Table constraints: primary, unique and foreign keys and checks (and the
// default, not-null and references constraints of other servers). A
// constraint is always added by its own ALTER TABLE ... ADD after its table
// exists, and is compared by its complete create text.
#pragma once

#include <memory>
#include <string>

#include "dbcCompObj.h"

enum TConstraintType { ctPKey, ctUnique, ctFKey, ctCheck, ctKey, ctDefault, ctNotNull, ctReferences };
enum TUDAction { udaNoAction, udaRestrict, udaCascade, udaDefault, udaNull };
enum TMatchAction { maSimple, maFull, maPartial };

using TConstraintTypeSet = TSet<TConstraintType>;

class TCtrData : public TDbObj {
public:
    explicit TCtrData(TCustomObjs *aObjs = nullptr);
    ~TCtrData() override;
    std::string ClassName() const override { return "TCtrData"; }

    // Fields, in the design's order. The kind and the three names live in
    // fCtType, fTblName, fRefTblName and fRefSchema behind their setters.
    TStringList Flds;    // constrained columns, in key order
    std::string RefUser; // owner of the referenced table (Sybase ASA)
    std::string FkRoleName;
    TStringList RefFlds; // referenced columns, in key order
    TMatchAction Match = maSimple;
    TUDAction OnUpdate = udaNoAction, OnDelete = udaNoAction;
    bool UsingDescIndex = false;
    std::string UsingIndex; // the constraint's own index, when it must be written
    bool CheckOnCommit = false;
    bool Clustered = false, WithCheck = false, WithNoCheck = false;
    int FillFactor = 0;
    std::string FileGroup;
    bool NotForReplication = false;
    bool DeferrableInitiallyDeferred = false;

    // Writing the kind also sets the object type (ctKey and ctNotNull leave
    // it as it was).
    TConstraintType GetctType() const { return fCtType; }
    void SetctType(TConstraintType Value);
    TTableSpace *TblSpace() const { return fTblSpace.get(); }
    void SetTblSpace(const TTableSpace *Value) { fTblSpace->Assign(Value); }
    // Table names are upper-cased on SQL Server without case-sensitive identifiers.
    const std::string &GetTblName() const { return fTblName; }
    void SetTblName(const std::string &Value);
    const std::string &GetRefTblName() const { return fRefTblName; }
    void SetRefTblName(const std::string &Value);
    const std::string &GetRefSchema() const { return fRefSchema; }
    void SetRefSchema(const std::string &Value);
    TIndexOptions *IndexOptions() const { return fIndexOptions.get(); }

    // Overrides, in slot order.
    std::string GetCaption() const override;
    std::string GetObjKeyDef() const override;
    std::string Def() const override;
    void DoBeforeDrop() override;
    void DoBeforeCreate() override;
    std::string DropDef() const override;

    std::string GetOwnName() const override { return fTblName; }
    TDbObj *GetOwnerObj() const override;

    // The constraint clause alone, without ALTER TABLE ... ADD.
    std::string ConstraintDef(bool ForField) const;
    // The constrained and the referenced columns, quoted and joined by ", ".
    std::string FieldsSeq() const { return QuotedList(Flds); }
    std::string RefFldsSeq() const { return QuotedList(RefFlds); }
    // A Firebird name the server made up ("INTEG_...") goes to SysName.
    void CheckSysName();

private:
    TConstraintType fCtType = ctFKey;
    std::unique_ptr<TTableSpace> fTblSpace;
    std::string fTblName, fRefTblName, fRefSchema;
    std::unique_ptr<TIndexOptions> fIndexOptions;

    std::string QuotedList(const TStringList &aNames) const;
    std::string TablePart() const;
    std::string IndexPart() const;
    std::string UpperOnMSSQL(const std::string &Value) const;
    // Foreign keys of the container that reference this key.
    bool IsReferencedBy(const TCtrData *aForeignKey) const;
};

class TDBComparer;

// Drops the target constraints, last to first, that the master lacks or
// writes differently.
void DropConstraints(TDBComparer *c);
// Creates the master constraints of the given kinds that do not exist yet,
// one pass per kind group.
void CreateConstraints(TDBComparer *c, TConstraintTypeSet aKinds);
