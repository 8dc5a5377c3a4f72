/*
 * Wraps the SQLite C API for the export. Database owns one connection. Statement owns one prepared
 * statement, bound by 1-based index and stepped until done. Transaction brackets work in BEGIN
 * IMMEDIATE and COMMIT, and rolls back when it goes without a commit. Every failing call throws
 * DbError with SQLite's message.
 */
#include "core/database/sqlite_db.h"

#include <sqlite3.h>

namespace velbrook::db {

namespace {

// A null db means no connection object exists to ask for a message.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Database::Database(const std::string& path) {
    // sqlite3_open_v2 can hand back a handle even when it fails. It is closed here because the
    // destructor does not run for a constructor that throws.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(path + ": " + msg);
    }
    // Waits up to 5000 milliseconds on a locked database before a call fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
}

// sqlite3_close_v2 accepts null and defers the real close until outstanding statements are
// finalized.
Database::~Database() { sqlite3_close_v2(m_db); }

void Database::exec(std::string_view sql) {
    char* err = nullptr;
    const std::string s(sql);
    // sqlite3_exec runs every statement in the text. The error keeps SQLite's message plus the
    // first 80 characters of the SQL.
    if (sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(m_db);
        sqlite3_free(err);
        throw DbError(msg + " (in: " + s.substr(0, 80) + ")");
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(m_db, sql); }

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times, as the
    // exporter's inserts are for a whole run.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
        SQLITE_OK)
        fail(db, "prepare " + std::string(sql.substr(0, 80)));
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

// The moved-from statement keeps a null m_stmt; sqlite3_finalize on null does nothing.
Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) { other.m_stmt = nullptr; }

Statement& Statement::bind(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
    const int rc = text.empty()
                       ? sqlite3_bind_null(m_stmt, i)
                       : sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int i, std::int64_t v) {
    if (sqlite3_bind_int64(m_stmt, i, v) != SQLITE_OK) fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int i, double v) {
    if (sqlite3_bind_double(m_stmt, i, v) != SQLITE_OK) fail(m_db, "bind");
    return *this;
}

Statement& Statement::bind(int i, const std::optional<std::int64_t>& v) { return v ? bind(i, *v) : bindNull(i); }

Statement& Statement::bind(int i, const std::optional<double>& v) { return v ? bind(i, *v) : bindNull(i); }

Statement& Statement::bindNull(int i) {
    if (sqlite3_bind_null(m_stmt, i) != SQLITE_OK) fail(m_db, "bind");
    return *this;
}

// On a finished or failed step, the statement is reset and its bindings cleared before returning
// or throwing, so it is ready for the next set of binds. A parameter not bound in the next round
// is therefore NULL.
bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (rc != SQLITE_DONE) fail(m_db, "step");
    return false;
}

// Drains every row, so a statement that yields rows also ends reset.
void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

std::string Statement::columnName(int col) const {
    const char* n = sqlite3_column_name(m_stmt, col);
    return n ? n : "";
}

bool Statement::isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
std::int64_t Statement::integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
double Statement::real(int col) const { return sqlite3_column_double(m_stmt, col); }

std::string Statement::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    // Uses sqlite3_column_bytes so the length is exact. A NULL column gives an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string();
}

// IMMEDIATE takes the write lock at once, so a database held by another writer fails here, after
// the busy timeout, rather than part-way through a batch.
Transaction::Transaction(Database& db) : m_db(db) { m_db.exec("BEGIN IMMEDIATE"); }

// Errors are swallowed because a destructor must not throw.
Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_db.exec("ROLLBACK");
    } catch (const DbError&) {
        // Nothing more to do: the connection closes the transaction when it goes.
    }
}

// If COMMIT throws, m_open stays true and the destructor then tries ROLLBACK.
void Transaction::commit() {
    m_db.exec("COMMIT");
    m_open = false;
}

}  // namespace velbrook::db
