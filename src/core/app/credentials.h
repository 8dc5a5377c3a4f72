#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velbrook {

// The five betting-account credentials, in the order of Settings::Private. The names are the
// keys of the legacy [Private] section and the names the credentials are stored under.
inline constexpr std::array<std::string_view, 5> kCredentialKeys{"INET-ID", "PAT-ID", "PAT-NUMBER", "P-ARS", "A-PAT"};

// The substitution older settings files hold credentials in. Scrambling trims the text, turns
// full-width characters into their narrow forms, maps digits, upper-case and lower-case ASCII
// letters onto three disjoint ranges of half-width katakana (single CP932 bytes 0xA1..0xDE) and
// drops every other character. Unscrambling narrows, maps the three ranges back and drops the
// rest. Only the reading side is used at run time: credentials are never written to the file.
std::string ScrambleCredential(std::string_view text);
std::string UnscrambleCredential(std::string_view text);

// A credential as it is kept: trimmed, narrowed, element 0 (INET-ID) upper-cased. Unlike the
// scrambled form it keeps every character, so a password with '-' survives.
std::string NormalizeCredential(std::size_t index, std::string_view text);

// Where credentials live. Implementations never put them in the settings file.
class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    // Short name for messages ("Secret Service", "memory").
    virtual std::string name() const = 0;
    // True when what is saved outlives the process.
    virtual bool persistent() const = 0;
    // The stored value; nullopt when none is stored or the store cannot be reached (*error set then).
    virtual std::optional<std::string> load(std::string_view key, std::string* error = nullptr) = 0;
    // Stores the value; an empty value removes the entry.
    virtual bool save(std::string_view key, std::string_view value, std::string* error = nullptr) = 0;
};

// Keeps credentials for the life of the object. `persistent` says what persistent() reports: a
// test uses true to stand in for the system keyring.
class MemoryCredentialStore : public CredentialStore {
  public:
    explicit MemoryCredentialStore(bool persistent = false) : m_persistent(persistent) {}
    std::string name() const override { return "memory"; }
    bool persistent() const override { return m_persistent; }
    std::optional<std::string> load(std::string_view key, std::string* error = nullptr) override;
    bool save(std::string_view key, std::string_view value, std::string* error = nullptr) override;

    // Makes every later call fail, as an unreachable keyring does.
    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }

  private:
    bool m_persistent;
    bool m_unavailable = false;
    std::map<std::string, std::string, std::less<>> m_values;
};

// True when the program was built with the Secret Service (libsecret).
bool haveSecretService();

// The user's keyring through the Secret Service when the program was built with it; otherwise
// a non-persistent memory store. kind "memory" always gives the memory store.
std::unique_ptr<CredentialStore> makeCredentialStore(std::string_view kind = {});

// What the settings dialog (beside the credential boxes) and `velbrook-cli settings` say when the
// store keeps nothing after exit; empty for a persistent store.
std::string CredentialStoreNotice(const CredentialStore& store);

// Reads the five credentials from the store into `out` (missing ones become "").
// False when the store could not be reached; *error tells why.
bool loadCredentials(CredentialStore& store, std::array<std::string, 5>& out, std::string* error = nullptr);

// Saves the five credentials as typed into the store (normalised; an empty one is removed) and
// puts the typed texts into `held`, as the settings dialog's OK does.
bool saveCredentials(CredentialStore& store, const std::array<std::string, 5>& typed, std::array<std::string, 5>& held,
                     std::string* error = nullptr);

}  // namespace velbrook
