#include "platform/storage/settings.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

using Values = std::map<std::string, int, std::less<>>;

std::optional<int> asInt32(const nlohmann::json& value) {
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(high)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (number >= low && number <= high) return static_cast<int>(number);
    }
    return std::nullopt;
}

// Fills values from the file's text, or says what is wrong with it.
std::optional<std::string> parse(const std::string& text, Values& values) {
    std::string error;
    const auto parsed = parseJsonText(text, error);
    if (!parsed) return "not valid JSON (" + error + ")";
    const auto& json = *parsed;
    if (!json.is_object()) return "not a JSON object";
    for (const auto& [key, value] : json.items()) {
        auto number = asInt32(value);
        if (!number) return "the value of \"" + key + "\" is not a 32-bit integer";
        values.emplace(key, *number);
    }
    return std::nullopt;
}

std::string serialise(const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) json[key] = value;
    // Keys come from scene data; a stray invalid UTF-8 byte must not stop the save.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void Settings::load() {
    const auto state = storage::inspect(file_);
    if (state.kind == storage::PathState::Missing) return;
    std::string why;
    auto text = storage::readFile(file_, &why);
    if (!text) {
        // What a file holds is kept: nothing is written over it this session. Something that is
        // not a file holds no values, and writes over it simply fail.
        held_ = state.kind != storage::PathState::NotAFile;
        log::warning("Settings file '" + file_.string() + "' cannot be read (" + why +
                     (held_ ? "); using defaults, and changes are not saved until it can be read "
                              "at the next start"
                            : "); using defaults"));
        return;
    }
    Values values;
    if (auto problem = parse(*text, values)) {
        log::warning("Settings file '" + file_.string() + "' is damaged (" + *problem +
                     "); using defaults");
        return;
    }
    values_ = std::move(values);
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void Settings::setInt(std::string_view key, int value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (found->second != value) {
        found->second = value;
    } else {
        return;
    }
    markChanged();
}

bool Settings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::deleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    markChanged();
}

void Settings::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    markChanged();
}

void Settings::markChanged() {
    dirty_ = true;
    writeFailed_ = false;
    lastWrite_ = {};  // the next save holds this change and all before it
}

bool Settings::dirty() const {
    lastWrite_.wait();
    return dirty_ || lastWrite_.failed();
}

void Settings::takeWriteOutcome() {
    if (!lastWrite_.done()) return;
    if (lastWrite_.failed()) {
        dirty_ = true;
        writeFailed_ = true;
    }
    lastWrite_ = {};
}

void Settings::save() {
    takeWriteOutcome();
    // After a failed write (a full disk, say) the next change retries, not every frame.
    if (!dirty_ || writeFailed_ || held_) return;
    lastWrite_ = storage::writeFileAtomicSoon(file_, serialise(values_));
    dirty_ = false;
}

}  // namespace platform
