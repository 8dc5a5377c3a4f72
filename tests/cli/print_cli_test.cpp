/*
 * Checks the print subcommand, which renders the grids of the grid command into one-page PDF
 * files. A fixture stores a four-runner race with a result and a settings file pointing at it.
 * When pdfinfo or pdftotext are installed, the page count and the race title are checked; when the
 * build reports it has no PDF output, the tests are skipped. Refused requests must exit with 2 and
 * create no file, and must leave any existing file unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/race/race_store_fixture.h"
#include "support/cli_runner.h"

namespace velbrook {
namespace {

using test::CliRun;
using testing::RaceStore;

// The number of pages pdfinfo reads in a file; -1 when pdfinfo is not installed, 0 when it
// cannot read the file.
int pdfinfoPages(const std::string& file) {
    // command -v is run through the shell; a non-zero status means pdfinfo is not on PATH, and -1
    // lets the caller skip the page check.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) return -1;
    // The path is wrapped in single quotes, and pdfinfo's error output is discarded.
    const std::string command = "pdfinfo '" + file + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    std::smatch m;
    // A missing "Pages:" line gives 0, which fails the expected count of 1.
    return std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

// A race of four runners with a result, and a program folder whose settings point at it.
class PrintCliTest : public ::testing::Test {
  protected:
    RaceStore store;
    // The race on 20240526 at course 05, race 11.
    const demo::RaceKeyData race = RaceStore::key("20240526", "05", 11);

    void SetUp() override {
        const std::string key = race.key();
        store.put(RaceArea::Race, "RA", key, demo::buildRA(RaceStore::race(race, 4, "1535", '7')));
        for (int n = 1; n <= 4; ++n) {
            demo::SeData d = RaceStore::runner(race, n, 4, '7');
            // Finish position and popularity both equal the horse number, so horse 1 wins as the
            // favourite.
            d.kakutei = n;
            d.ninki = n;
            // One SE record per runner, stored under the runner's two-digit number.
            store.put(RaceArea::Race, "SE", key, demo::buildSE(d), RaceStore::twoDigit(n));
        }
        const Folders& f = store.folders();
        RaceStore::write(
            (store.root() / "prog" / "Velbrookjv.ini").string(),
            "[Dir Directory]\r\nDirDen=" + f.race + "\r\nDirUma=" + f.master + "\r\nDirOdz=" + f.odds + "\r\n");
    }

    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", (store.root() / "prog").string()});
        return test::runCli(args, {{"HOME", (store.root() / "home").string()}});
    }
    // Output files are written in the store's root, next to prog and home.
    std::string out(const std::string& name) const { return (store.root() / name).string(); }
    // Reads the whole file and returns its first n bytes; a shorter file is returned whole, so
    // head of "old" with n = 10 is "old".
    static std::string head(const std::string& file, std::size_t n) {
        std::string bytes;
        readWholeFile(file, bytes);
        return bytes.substr(0, n);
    }
    // The message the command prints when it was built without PDF output.
    static bool noPdfOutput(const CliRun& r) { return r.err.find("has no PDF output") != std::string::npos; }
};

TEST_F(PrintCliTest, GridsOfTheGridCommandBecomeOnePagePdfs) {
    for (const char* name : {"racecard", "results", "news", "owners"}) {
        SCOPED_TRACE(name);
        const std::string file = out(std::string(name) + ".pdf");
        const CliRun r = run({"print", name, race.key(), "--pdf", file});
        // GTEST_SKIP ends the test here, so the checks below need a PDF-capable build.
        if (noPdfOutput(r)) GTEST_SKIP() << "built without Qt";
        ASSERT_EQ(r.code, 0) << r.err;
        // On success the command prints only the written path and a newline.
        EXPECT_EQ(r.out, file + "\n");
        EXPECT_EQ(r.err, "");
        // Every PDF file begins with the bytes "%PDF-".
        EXPECT_EQ(head(file, 5), "%PDF-");
        const int pages = pdfinfoPages(file);
        if (pages >= 0) {
            EXPECT_EQ(pages, 1);
        }
    }
    // The race title goes under the picture.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string text = out("card.txt");
        // pdftotext writes the PDF's text into card.txt, which is then searched for the course and
        // race number.
        ASSERT_EQ(std::system(("pdftotext '" + out("racecard.pdf") + "' '" + text + "'").c_str()), 0);
        std::string words;
        readWholeFile(text, words);
        EXPECT_NE(words.find("東京 11R"), std::string::npos) << words;
    }
}

TEST_F(PrintCliTest, BadRequestsWriteNothing) {
    const std::string file = out("x.pdf");
    // The grid command's own checks, with its exit status.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"print", "nonsense", race.key(), "--pdf", file},
          std::vector<std::string>{"print", "racecard", "2024", "--pdf", file},
          std::vector<std::string>{"print", "allruns", race.key(), "--pdf", file}}) {
        const CliRun r = run(args);
        if (noPdfOutput(r)) GTEST_SKIP() << "built without Qt";
        // Each refused request exits with 2 and no output file is created.
        EXPECT_EQ(r.code, 2) << args[1];
        EXPECT_FALSE(std::filesystem::exists(file)) << args[1];
    }
    // For print a key with no race in the store exits with 2, and still no file is created.
    const CliRun none = run({"print", "racecard", "202405260512", "--pdf", file});
    EXPECT_EQ(none.code, 2);
    EXPECT_FALSE(std::filesystem::exists(file));
    // --pdf is required.
    EXPECT_EQ(run({"print", "racecard", race.key()}).code, 2);

    // A refused request leaves an existing file as it was; a folder that is not there is a message.
    RaceStore::write(file, "old");
    // A refused request leaves the existing file's contents ("old") in place.
    EXPECT_EQ(run({"print", "nonsense", race.key(), "--pdf", file}).code, 2);
    EXPECT_EQ(head(file, 10), "old");
    // A folder that does not exist is reported with "cannot write" and exit 1, and the folder is
    // not created.
    const CliRun blocked = run({"print", "racecard", race.key(), "--pdf", out("missing/x.pdf")});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("cannot write"), std::string::npos) << blocked.err;
    EXPECT_FALSE(std::filesystem::exists(out("missing")));
}

}  // namespace
}  // namespace velbrook
