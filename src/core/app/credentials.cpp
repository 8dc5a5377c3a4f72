#include "app/credentials.h"

#include "text/fixed_width.h"

#ifdef VELBROOK_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace velbrook {
namespace {

// Images of the three classes: digits at U+FF61, upper case after them, lower case after those.
constexpr char32_t kDigitBase = 0xFF61;
constexpr char32_t kUpperBase = kDigitBase + 10;
constexpr char32_t kLowerBase = kUpperBase + 26;
constexpr char32_t kImageEnd = kLowerBase + 26;  // one past the last image

// Decodes one UTF-8 sequence at s[i], advancing i; a broken sequence gives U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xC0 ? -1 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space to their narrow forms. Credentials
// are typed through an IME often enough that full-width digits and letters turn up.
std::string narrowAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = nextCodePoint(text, i);
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp = cp - 0xFF01 + 0x21;
        if (cp == 0x3000) cp = ' ';
        appendUtf8(out, cp);
    }
    return out;
}

std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

#ifdef VELBROOK_HAVE_LIBSECRET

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

std::string ScrambleCredential(std::string_view text) {
    std::string narrow = narrowAscii(Trim(text));
    std::string out;
    for (char c : narrow) {
        if (c >= '0' && c <= '9') {
            appendUtf8(out, kDigitBase + static_cast<char32_t>(c - '0'));
        } else if (c >= 'A' && c <= 'Z') {
            appendUtf8(out, kUpperBase + static_cast<char32_t>(c - 'A'));
        } else if (c >= 'a' && c <= 'z') {
            appendUtf8(out, kLowerBase + static_cast<char32_t>(c - 'a'));
        }
    }
    return out;
}

std::string UnscrambleCredential(std::string_view text) {
    std::string narrow = narrowAscii(text);
    std::string out;
    std::size_t i = 0;
    while (i < narrow.size()) {
        char32_t cp = nextCodePoint(narrow, i);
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

std::string NormalizeCredential(std::size_t index, std::string_view text) {
    std::string v = narrowAscii(Trim(text));
    return index == 0 ? upperAscii(std::move(v)) : v;
}

std::optional<std::string> MemoryCredentialStore::load(std::string_view key, std::string* error) {
    if (unavailable_) {
        if (error) *error = "memory store switched off";
        return std::nullopt;
    }
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::save(std::string_view key, std::string_view value, std::string* error) {
    if (unavailable_) {
        if (error) *error = "memory store switched off";
        return false;
    }
    if (value.empty()) {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    } else {
        values_.insert_or_assign(std::string(key), std::string(value));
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

std::unique_ptr<CredentialStore> makeCredentialStore(std::string_view kind) {
#ifdef VELBROOK_HAVE_LIBSECRET
    if (kind != "memory") return std::make_unique<SecretServiceCredentialStore>();
#else
    (void)kind;
#endif
    return std::make_unique<MemoryCredentialStore>(false);
}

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
