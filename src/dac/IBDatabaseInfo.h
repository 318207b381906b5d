// Facts about an attached database, read from the server on each request.
#pragma once

#include <string>

#include "IBDatabase.h"

class TIBDatabaseInfo : public TComponent {
public:
    TIBDatabaseInfo() = default;
    ~TIBDatabaseInfo() override = default;
    std::string ClassName() const override { return "TIBDatabaseInfo"; }

    TIBDatabase *GetDatabase() const { return fDatabase; }
    void SetDatabase(TIBDatabase *Value);

    // The server's version text (e.g. "LI-V3.0.11.33703 Firebird 3.0").
    std::string Version() const;
    int ODSMajorVersion() const;
    int ODSMinorVersion() const;
    // Bytes.
    int PageSize() const;
    // Pages in use.
    int Allocation() const;
    // 0 or 1.
    int ForcedWrites() const;
    int SweepInterval() const;
    // 0 or 1.
    int ReadOnly() const;
    // Cache pages.
    int NumBuffers() const;
    // 1 to 3.
    int DBSQLDialect() const;
    int DBImplementationNo() const;
    int DBImplementationClass() const;
    // One entry per attachment to the database, the caller's own included
    // (a user attached twice appears twice). Refreshed on each call.
    TStringList &UserNames();

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    TIBDatabase *fDatabase = nullptr;
    TStringList fUserNames;

    // The clusters of the answer to one information item.
    std::string Query(char Item) const;
    int IntValue(char Item) const;
};
