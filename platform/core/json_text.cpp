/*
 * Loads JSON from text or a file and hands parse errors back as messages. readJsonFile takes in
 * the whole file and passes it to parseJsonText, which scans the nesting depth before the library
 * parses. Both kinds of refusal are placed by lineAndColumn, so they read alike.
 */
#include "platform/core/json_text.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string lineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens one level too many, or npos.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" doesn't end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counted before the test: the 100th level passes, the 101st bracket is reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer may take this below zero; the parser refuses such text.
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
    if (const auto at = tooDeepAt(text); at != std::string_view::npos) {
        error = lineAndColumn(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message reads "... at line L, column C: why"; keep the why.
        const std::string what = e.what();
        const auto why = what.find(": ", what.find("column"));
        // The library counts bytes from 1, so byte 5 is offset 4; 0 must not wrap round.
        const std::size_t end = e.byte == 0 ? 0 : e.byte - 1;
        error = lineAndColumn(text, end) + ": " +
                (why == std::string::npos ? what : what.substr(why + 2));
        return std::nullopt;
    }
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps the bytes unconverted, so error positions match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    // A device or a pipe in the content folder would be read for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot read " + file.string() + ": not a regular file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return parseJsonText(text.str(), error);
}

}  // namespace platform
