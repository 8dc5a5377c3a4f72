/*
 * Reads a test database back as sorted text, so two databases built from the same store can be
 * compared by value. QueryRows turns each result row into one '|'-joined string, and the other
 * readers build on it. DataTables finds the tables that have a file_id column. DumpTable rewrites
 * that column as the file's folder and path. DumpAll gathers every such table, plus the files
 * table, into one map keyed by table name.
 */
#include "support/db_dump.h"

#include <algorithm>
#include <filesystem>

namespace velbrook::test {

std::vector<std::string> QueryRows(db::Database& db, const std::string& sql) {
    std::vector<std::string> rows;
    db::Statement q = db.prepare(sql);
    while (q.step()) {
        std::string row;
        for (int c = 0; c < q.columnCount(); ++c) {
            if (c) row += '|';
            // NULL gets its own mark, so it cannot be mistaken for an empty text value.
            row += q.isNull(c) ? std::string("∅") : q.text(c);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

long long QueryInt(db::Database& db, const std::string& sql) {
    db::Statement q = db.prepare(sql);
    if (!q.step()) return -1;
    const long long v = q.integer(0);
    q.reset();
    return v;
}

std::vector<std::string> DataTables(db::Database& db) {
    return QueryRows(db,
                     "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS "
                     "(SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'file_id') AND m.name <> 'files' "
                     "ORDER BY m.name");
}

std::vector<std::string> DumpTable(db::Database& db, const std::string& table) {
    std::string cols;
    for (const std::string& c : QueryRows(db, "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid")) {
        if (!cols.empty()) cols += ", ";
        // Through the LEFT JOIN, a row whose file_id matches no file concatenates NULL and so
        // shows as "∅".
        cols += c == "file_id" ? "f.folder || ':' || f.path" : "t." + c;
    }
    std::vector<std::string> rows =
        QueryRows(db, "SELECT " + cols + " FROM " + table + " t LEFT JOIN files f ON f.file_id = t.file_id");
    // Sorting removes any dependence on the order in which rows were inserted.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::map<std::string, std::vector<std::string>> DumpAll(db::Database& db) {
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& t : DataTables(db)) out[t] = DumpTable(db, t);
    // file_id is left out on purpose, because ids can differ between two exports of the same
    // store.
    std::vector<std::string> files = QueryRows(db, "SELECT folder, path, kind, race_day, size, records FROM files");
    std::sort(files.begin(), files.end());
    out["files"] = std::move(files);
    return out;
}

void CopyTree(const std::string& from, const std::string& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace velbrook::test
