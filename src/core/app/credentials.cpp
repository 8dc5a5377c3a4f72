/*
 * Keeps the five account credentials outside the settings file. Each is normalised and then saved
 * to, or loaded from, a CredentialStore. That store is the Secret Service keyring when the program
 * is built with libsecret, and an in-process map otherwise. The scramble and unscramble pair
 * converts between ASCII letters and digits and a substituted half-width form, which is how older
 * settings files hold the values. loadCredentials and saveCredentials walk kCredentialKeys in
 * order, so element i of each array always pairs with key i.
 */
#include "core/app/credentials.h"

#include "core/text/fixed_width.h"
#include "core/text/utf8.h"
#include "core/text/width_conv.h"

#ifdef VELBROOK_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace velbrook {
namespace {

// Images of the three classes: digits at U+FF61, upper case after them, lower case after those.
constexpr char32_t kDigitBase = 0xFF61;
constexpr char32_t kUpperBase = kDigitBase + 10;
constexpr char32_t kLowerBase = kUpperBase + 26;
// Ten digits and 26 letters of each case fill 0xFF61..0xFF9E, so kImageEnd is 0xFF9F.
constexpr char32_t kImageEnd = kLowerBase + 26;  // one past the last image

// Only the bytes 'a'..'z' change, so the bytes of multi-byte UTF-8 characters pass through
// untouched.
std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

#ifdef VELBROOK_HAVE_LIBSECRET

// Built once, on the first call. The attribute list ends at the entry whose name is null, so
// entries are matched on the single "name" attribute, which holds the credential key.
const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.velbrook.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "name";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = nullptr;
        return s;
    }();
    return &schema;
}

// Returns false when no error occurred. Otherwise it copies the message, if asked to, and frees
// the GError, so callers must not touch err afterwards.
bool takeError(GError* err, std::string* error) {
    if (!err) return false;
    if (error) *error = std::string("Secret Service: ") + err->message;
    g_error_free(err);
    return true;
}

class SecretServiceCredentialStore : public CredentialStore {
  public:
    std::string name() const override { return "Secret Service"; }
    bool persistent() const override { return true; }

    // A lookup that finds nothing returns null with no GError, so this gives nullopt and leaves
    // *error empty. loadCredentials reads that as a missing value rather than a failure.
    std::optional<std::string> load(std::string_view key, std::string* error) override {
        GError* err = nullptr;
        std::string k(key);
        gchar* pw = secret_password_lookup_sync(credentialSchema(), nullptr, &err, "name", k.c_str(), nullptr);
        if (takeError(err, error)) return std::nullopt;
        if (!pw) return std::nullopt;
        std::string value(pw);
        secret_password_free(pw);
        return value;
    }

    bool save(std::string_view key, std::string_view value, std::string* error) override {
        GError* err = nullptr;
        std::string k(key);
        if (value.empty()) {
            secret_password_clear_sync(credentialSchema(), nullptr, &err, "name", k.c_str(), nullptr);
            return !takeError(err, error);
        }
        std::string v(value);
        std::string label = "Velbrook " + k;
        secret_password_store_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(), nullptr,
                                   &err, "name", k.c_str(), nullptr);
        return !takeError(err, error);
    }
};

#endif

}  // namespace

// Example: "Ab-3" maps A to U+FF6B, b to U+FF86 and 3 to U+FF64, and drops '-'. Unscrambling that
// result gives "Ab3".
std::string ScrambleCredential(std::string_view text) {
    std::string narrow = ToNarrow(Trim(text));
    std::string out;
    for (char c : narrow) {
        if (c >= '0' && c <= '9') {
            utf8::append(out, kDigitBase + static_cast<char32_t>(c - '0'));
        } else if (c >= 'A' && c <= 'Z') {
            utf8::append(out, kUpperBase + static_cast<char32_t>(c - 'A'));
        } else if (c >= 'a' && c <= 'z') {
            utf8::append(out, kLowerBase + static_cast<char32_t>(c - 'a'));
        }
    }
    return out;
}

// There is no Trim here, but any code point outside the three ranges, spaces included, is dropped
// anyway.
std::string UnscrambleCredential(std::string_view text) {
    std::string narrow = ToNarrow(text);
    std::string out;
    std::size_t i = 0;
    while (i < narrow.size()) {
        const utf8::Char ch = utf8::decodeAt(narrow, i);
        i += ch.size;
        const char32_t cp = ch.cp;
        if (cp >= kDigitBase && cp < kUpperBase) {
            out += static_cast<char>('0' + (cp - kDigitBase));
        } else if (cp >= kUpperBase && cp < kLowerBase) {
            out += static_cast<char>('A' + (cp - kUpperBase));
        } else if (cp >= kLowerBase && cp < kImageEnd) {
            out += static_cast<char>('a' + (cp - kLowerBase));
        }
    }
    return out;
}

// Example: index 0 with " abc-1 " gives "ABC-1". Any other index gives "abc-1".
std::string NormalizeCredential(std::size_t index, std::string_view text) {
    std::string v = ToNarrow(Trim(text));
    return index == 0 ? upperAscii(std::move(v)) : v;
}

// The map's std::less<> comparator lets find take the string_view key without building a
// std::string.
std::optional<std::string> MemoryCredentialStore::load(std::string_view key, std::string* error) {
    if (m_unavailable) {
        if (error) *error = "memory store switched off";
        return std::nullopt;
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::save(std::string_view key, std::string_view value, std::string* error) {
    if (m_unavailable) {
        if (error) *error = "memory store switched off";
        return false;
    }
    // Removing a key that is not stored still succeeds.
    if (value.empty()) {
        auto it = m_values.find(key);
        if (it != m_values.end()) m_values.erase(it);
    } else {
        m_values.insert_or_assign(std::string(key), std::string(value));
    }
    return true;
}

bool haveSecretService() {
#ifdef VELBROOK_HAVE_LIBSECRET
    return true;
#else
    return false;
#endif
}

// When built with libsecret, every kind other than "memory" selects the keyring. Without it, kind
// is ignored.
std::unique_ptr<CredentialStore> makeCredentialStore(std::string_view kind) {
#ifdef VELBROOK_HAVE_LIBSECRET
    if (kind != "memory") return std::make_unique<SecretServiceCredentialStore>();
#else
    (void)kind;
#endif
    return std::make_unique<MemoryCredentialStore>(false);
}

std::string CredentialStoreNotice(const CredentialStore& store) {
    if (store.persistent()) return {};
    return "キーリングが使えないため、PATの設定は保存されません。入力した値は終了まで有効で、"
           "次回の起動時には設定ファイルにある以前の値（なければ空欄）に戻ります。";
}

// One failing key does not stop the loop: the others are still read, and *error keeps the message
// of the last failure.
bool loadCredentials(CredentialStore& store, std::array<std::string, 5>& out, std::string* error) {
    bool ok = true;
    for (std::size_t i = 0; i < kCredentialKeys.size(); ++i) {
        std::string why;
        std::optional<std::string> v = store.load(kCredentialKeys[i], &why);
        if (!why.empty()) {
            ok = false;
            if (error) *error = why;
        }
        out[i] = v ? NormalizeCredential(i, *v) : std::string();
    }
    return ok;
}

// held receives the normalised value, not the raw typed text. Each failing save writes its message
// into *error, so a later failure replaces an earlier one.
bool saveCredentials(CredentialStore& store, const std::array<std::string, 5>& typed, std::array<std::string, 5>& held,
                     std::string* error) {
    bool ok = true;
    for (std::size_t i = 0; i < kCredentialKeys.size(); ++i) {
        std::string v = NormalizeCredential(i, typed[i]);
        if (!store.save(kCredentialKeys[i], v, error)) ok = false;
        held[i] = std::move(v);
    }
    return ok;
}

}  // namespace velbrook
