// Compare steps of table columns: adding the columns a target table lacks
// and bringing columns that exist on both sides to the master's definition.
// A column that holds data is never dropped and added again: its type,
// length, nullability and default change in place, so the rows keep their
// values; only a computed column, which holds no data, is dropped and added
// again when its expression changes. Changes that ALTER cannot make fall back
// to updates of the system tables, which happen only while the compare
// option AllowDataTypeConversion is on and the server is older than
// Firebird 3.0; every such conversion goes to the comparer's warning list.
#pragma once

class TDBComparer;
class TFldData;

// Adds the master columns missing in the target: plain columns of the paired
// tables first, then every column still missing (computed ones included).
void AddTableFields(TDBComparer *c);
// Alters every column whose definition differs from its target namesake, and
// writes changed column descriptions.
void AlterTableFields(TDBComparer *c);

// How a column's data survive a change of type from T's to M's.
enum TFldConversion { fcUnsafe, fcSame, fcSafe };
// Domain-based sides are judged by their domain's type; a domain that cannot
// be found answers safe.
TFldConversion FieldConversion(const TFldData *M, const TFldData *T);
