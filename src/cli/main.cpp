#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "version/version.h"

namespace {

// The program's help lists every command with its arguments as the command line takes them;
// a command's help starts with the same line, then describes each argument and option.
class HelpFormatter final : public CLI::Formatter {
  public:
    // "KEY [--format tsv|json] [--panels]"
    static std::string arguments(const CLI::App& app) {
        std::string text;
        const auto add = [&text](const std::string& part, bool required) {
            text += (text.empty() ? "" : " ") + (required ? part : "[" + part + "]");
        };
        const auto isHelp = [&app](const CLI::Option* o) { return o == app.get_help_ptr(); };
        for (const CLI::Option* o : app.get_options()) {
            if (o->get_positional()) add(o->get_name(), o->get_required());
        }
        for (const CLI::Option* o : app.get_options()) {
            if (o->get_positional() || isHelp(o)) continue;
            std::string part = o->get_name();
            if (!o->get_type_name().empty()) part += " " + o->get_type_name();  // not a flag
            add(part, o->get_required());
        }
        return text;
    }

    std::string make_usage(const CLI::App* app, std::string) const override {
        const CLI::App* parent = app->get_parent();
        if (!parent) return "usage: " + app->get_name() + " [--home DIR] COMMAND [ARGS...]\n";
        const std::string args = arguments(*app);
        // A command of a command ("predict day") is named with the commands above it.
        std::string path = app->get_name();
        const CLI::App* root = parent;
        for (; root->get_parent(); root = root->get_parent()) path = root->get_name() + " " + path;
        return "\nusage: " + root->get_name() + " [--home DIR] " + path + (args.empty() ? "" : " ") + args + "\n";
    }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (app->get_parent()) return CLI::Formatter::make_help(app, name, mode);
        std::string text = app->get_name() + " " + VELBROOK_VERSION + " - " + app->get_description() + "\n\n" +
                           make_usage(app, name) + "\n" +
                           "global options:\n"
                           "  --home DIR   program folder (default $VELBROOK_HOME, else $XDG_DATA_HOME/velbrook)\n"
                           "  --help       this text\n"
                           "  --version    the program's version and the commit it was built from\n\n"
                           "commands:\n";
        for (const CLI::App* sub : app->get_subcommands([](const CLI::App*) { return true; })) {
            const std::string args = arguments(*sub);
            text +=
                "  " + sub->get_name() + (args.empty() ? "" : " ") + args + "\n      " + sub->get_description() + "\n";
        }
        return text;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using velbrook::cli::CommandBody;
    using velbrook::cli::Context;

    CLI::App app("headless access to the Velbrook racing data store", "velbrook-cli");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->label("Positionals", "Arguments");
    app.formatter(formatter);
    app.set_help_flag("-h,--help", "this text");
    app.set_version_flag("--version", velbrook::VersionLine("velbrook-cli"),
                         "the program's version and the commit it was built from");
    Context ctx{{}, std::cout, std::cerr};
    app.add_option("--home", ctx.home, "program folder (default $VELBROOK_HOME, else $XDG_DATA_HOME/velbrook)")
        ->type_name("DIR");
    CommandBody chosen;
    velbrook::cli::addCommands(app, chosen);
    app.require_subcommand(0, 1);
    // After the commands are added, so that only the program's own arguments may be left over:
    // an unknown command is reported below.
    app.allow_extras();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        const std::vector<CLI::App*> given = app.get_subcommands();
        const std::string command = given.empty() ? "" : " " + given.front()->get_name();
        std::cerr << "velbrook-cli" << command << ": " << e.what() << "\n"
                  << "(see velbrook-cli" << command << " --help)\n";
        return 2;
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        std::cerr << "velbrook-cli: unknown " << (extra.front().rfind('-', 0) == 0 ? "option" : "command") << " '"
                  << extra.front() << "' (see --help)\n";
        return 2;
    }
    if (!chosen) {
        std::cerr << app.help();
        return 2;
    }
    int code = 1;
    try {
        code = chosen(ctx);
    } catch (const std::exception& e) {
        std::cerr << "velbrook-cli: " << e.what() << "\n";
    }
    // What a command printed counts only when it reached its reader: a full disk or a closed
    // pipe behind standard output is a failure, whatever the command made of its work.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        const int err = errno;
        std::cerr << "velbrook-cli: cannot write the output" << (err ? std::string(": ") + std::strerror(err) : "")
                  << "\n";
        return 1;
    }
    return code;
}
