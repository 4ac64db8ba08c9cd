// The lock of the tool-bar configuration editor. The program keeps only a
// salted hash of the password (libsodium's crypto_pwhash_str form), never
// the word typed: it is hashed as soon as it is read, checked against the
// hash, and the caller's copy is wiped. The menus file carries the hash on
// its "Password:" line; the lock is a deterrent, for the file is plain text.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest password typed into the editor; a stored clear line may hold
// one more character (the old files' buffer).
inline constexpr size_t PASSWORD_MAX_TYPED = 8;
inline constexpr size_t PASSWORD_MAX_CLEAR_LINE = 9;

// Whether a lock is set.
bool menu_password_set();
// The stored hash ("" when no lock is set); what a menus file writes.
const char* menu_password_hash();
// Sets the lock to the hash of `typed` (an empty word removes the lock);
// false (the lock as it was) when hashing failed.
bool set_menu_password(const char* typed);
// Removes the lock.
void clear_menu_password();
// Whether `typed` is the password (false when no lock is set).
bool check_menu_password(const char* typed);
// A menus file's "Password:" value: a hash is taken as it stands; a value of
// at most 9 characters that is not one is an old clear password, hashed
// now (so the next save writes the hash). False for anything else, or when
// hashing failed. `staged` receives the hash; the lock is left alone.
struct StagedPassword {
    char hash[128];  // crypto_pwhash_STRBYTES bytes, NUL-terminated
};
bool stage_password_line(const char* value, size_t length, StagedPassword* staged);
// Makes a staged hash the lock.
void commit_staged_password(const StagedPassword& staged);
// Writes zeros over `n` bytes of a buffer that held a typed word.
void wipe_secret(void* buffer, size_t n);
