// The store of converted texts behind the message tables.
#include "shell/toolbox/messages.h"

#include <string>
#include <unordered_map>

#include "platform/keys.h"

const char* cp437_text(std::string_view utf8) {
    // Node-based: the strings never move while the store grows.
    static std::unordered_map<std::string, std::string> kept;
    auto [at, added] = kept.try_emplace(std::string(utf8));
    if (added) at->second = cp437_from_utf8(utf8);
    return at->second.c_str();
}
