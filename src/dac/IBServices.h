// The Firebird services interface: facts about the server itself.
#pragma once

#include <ibase.h>
#include <string>

#include "IBError.h"
#include "dbcTypes.h"

struct TIBVersionInfo {
    std::string ServerVersion;        // "LI-V3.0.11.33703 Firebird 3.0"
    std::string ServerImplementation; // "Firebird/Linux/AMD/Intel/x64"
    int ServiceVersion = 0;
};

class TIBServerProperties : public TComponent {
public:
    // Host, or "host/port" for TCP; unused for ptLocal (the embedded engine).
    std::string ServerName;
    TDBCProtocol Protocol = ptLocal;
    // "name=value" lines: user_name, password, sql_role_name.
    TStringList Params;
    // Kept for the design's sake: no prompting, one kind of server.
    bool LoginPrompt = false;
    std::string ServerType = "IBServer";
    TIBVersionInfo VersionInfo;

    TIBServerProperties() = default;
    ~TIBServerProperties() override;
    std::string ClassName() const override { return "TIBServerProperties"; }

    bool GetActive() const { return fHandle != 0; }
    void SetActive(bool Value);
    void Attach();
    void Detach();
    // Fills VersionInfo from the attached service manager.
    void FetchVersionInfo();
    // "host:service_mgr", "\\host\service_mgr", "host@service_mgr" or
    // "service_mgr", after Protocol.
    std::string ServiceName() const;

private:
    isc_svc_handle fHandle = 0;
};
