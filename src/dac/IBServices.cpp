/*
 * Talks to the Firebird service manager through the C client API. TIBServerProperties builds the
 * service name from ServerName and Protocol, and turns its name=value Params into a service
 * parameter block with BuildSPB. It holds the attachment handle, and GetActive reports true
 * whenever that handle is non-zero. Attach must come before FetchVersionInfo, which decodes the
 * query reply into VersionInfo; Detach and the destructor release the handle.
 */
#include "IBServices.h"

#include <vector>

namespace {

struct TSpbName {
    const char *Name;
    unsigned char Code;
};

const TSpbName kSpbNames[] = {
    {"user_name", isc_spb_user_name},
    {"password", isc_spb_password},
    {"sql_role_name", isc_spb_sql_role_name},
};

// The block opens with the two version bytes, then holds one cluster per non-blank line: the
// parameter code, one length byte (so at most 255) and the raw value. Names match
// case-insensitively, and a line without '=' gives an empty value; "user_name = bob" adds the user
// name code, the length 3 and "bob".
std::string BuildSPB(const TStringList &Params) {
    std::string spb;
    spb += static_cast<char>(isc_spb_version);
    spb += static_cast<char>(isc_spb_current_version);
    for (const auto &line : Params) {
        if (Trim(line.S).empty())
            continue;
        const size_t eq = line.S.find('=');
        const std::string name = Trim(line.S.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Trim(line.S.substr(eq + 1));
        const TSpbName *found = nullptr;
        for (const auto &s : kSpbNames)
            if (SameText(s.Name, name))
                found = &s;
        if (!found)
            throw EIBError("Unknown service parameter \"" + name + "\"");
        if (value.size() > 255)
            throw EIBError("Service parameter value too long");
        spb += static_cast<char>(found->Code);
        spb += static_cast<char>(value.size());
        spb += value;
    }
    return spb;
}

} // namespace

TIBServerProperties::~TIBServerProperties() {
    try {
        Detach();
    } catch (const std::exception &) {
    }
}

// For ptTCP with ServerName "db1" the result is "db1:service_mgr"; any other protocol value falls
// back to the local form.
std::string TIBServerProperties::ServiceName() const {
    switch (Protocol) {
    case ptTCP:
        return ServerName + ":service_mgr";
    case ptNamedPipe:
        return "\\\\" + ServerName + "\\service_mgr";
    case ptSPX:
        return ServerName + "@service_mgr";
    case ptLocal:
    default:
        return "service_mgr";
    }
}

void TIBServerProperties::SetActive(bool Value) {
    if (Value)
        Attach();
    else
        Detach();
}

void TIBServerProperties::Attach() {
    if (GetActive())
        return;
    const std::string spb = BuildSPB(Params);
    const std::string name = ServiceName();
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = 0;
    isc_service_attach(status, 0, name.c_str(), &handle, static_cast<unsigned short>(spb.size()), spb.data());
    IBCheck(status);
    fHandle = handle;
}

void TIBServerProperties::Detach() {
    if (!GetActive())
        return;
    ISC_STATUS_ARRAY status;
    isc_service_detach(status, &fHandle);
    // The handle is cleared before the status is checked, so a failed detach still leaves the
    // object inactive.
    fHandle = 0;
    IBCheck(status);
}

void TIBServerProperties::FetchVersionInfo() {
    if (!GetActive())
        throw EIBError("Service manager not attached" + (Name.empty() ? std::string() : " (" + Name + ")"));
    const char items[] = {isc_info_svc_server_version, isc_info_svc_implementation, isc_info_svc_version};
    std::vector<char> buffer(1024);
    ISC_STATUS_ARRAY status;
    isc_service_query(status, &fHandle, nullptr, 0, nullptr, sizeof(items), items,
                      static_cast<unsigned short>(buffer.size()), buffer.data());
    IBCheck(status);
    VersionInfo = TIBVersionInfo();
    size_t p = 0;
    // Each reply item starts with a tag byte; the loop stops at the end or truncation marker, at
    // the buffer's end, or at an unrecognised tag.
    while (p < buffer.size() && buffer[p] != isc_info_end && buffer[p] != isc_info_truncated) {
        const char item = buffer[p++];
        if (item == isc_info_svc_version) {
            // A bare 4-byte number.
            VersionInfo.ServiceVersion = static_cast<int>(isc_vax_integer(buffer.data() + p, 4));
            p += 4;
            continue;
        }
        // A text item has a two-byte length before its text: a length of 5 takes the next 5 bytes
        // and moves p 7 bytes past the tag. The copy is clipped at the buffer's end.
        const size_t length = static_cast<unsigned short>(isc_vax_integer(buffer.data() + p, 2));
        p += 2;
        const std::string text(buffer.data() + p, std::min(length, buffer.size() - p));
        p += length;
        if (item == isc_info_svc_server_version)
            VersionInfo.ServerVersion = text;
        else if (item == isc_info_svc_implementation)
            VersionInfo.ServerImplementation = text;
        else
            break;
    }
}
