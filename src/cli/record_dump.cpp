/*
 * Writes record dumps as text lines of the form Member=value, Member(i)=value, Member(i,j)=value
 * or Member(i,j,k)=value. Each call builds one whole line in the reused m_line buffer and writes
 * it to the stream in a single insertion.
 */
#include "record_dump.h"

#include <string>

namespace velbrook::cli {

void DumpWriter::put(std::string_view member, std::string_view value) {
    // assign keeps the capacity reserved in the constructor, so a short line needs no new
    // allocation.
    m_line.assign(member);
    m_line += '=';
    m_line += value;
    m_line += '\n';
    m_out << m_line;
}

void DumpWriter::put(std::string_view member, int i, std::string_view value) {
    m_line.assign(member);
    m_line += '(';
    m_line += std::to_string(i);
    m_line += ")=";
    m_line += value;
    m_line += '\n';
    m_out << m_line;
}

// For example, put("X", 3, 7, "12.5") writes "X(3,7)=12.5" and a newline.
void DumpWriter::put(std::string_view member, int i, int j, std::string_view value) {
    m_line.assign(member);
    m_line += '(';
    m_line += std::to_string(i);
    m_line += ',';
    m_line += std::to_string(j);
    m_line += ")=";
    m_line += value;
    m_line += '\n';
    m_out << m_line;
}

void DumpWriter::put(std::string_view member, int i, int j, int k, std::string_view value) {
    m_line.assign(member);
    m_line += '(';
    m_line += std::to_string(i);
    m_line += ',';
    m_line += std::to_string(j);
    m_line += ',';
    m_line += std::to_string(k);
    m_line += ")=";
    m_line += value;
    m_line += '\n';
    m_out << m_line;
}

void putFileCount(const JvRecord& r, DumpWriter& out) {
    out.putInt("File", r.File());
    out.putInt("Count", r.Count());
}

void putCommon(const JvRecord& r, DumpWriter& out) {
    out.put("id", r.id());
    out.put("DataKubun", r.DataKubun());
    out.put("MakeDate", r.MakeDate());
}

// The value is written in decimal with its sign, so putFlag's true becomes "-1".
void DumpWriter::putInt(std::string_view member, long long value) { put(member, std::to_string(value)); }

}  // namespace velbrook::cli
