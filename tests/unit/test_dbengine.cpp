/*
 * Tests the connection engine. They check how the connection string is built from host, port and
 * protocol. They check that a closed connection reports no connect info and refuses CREATE
 * DATABASE through its error callback. They check that SQL parameter markers become positional
 * placeholders with their names collected, and that choosing an unavailable driver raises an error
 * naming its module.
 */
#include <gtest/gtest.h>

#include "dbcDBEngine.h"

namespace {

TEST(DBEngine, ConnectionStringCarriesHostPortOrProtocol) {
    // The cases show each protocol's form. Host "srv" with port 3051 over TCP gives "srv/3051:"
    // before the path, and port 0 drops the "/3051". An empty host drops the whole prefix even
    // with a port set. SPX joins host and path with "@", and named pipe uses the "\\srv\" form.
    struct Case {
        std::string host;
        int port;
        TDBCProtocol protocol;
        std::string expected;
    } cases[] = {
        {"srv", 3051, ptTCP, "srv/3051:/db/a.fdb"},
        {"srv", 0, ptTCP, "srv:/db/a.fdb"},
        {"", 3051, ptTCP, "/db/a.fdb"},
        {"srv", 0, ptSPX, "srv@/db/a.fdb"},
        {"srv", 0, ptNamedPipe, "\\\\srv\\/db/a.fdb"},
    };
    for (const auto &c : cases) {
        TDBCCustomConnection conn;
        conn.SetDatabaseType(dbInterBase);
        conn.ConnectionOptions->DatabaseName = "/db/a.fdb";
        conn.ConnectionOptions->HostName = c.host;
        conn.ConnectionOptions->Port = c.port;
        conn.ConnectionOptions->Protocol = c.protocol;
        EXPECT_EQ(conn.DBConnectionString(), c.expected);
    }
}

TEST(DBEngine, ClosedConnectionDescribesNothingAndCannotCreate) {
    TDBCCustomConnection conn;
    conn.SetDatabaseType(dbInterBase);
    EXPECT_EQ(conn.TestConnectInfo(), "");
    std::string reported;
    // The callback is installed before CreateDatabase so the refusal text it reports can be
    // compared afterwards.
    conn.OnErrorMessage = [&](TObject *, const std::string &t) { reported = t; };
    EXPECT_FALSE(conn.CreateDatabase());
    EXPECT_EQ(reported, "CREATE DATABASE not implemented (TDBCCustomConnection).");
}

TEST(DBEngine, ParameterScanRewritesMarkersOutsideQuotes) {
    // Markers inside single quotes stay as they are, and "::" collapses to one colon without
    // becoming a marker. A double-quoted name keeps its spaces and case. A colon right after an
    // identifier character, as in "x:y", is not treated as a marker.
    struct Case {
        std::string sql, text;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT * FROM T WHERE A=:p1", "SELECT * FROM T WHERE A=?", {"p1"}},
        {"SELECT ':x' FROM T WHERE B = :b AND C=:c", "SELECT ':x' FROM T WHERE B = ? AND C=?", {"b", "c"}},
        {"SELECT a::int FROM T", "SELECT a:int FROM T", {}},
        {"UPDATE T SET A = :\"Mixed Name\"", "UPDATE T SET A = ?", {"Mixed Name"}},
        {"SELECT x:y FROM T", "SELECT x:y FROM T", {}},
    };
    for (const auto &c : cases) {
        TScannedParams r = ScanParams(c.sql);
        EXPECT_EQ(r.Text, c.text) << c.sql;
        EXPECT_EQ(r.Names, c.names) << c.sql;
    }
}

TEST(DBEngine, MissingDriverNamesItsModule) {
    TDBCConnection conn;
    try {
        conn.SetConnectionType(cnFIB);
        // This line is reached only if SetConnectionType returns instead of throwing.
        FAIL() << "expected an error";
    } catch (const EDbcError &e) {
        EXPECT_NE(std::string(e.what()).find("dbcConnection_FIBDB"), std::string::npos);
    }
}

} // namespace
