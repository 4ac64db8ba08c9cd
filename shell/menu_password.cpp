// The editor's lock: a crypto_pwhash_str hash (Argon2id, interactive cost)
// and its verification; the typed words pass through and are wiped.
#include "shell/menu_password.h"

#include <sodium.h>

#include <cstring>
#include <string_view>

namespace {

// commit_staged_password copies sizeof stored_hash bytes out of this array, so the two sizes must
// agree.
static_assert(sizeof(StagedPassword::hash) == crypto_pwhash_STRBYTES);

// "" while no lock is set.
char stored_hash[crypto_pwhash_STRBYTES];

bool sodium_ready() {
    // The static local runs sodium_init on the first call only; a failure is remembered, and every
    // later call answers false.
    static const int state = sodium_init();
    return state >= 0;
}

bool hash_word(const char* word, size_t length, char* out) {
    if (!sodium_ready()) return false;
    // Each call draws a fresh salt, so the same word hashes differently each time and can only be
    // checked by crypto_pwhash_str_verify.
    return crypto_pwhash_str(out, word, length, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                             crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

// The form crypto_pwhash_str writes: "$argon2" and a known parameter line,
// shorter than its buffer, without blanks or control bytes.
bool looks_like_hash(std::string_view value) {
    // At most 127 characters pass, which leaves room for the NUL in the 128-byte buffer.
    if (value.size() >= crypto_pwhash_STRBYTES || !value.starts_with("$argon2")) return false;
    for (char c : value)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

}  // namespace

bool menu_password_set() { return stored_hash[0] != 0; }

const char* menu_password_hash() { return stored_hash; }

void clear_menu_password() { sodium_memzero(stored_hash, sizeof stored_hash); }

bool set_menu_password(const char* typed) {
    const size_t length = typed ? std::strlen(typed) : 0;
    if (length == 0) {
        clear_menu_password();
        return true;
    }
    // Hashing goes into a local buffer, so a failure leaves stored_hash untouched.
    char hash[crypto_pwhash_STRBYTES] = {};
    if (!hash_word(typed, length, hash)) return false;
    std::memcpy(stored_hash, hash, sizeof stored_hash);
    return true;
}

bool check_menu_password(const char* typed) {
    if (!menu_password_set() || !typed || !sodium_ready()) return false;
    return crypto_pwhash_str_verify(stored_hash, typed, std::strlen(typed)) == 0;
}

bool stage_password_line(const char* value, size_t length, StagedPassword* staged) {
    std::memset(staged->hash, 0, sizeof staged->hash);
    const std::string_view text(value, length);
    if (looks_like_hash(text)) {
        std::memcpy(staged->hash, value, length);
        // The call gives 0 for these cost settings, 1 for others and -1 for a malformed hash. Only
        // -1 is refused, and such a value is not retried as a clear word: "$argon2" alone fails
        // here despite its 7 characters.
        if (sodium_ready() && crypto_pwhash_str_needs_rehash(staged->hash, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                             crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0)
            return true;
        std::memset(staged->hash, 0, sizeof staged->hash);
        return false;
    }
    if (length == 0 || length > PASSWORD_MAX_CLEAR_LINE) return false;
    // The unsigned comparison lets accented bytes from 0x80 up through.
    for (char c : text)
        if (static_cast<unsigned char>(c) < ' ') return false;
    return hash_word(value, length, staged->hash);
}

// read_menus_file calls this only after the new bar is built, so a refused file keeps the old
// lock.
void commit_staged_password(const StagedPassword& staged) {
    std::memcpy(stored_hash, staged.hash, sizeof stored_hash);
}

void wipe_secret(void* buffer, size_t n) {
    // Unlike a plain memset, sodium_memzero is not optimised away when the buffer is never read
    // again.
    if (buffer && n) sodium_memzero(buffer, n);
}
