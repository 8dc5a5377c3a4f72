#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velbrook::db {

// A connection to one SQLite database file. Failures throw DbError with SQLite's message, so a
// caller handles them in one place (an export either finishes or ends with the error).
class DbError : public std::exception {
  public:
    explicit DbError(std::string what) : m_what(std::move(what)) {}
    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    std::string m_what;
};

class Statement;

class Database {
  public:
    // Opens (creating when missing) the database file.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements without results.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return m_db; }

  private:
    sqlite3* m_db = nullptr;
};

// A prepared statement, reset after each step() that reports no further row.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are 1-based. An empty text binds NULL, so every blank field is NULL.
    Statement& bind(int i, std::string_view text);
    Statement& bind(int i, std::int64_t v);
    Statement& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
    Statement& bind(int i, double v);
    Statement& bind(int i, const std::optional<std::int64_t>& v);
    Statement& bind(int i, const std::optional<double>& v);
    Statement& bindNull(int i);

    // One step: true while it gives a row. When it gives none it resets and clears bindings.
    bool step();
    // Steps to the end (INSERT, DELETE ...).
    void run();
    // Ends a query read part way, so the statement can be bound and stepped again.
    void reset();

    int columnCount() const;
    std::string columnName(int col) const;
    bool isNull(int col) const;
    std::int64_t integer(int col) const;
    double real(int col) const;
    std::string text(int col) const;

  private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// BEGIN ... COMMIT; rolled back when it goes without commit().
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& m_db;
    bool m_open = true;
};

}  // namespace velbrook::db
