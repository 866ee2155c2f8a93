// fieldday-save: shows and edits a saved progress record as JSON, for testers and support.
#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/GameDataJson.h"
#include "model/RecordStore.h"

namespace {

constexpr const char* kUsage =
    "usage: fieldday-save show FILE\n"
    "       fieldday-save set FILE field=value [field=value ...]\n"
    "       fieldday-save restore FROM TO\n"
    "       fieldday-save --help\n"
    "\n"
    "show  prints the progress record in FILE as JSON (a musicVolume that is not a number\n"
    "      shows as \"NaN\", \"Infinity\" or \"-Infinity\").\n"
    "set   changes fields of the record in FILE and saves it; a missing FILE starts from the\n"
    "      defaults. Every assignment is checked before anything is written.\n"
    "restore  writes the record in FROM (such as a GameData.unreadable-... file the game kept\n"
    "      aside) to TO, replacing it; FROM must read as a progress record.\n"
    "\n"
    "fields: modeUnlocked mode1_Level mode3_Level mode5_Level mode7_Level mode9_Level rank\n"
    "        coins control (whole numbers), musicVolume (number), termsAccepted (true/false)\n"
    "\n"
    "exit status: 0 done, 1 FILE or a value refused, 2 bad usage\n";

// Prints the message, then the usage text, to stderr. An empty message gives the usage text alone,
// as for a call without arguments; the returned 2 becomes the exit status.
int usageError(std::string_view message) {
    if (!message.empty()) fmt::print(stderr, "fieldday-save: {}\n", message);
    fmt::print(stderr, "{}", kUsage);
    return 2;
}

int show(const std::string& file) {
    std::string why;
    auto record = fd::loadRecordFile(file, &why);
    if (!record) {
        // No record and no reason together mean that the file does not exist, so the reason is
        // supplied here.
        if (why.empty()) why = "cannot read: no such file";
        fmt::print(stderr, "{}: {}\n", file, why);
        return 1;
    }
    // ordered_json keeps the fields in the order they are added; a plain json object would sort
    // them by name.
    nlohmann::ordered_json j = *record;
    fmt::print("{}\n", j.dump(2));
    return 0;
}

// Applies the edits to a record in memory and writes the file once, after the last edit is
// accepted. If the second of two edits is refused, the first is not saved either.
int set(const std::string& file, const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string why;
    fd::GameData record;
    if (auto loaded = fd::loadRecordFile(file, &why)) {
        record = *loaded;
    } else if (!why.empty()) {
        // Only a missing file may fall through with the default record. Going on after a file that
        // failed to load would replace its contents with defaults.
        fmt::print(stderr, "{}: {}; left unchanged\n", file, why);
        return 1;
    }
    for (const auto& [field, value] : edits) {
        if (!fd::setGameDataField(record, field, value, &why)) {
            fmt::print(stderr, "{}: {}; nothing written\n", file, why);
            return 1;
        }
    }
    if (!fd::saveRecordFile(file, record, &why)) {
        fmt::print(stderr, "{}: {}\n", file, why);
        return 1;
    }
    return 0;
}

// Loads FROM completely before TO is touched, so an unreadable source cannot cost the target its
// contents. Unlike in set, a missing source is an error here and not a reason to use defaults.
int restore(const std::string& from, const std::string& to) {
    std::string why;
    auto record = fd::loadRecordFile(from, &why);
    if (!record) {
        if (why.empty()) why = "cannot read: no such file";
        fmt::print(stderr, "{}: {}; {} left unchanged\n", from, why, to);
        return 1;
    }
    if (!fd::saveRecordFile(to, *record, &why)) {
        fmt::print(stderr, "{}: {}\n", to, why);
        return 1;
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    // Help is recognised only as the sole argument: "show --help" looks for a file named "--help".
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        fmt::print("{}", kUsage);
        return 0;
    }
    if (args.empty()) return usageError("");
    const std::string& command = args[0];
    if (command == "show") {
        if (args.size() != 2) return usageError("show takes exactly one FILE");
        return show(args[1]);
    }
    if (command == "set") {
        if (args.size() < 3) return usageError("set takes a FILE and at least one field=value");
        std::vector<std::pair<std::string, std::string>> edits;
        for (size_t i = 2; i < args.size(); ++i) {
            auto eq = args[i].find('=');
            // An empty field name is refused here, but an empty value is not: "coins=" goes on to
            // setGameDataField with "".
            if (eq == std::string::npos || eq == 0) {
                return usageError(fmt::format("'{}' is not field=value", args[i]));
            }
            // The split is at the first '=', so "a=b=c" gives the field "a" and the value "b=c".
            edits.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
        }
        return set(args[1], edits);
    }
    if (command == "restore") {
        if (args.size() != 3) return usageError("restore takes FROM and TO");
        return restore(args[1], args[2]);
    }
    return usageError(fmt::format("unknown command '{}'", command));
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write should fail with a reason, not kill the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // Turns a standard exception from any command into a message and status 1; uncaught, it would
    // end the program through std::terminate.
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        fmt::print(stderr, "fieldday-save: {}\n", e.what());
        return 1;
    }
}
