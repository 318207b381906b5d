// Option sets of servers, connections, comparisons and scripts.
#pragma once

#include "dbcTypes.h"

// Server generations, oldest first: a feature is decided by comparing the
// configured generation with the first one that has it.
enum TIBSQLServerVersionType {
    st_InterBase_4x,
    st_InterBase_5x,
    st_InterBase_6x,
    st_FireBird_1x,
    st_Yaffil_1x,
    st_FireBird_15,
    st_InterBase_7x,
    st_InterBase_75,
    st_Firebird_20,
    st_Firebird_21,
    st_Firebird_25,
    st_Firebird_30
};
enum TMSSQLServerVersionType {
    st_MSSQL2000,
    st_MSSQL2005,
    st_MSSQL2008,
    st_MSSQL2012,
    st_MSSQL2014,
    st_MSSQL2016,
    st_MSSQL2017
};
enum TMySQLServerVersionType { st_MySQL_3x, st_MySQL_4x, st_MySQL_5x };
enum TASAServerVersionType { st_ASA5, st_ASA6, st_ASA7, st_ASA8, st_ASA9 };
enum TASEServerVersionType { st_ASE12 };
enum TOracleServerVersionType { st_Oracle_7x, st_Oracle_8x, st_Oracle_9x, st_Oracle_10x, st_Oracle_11x };
enum TPGSQLServerVersionType { st_PostgreSQL_7x, st_PostgreSQL_8x, st_PostgreSQL_9x };
enum TDB2ServerVersionType { st_DB2_8x };

// SQL dialect 1 to 3.
using TIBSQLDialectType = int;
