#pragma once

// What the database tests share: a demo store exported once, and readers of the database.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/database/sqlite_db.h"
#include "core/records/folders.h"

namespace velbrook::test {

// Every row of a query as text, columns separated by '|', NULL as "∅".
std::vector<std::string> QueryRows(db::Database& db, const std::string& sql);
// One integer of a query (the first column of its first row); -1 when it gives no row.
long long QueryInt(db::Database& db, const std::string& sql);
// The rows of a table with file_id written as the file's folder and path (ids differ between two
// exports of the same store), sorted: two exports of the same store give the same dump.
std::vector<std::string> DumpTable(db::Database& db, const std::string& table);
// Every table that holds rows of store files.
std::vector<std::string> DataTables(db::Database& db);
// DumpTable of every data table.
std::map<std::string, std::vector<std::string>> DumpAll(db::Database& db);

// Copies a whole folder tree.
void CopyTree(const std::string& from, const std::string& to);

}  // namespace velbrook::test
