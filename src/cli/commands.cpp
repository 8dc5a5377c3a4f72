/*
 * Registers each sub-command with the CLI11 parser and supplies the helpers the registrations
 * share. addSubcommand sets each sub-command's help flag and last-value-wins policy. parseCount is
 * the number reader behind addCountOption, whose validator refuses bad text during parsing and
 * whose callback stores the value. addCheckedOption does the same for string options held in a
 * std::optional.
 */
#include "commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

namespace velbrook::cli {

void addCommands(CLI::App& app, CommandBody& chosen) {
    addSettingsCommand(app, chosen);
    addFeedSettingsCommand(app, chosen);
    addDemoFeedCommand(app, chosen);
    addRaceCommand(app, chosen);
    addGridCommand(app, chosen);
    addPrintCommand(app, chosen);
    addDaysCommand(app, chosen);
    addRacesCommand(app, chosen);
    addRecordCommand(app, chosen);
    addDownloadCommand(app, chosen);
    addRaceDayCommand(app, chosen);
    addMeetingsCommand(app, chosen);
    addDemoCommand(app, chosen);
    addOddsMovementCommand(app, chosen);
    addWatchCommand(app, chosen);
    addPredictCommand(app, chosen);
    addTablesCommand(app, chosen);
    addBetsCommand(app, chosen);
    addVoteLogCommand(app, chosen);
    addExportCommand(app, chosen);
    addFindCommand(app, chosen);
}

CLI::App* addSubcommand(CLI::App& app, const std::string& name, const std::string& summary) {
    CLI::App* sub = app.add_subcommand(name, summary);
    sub->set_help_flag("-h,--help", "print this help");
    // option_defaults affects only options added to this sub-command after this call, so
    // registrations add their options after addSubcommand returns.
    sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return sub;
}

std::optional<long long> parseCount(std::string_view text, long long lo, long long hi) {
    // The digit test runs first because from_chars would accept a leading minus sign; an empty
    // string is refused here too.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A digit string too long for long long makes from_chars report an error. Examples:
    // parseCount("018", 1, 18) gives 18, while "0" with lo 1 gives nothing.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

CLI::Option* addCountOption(CLI::App& sub, const std::string& name, std::function<void(long long)> store, long long lo,
                            long long hi, const std::string& description) {
    const std::string takes = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return sub
        .add_option_function<std::string>(
            name, [store, lo, hi](const std::string& v) { store(parseCount(v, lo, hi).value_or(lo)); }, description)
        ->type_name("N")
        ->check(CLI::Validator(
            [lo, hi, takes](std::string& v) {
                return parseCount(v, lo, hi) ? std::string() : "expects " + takes + ", got '" + v + "'";
            },
            ""));
}

CLI::Option* addCheckedOption(CLI::App& sub, const std::string& name, std::optional<std::string>& target,
                              const std::string& typeName, std::function<bool(const std::string&)> accept,
                              const std::string& takes, const std::string& description) {
    // The target stays empty when the option is absent, so bodies can tell an omitted option from
    // one that was given.
    return sub.add_option(name, target, description)
        ->type_name(typeName)
        ->check(CLI::Validator(
            [accept = std::move(accept), takes](std::string& v) {
                return accept(v) ? std::string() : "expects " + takes + ", got '" + v + "'";
            },
            ""));
}

}  // namespace velbrook::cli
