// Domains: named data types with their own default, nullability and check.
// A domain keeps its type in a TFldData record, so it is rendered and
// compared through the type text of that record. Also the PostgreSQL user
// types (TPGTypeOptions) and conversions (TCnvData).
#pragma once

#include <memory>
#include <string>

#include "dbcComp_Fld.h"

class TDBComparer;

// Options of a PostgreSQL base or composite type.
class TPGTypeOptions : public TObject {
public:
    TPGTypeOptions() : Flds(true) {}
    std::string ClassName() const override { return "TPGTypeOptions"; }

    // "b" base type, "c" composite type; empty for a plain domain.
    std::string PGType;
    std::string Input, Output, Receive, Send, Analyze;
    int InternalLength = -1, ExternalLength = -1;
    bool PassedByValue = false;
    TDBFieldType Alignment = iftInt4;
    std::string Storage = "plain";
    std::string Default, Element, Delimiter;
    TStringList Flds; // composite attributes (TFldData), owned

    bool IsComposite() const { return PGType == "c"; }
    // " AS (...)" for a composite type, " (INPUT = ..., ...)" for a base type.
    std::string Def() const;
};

class TDmnData : public TDbObj {
public:
    explicit TDmnData(TCustomObjs *aObjs = nullptr);
    ~TDmnData() override;
    std::string ClassName() const override { return "TDmnData"; }

    std::unique_ptr<TFldData> fData; // the type; its OwnObj is this domain
    std::string SysDataType;         // base type (SQL Server, Sybase ASE)
    TOracleDataType OracleType = odUnknown;
    int OracleVArray = 0;
    TStringList OracleObjFlds{true}, MemberPrcs{true}, Attribute{true};
    bool AttrCascade = false;
    std::string TimeStamp, OID, UnderType;
    std::unique_ptr<TTypeDirective> TypeDirective;
    std::unique_ptr<TPGTypeOptions> PGOptions;
    bool MSSQLType = false;

    bool XmlSchemaCollection() const { return SysDataType == "XML SCHEMA COLLECTION"; }
    // Sets the domain's name and keeps it in the type record's SysName too.
    void SetDomainName(const std::string &aName);

    std::string GetCaption() const override { return ObjName(); }
    std::string Def() const override;
    void DoBeforeDrop() override;
    void DoAfterDrop() override { TDbObj::DoAfterDrop(); }
    void DoBeforeCreate() override;
    std::string DropDef() const override;

    std::string TypeDef() const;
    // The create text of this domain under another name (the temporary domain
    // through which old servers take over a check or a default).
    std::string DefAs(const std::string &aName) const;

private:
    std::string OracleDef() const;
    std::string MSSQLDef() const;
};

// A PostgreSQL conversion.
class TCnvData : public TDbObj {
public:
    explicit TCnvData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboConversion; }
    std::string ClassName() const override { return "TCnvData"; }

    bool DefConv = false;
    std::string ForSource, ToDest, ConvFunc;

    std::string Def() const override;
    std::string DropDef() const override;
};

// Compare steps of domains.
void CreateDomains(TDBComparer *c);
void AlterDomains(TDBComparer *c);
// Drops surplus domains, then recreates the views that were marked for it.
void DropDomains(TDBComparer *c);
