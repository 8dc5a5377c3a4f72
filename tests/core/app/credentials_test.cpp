/*
 * Tests the credential helpers: the reversible scramble applied before a credential goes into the
 * settings file, the normalisation chosen by slot index, and saving and loading five slots through
 * a credential store. Round trips are table-driven: each case gives the typed text and what must
 * come back after ScrambleCredential then UnscrambleCredential. One test checks that each ASCII
 * letter and digit maps to its own single CP932 byte in a range the settings reader leaves alone.
 * Store tests use MemoryCredentialStore, whose setUnavailable switch simulates an unreachable
 * store.
 */
#include "core/app/credentials.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text/cp932.h"

namespace velbrook {
namespace {

// restored differs from typed whenever characters are dropped, trimmed or narrowed on the way in.
struct RoundTrip {
    const char* name;
    const char* typed;
    const char* restored;
    // Prints only the case name, so a failing instance is labelled readably.
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class CredentialScramble : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CredentialScramble, UnscrambleRestoresWhatScrambleKept) {
    const auto& c = GetParam();
    std::string scrambled = ScrambleCredential(c.typed);
    EXPECT_EQ(UnscrambleCredential(scrambled), c.restored);
    // Nothing of the credential shows through in plain ASCII.
    for (char ch : scrambled) EXPECT_GE(static_cast<unsigned char>(ch), 0x80) << c.typed;
}

// The cases show that only letters and digits survive: symbols and kanji are dropped, surrounding
// blanks (the multi-byte blank too) are trimmed, and full-width letters and digits come back as
// ASCII.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialScramble,
    ::testing::Values(RoundTrip{"digits", "0123456789", "0123456789"},
                      RoundTrip{"letters_both_cases", "AbCdXyZz", "AbCdXyZz"},
                      RoundTrip{"every_letter", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                      RoundTrip{"hyphen_and_symbols_dropped", "ab-12_C!D", "ab12CD"},
                      RoundTrip{"trimmed", "  pat99 \xE3\x80\x80", "pat99"},
                      RoundTrip{"full_width_narrowed", "\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x93", "Ab3"},  // Ａｂ３
                      RoundTrip{"kanji_dropped", "東京1", "1"}, RoundTrip{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CredentialScramble, ImagesAreSingleBytesOneToOneAndDisjointPerClass) {
    std::set<std::string> digits, upper, lower;
    for (char c = '0'; c <= '9'; ++c) digits.insert(ScrambleCredential(std::string(1, c)));
    for (char c = 'A'; c <= 'Z'; ++c) upper.insert(ScrambleCredential(std::string(1, c)));
    for (char c = 'a'; c <= 'z'; ++c) lower.insert(ScrambleCredential(std::string(1, c)));
    // Set sizes of 10, 26 and 26 show no two characters in one class share an image; the union of
    // 62 shows the classes do not overlap.
    ASSERT_EQ(digits.size(), 10u);
    ASSERT_EQ(upper.size(), 26u);
    ASSERT_EQ(lower.size(), 26u);
    std::set<std::string> all(digits);
    all.insert(upper.begin(), upper.end());
    all.insert(lower.begin(), lower.end());
    EXPECT_EQ(all.size(), 62u);
    for (const std::string& image : all) {
        std::string onDisk = encodeCp932(image);
        ASSERT_EQ(onDisk.size(), 1u) << image;
        // Neither blanks nor quotes, which the settings file would trim or strip.
        unsigned char b = static_cast<unsigned char>(onDisk[0]);
        // 0xA1..0xDF is the single-byte half-width katakana range of CP932, which holds neither
        // spaces nor quote characters.
        EXPECT_GE(b, 0xA1);
        EXPECT_LE(b, 0xDF);
    }
}

TEST(CredentialScramble, UnscrambleDropsWhatNoScrambleProduces) {
    // A plain credential left in an old file by hand does not come back as a different secret.
    EXPECT_EQ(UnscrambleCredential("abc-123"), "");
    // Foreign bytes between scrambled runs are skipped, not fatal: "x-" is dropped and the images
    // of "A1" and "b" still decode.
    std::string mixed = ScrambleCredential("A1") + "x-" + ScrambleCredential("b");
    EXPECT_EQ(UnscrambleCredential(mixed), "A1b");
}

TEST(CredentialNormalize, InetIdIsUpperCasedAndNothingIsDropped) {
    // Slot 0 is trimmed and upper-cased, slot 1 only trimmed with the hyphen kept, slot 2 has
    // full-width digits narrowed to "12".
    EXPECT_EQ(NormalizeCredential(0, " ab-c1 "), "AB-C1");
    EXPECT_EQ(NormalizeCredential(1, " ab-c1 "), "ab-c1");
    EXPECT_EQ(NormalizeCredential(2, "\xEF\xBC\x91\xEF\xBC\x92"), "12");
}

TEST(CredentialStores, SaveAndLoadTheFiveThroughTheStore) {
    MemoryCredentialStore store;
    std::array<std::string, 5> typed{"inet7", " pat-1 ", "", "ars", "\xEF\xBC\x95"};
    std::array<std::string, 5> held;
    ASSERT_TRUE(saveCredentials(store, typed, held));
    // held receives the normalised values that were stored: slot 0 upper-cased, slot 1 trimmed,
    // slot 4 narrowed to "5".
    EXPECT_EQ(held, (std::array<std::string, 5>{"INET7", "pat-1", "", "ars", "5"}));
    EXPECT_EQ(store.load("INET-ID"), "INET7");
    // load gives std::nullopt, not an empty string, for a name the store does not hold.
    EXPECT_EQ(store.load("PAT-NUMBER"), std::nullopt);

    std::array<std::string, 5> loaded;
    // loadCredentials refills the array in slot order and must return exactly what was saved.
    ASSERT_TRUE(loadCredentials(store, loaded));
    EXPECT_EQ(loaded, held);

    // Clearing a credential removes it from the store.
    typed[0] = "";
    ASSERT_TRUE(saveCredentials(store, typed, held));
    // Saving an empty slot deletes the entry instead of storing an empty value.
    EXPECT_EQ(store.load("INET-ID"), std::nullopt);
}

TEST(CredentialStores, UnreachableStoreIsReportedNotHidden) {
    MemoryCredentialStore store;
    store.setUnavailable(true);
    // The stale value shows a failed load clears the slots rather than leaving old data behind.
    std::array<std::string, 5> loaded{"stale", "", "", "", ""};
    std::string why;
    // The optional why pointer receives a non-empty reason on failure.
    EXPECT_FALSE(loadCredentials(store, loaded, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(loaded[0], "");
    std::array<std::string, 5> held;
    EXPECT_FALSE(saveCredentials(store, {"a", "b", "c", "d", "e"}, held, &why));
}

TEST(CredentialStores, MemoryChoiceNeverReachesTheKeyring) {
    // The name "memory" yields a store that names itself memory and reports it is not persistent.
    auto store = makeCredentialStore("memory");
    EXPECT_EQ(store->name(), "memory");
    EXPECT_FALSE(store->persistent());
}

}  // namespace
}  // namespace velbrook
