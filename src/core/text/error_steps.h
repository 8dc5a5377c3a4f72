#pragma once

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace velbrook {

// Runs the steps of a load one by one: a step that throws is skipped and the others still run;
// the first failure is kept as "<prefix> <number> <description>", numbered as the runtime errors
// the users know (75 path/file access, 7 out of memory, 9 subscript out of range, 5 other).
class ErrorSteps {
  public:
    explicit ErrorSteps(std::string prefix) : m_prefix(std::move(prefix)) {}

    template <class F>
    void operator()(F&& step) {
        try {
            step();
        } catch (const std::filesystem::filesystem_error& e) {
            fail(75, "Path/File access error " + e.path1().string());
        } catch (const std::bad_alloc&) {
            fail(7, "Out of memory");
        } catch (const std::out_of_range&) {
            fail(9, "Subscript out of range");
        } catch (const std::exception& e) {
            fail(5, e.what());
        }
    }
    // The first failure, or empty.
    const std::string& error() const { return m_error; }

  private:
    void fail(int number, const std::string& description) {
        if (m_error.empty()) m_error = m_prefix + " " + std::to_string(number) + " " + description;
    }
    std::string m_prefix;
    std::string m_error;
};

}  // namespace velbrook
