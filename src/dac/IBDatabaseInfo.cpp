/*
 * Reads facts about an attached database with isc_database_info, one item per request. Query sends
 * the item and returns the raw answer, enlarging the buffer once when the server reports
 * truncation. ForEachCluster walks the answer's item/length/data clusters, and each accessor
 * decodes the data of its own item. Nothing is cached, so each call asks the server again; the
 * database pointer is cleared through Notification when that database is removed.
 */
#include "IBDatabaseInfo.h"

#include <algorithm>
#include <vector>

namespace {

// Walks the clusters of an information answer: item, 2-byte length, data.
template <typename F> void ForEachCluster(const std::string &Answer, char Item, F Visit) {
    size_t p = 0;
    // Stops at the end or truncation marker, when fewer than 3 bytes remain, or when a cluster
    // would run past the answer.
    while (p + 3 <= Answer.size() && Answer[p] != isc_info_end && Answer[p] != isc_info_truncated) {
        const char item = Answer[p];
        // The length is little-endian: bytes 04 00 give 4.
        const size_t length = static_cast<unsigned short>(isc_vax_integer(Answer.data() + p + 1, 2));
        p += 3;
        if (p + length > Answer.size())
            break;
        // Visit runs once per matching cluster, so UserNames sees one call per attachment.
        if (item == Item)
            Visit(Answer.data() + p, length);
        p += length;
    }
}

} // namespace

void TIBDatabaseInfo::SetDatabase(TIBDatabase *Value) {
    if (fDatabase == Value)
        return;
    fDatabase = Value;
    if (Value)
        FreeNotification(Value);
}

void TIBDatabaseInfo::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == fDatabase)
        fDatabase = nullptr;
}

std::string TIBDatabaseInfo::Query(char Item) const {
    if (!fDatabase)
        throw EIBError("Database not assigned" + (Name.empty() ? std::string() : " (" + Name + ")"));
    fDatabase->CheckActive();
    // A single item followed by the end marker.
    const char items[] = {Item, isc_info_end};
    std::vector<char> buffer(1024);
    for (;;) {
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = *fDatabase->Handle();
        // The handle is copied into a local, which the call receives by pointer.
        isc_database_info(status, &handle, sizeof(items), items, static_cast<short>(buffer.size()),
                          buffer.data());
        IBCheck(status, fDatabase->AttachmentCharSet());
        // A long list of attachments needs a larger buffer.
        bool truncated = false;
        // Walks the clusters only to find whether the end or the truncation marker comes first.
        for (size_t p = 0; p < buffer.size();) {
            if (buffer[p] == isc_info_end)
                break;
            if (buffer[p] == isc_info_truncated) {
                truncated = true;
                break;
            }
            p += 3 + static_cast<unsigned short>(isc_vax_integer(buffer.data() + p + 1, 2));
        }
        // Retries once at 0x7FFF, the largest size the short length argument takes. If the answer
        // is still truncated, it is returned as is, and ForEachCluster stops at the marker. The
        // whole buffer is returned, including bytes after the end marker.
        if (!truncated || buffer.size() >= 0x7FFF)
            return std::string(buffer.data(), buffer.size());
        buffer.assign(0x7FFF, 0);
    }
}

int TIBDatabaseInfo::IntValue(char Item) const {
    int value = 0;
    ForEachCluster(Query(Item), Item, [&](const char *Data, size_t Length) {
        // The last matching cluster wins; 0 when none is found.
        value = static_cast<int>(isc_vax_integer(Data, static_cast<short>(Length)));
    });
    return value;
}

std::string TIBDatabaseInfo::Version() const {
    std::string version;
    ForEachCluster(Query(isc_info_version), isc_info_version, [&](const char *Data, size_t Length) {
        // A count, then length-prefixed texts; the first names the server.
        if (Length >= 2 && static_cast<unsigned char>(Data[0]) > 0) {
            const size_t textLength = std::min<size_t>(static_cast<unsigned char>(Data[1]), Length - 2);
            version.assign(Data + 2, textLength);
        }
    });
    return version;
}

int TIBDatabaseInfo::ODSMajorVersion() const {
    return IntValue(isc_info_ods_version);
}
int TIBDatabaseInfo::ODSMinorVersion() const {
    return IntValue(isc_info_ods_minor_version);
}
int TIBDatabaseInfo::PageSize() const {
    return IntValue(isc_info_page_size);
}
int TIBDatabaseInfo::Allocation() const {
    return IntValue(isc_info_allocation);
}
int TIBDatabaseInfo::ForcedWrites() const {
    return IntValue(isc_info_forced_writes);
}
int TIBDatabaseInfo::SweepInterval() const {
    return IntValue(isc_info_sweep_interval);
}
int TIBDatabaseInfo::ReadOnly() const {
    return IntValue(isc_info_db_read_only);
}
int TIBDatabaseInfo::NumBuffers() const {
    return IntValue(isc_info_num_buffers);
}
int TIBDatabaseInfo::DBSQLDialect() const {
    return IntValue(isc_info_db_sql_dialect);
}

int TIBDatabaseInfo::DBImplementationNo() const {
    int value = 0;
    ForEachCluster(Query(isc_info_implementation), isc_info_implementation,
                   [&](const char *Data, size_t Length) {
                       // A count, then (implementation, class) pairs; the first is the server's.
                       if (Length >= 3)
                           value = static_cast<unsigned char>(Data[1]);
                   });
    return value;
}

int TIBDatabaseInfo::DBImplementationClass() const {
    int value = 0;
    ForEachCluster(Query(isc_info_implementation), isc_info_implementation,
                   [&](const char *Data, size_t Length) {
                       if (Length >= 3)
                           value = static_cast<unsigned char>(Data[2]);
                   });
    return value;
}

TStringList &TIBDatabaseInfo::UserNames() {
    // Cleared on each call; the returned reference stays valid until the next call.
    fUserNames.Clear();
    ForEachCluster(Query(isc_info_user_names), isc_info_user_names, [&](const char *Data, size_t Length) {
        // One cluster per attachment: a length byte and the user name.
        if (Length >= 1) {
            const size_t nameLength = std::min<size_t>(static_cast<unsigned char>(Data[0]), Length - 1);
            fUserNames.Add(std::string(Data + 1, nameLength));
        }
    });
    return fUserNames;
}
