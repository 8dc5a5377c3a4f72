/*
 * Implements the print command, which writes the grid that the grid command would produce as a
 * one-page PDF. runPrint first runs runGrid with a Context whose grid callback captures the Grid
 * itself. It then opens a session for the printer settings and, for a race key, the race's print
 * title, and renders the PDF in an offscreen Qt application. A build without the render support
 * only reports that and exits 1.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "commands.h"
#include "core/app/settings.h"
#include "core/race/load_race.h"
#include "core/store/store_layout.h"
#include "grid_command.h"

#ifdef VELBROOK_HAVE_RENDER
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "render/print_page.h"
#endif

namespace velbrook::cli {

namespace {

struct PrintArgs {
    GridArgs grid;
    std::string pdf;
};

int runPrint(Context& ctx, const PrintArgs& args) {
#ifndef VELBROOK_HAVE_RENDER
    (void)args;
    ctx.err << "velbrook-cli print: this build has no PDF output (it was built without Qt 6 Gui)\n";
    return 1;
#else
    // The grid the grid command would print, with the same checks and messages.
    std::optional<Grid> grid;
    // The inner Context shares the caller's home and streams, so runGrid's checks and messages
    // appear unchanged; the grid it hands over is stored in the optional.
    Context inner{ctx.home, ctx.out, ctx.err, [&grid](const Grid& g) { grid = g; }};
    // A non-zero code from runGrid is passed through as this command's own result.
    if (const int code = runGrid(inner, args.grid); code != 0) return code;
    if (!grid) {
        ctx.err << "velbrook-cli print: nothing to print\n";
        return 1;
    }
    auto rs = OpenReadSession(ctx, "print");
    if (!rs) return 1;
    Session& session = *rs->session;
    LoadPrinterSettings(session.ini(), session.settings());
    // A race's grid prints under the race's title; a day's or the owners' grid under none.
    const std::string& key = args.grid.key;
    std::string title;
    if (IsRaceKey(key)) title = LoadRace(session.folders(), session.settings(), RaceDayDir(key), key).printTitle;

    // Fonts and painting need an application object; no display is needed. Qt's notes about the
    // desktop it does not need stay off the command's output.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Only critical and fatal Qt messages are written, and they go straight to stderr rather than
    // to ctx.err.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    // Qt requires argc and argv to stay valid for the whole life of the application object, so
    // they live in this scope alongside it.
    int argc = 1;
    char name[] = "velbrook-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const render::GridPicture picture(*grid, render::DefaultGridStyle(*grid));
    QString why;
    if (!render::WritePdf(QString::fromStdString(args.pdf), picture, PrintChoicesOf(session.settings()),
                          QString::fromStdString(title), &why)) {
        ctx.err << "velbrook-cli print: cannot write " << args.pdf << ": " << why.toStdString() << "\n";
        return 1;
    }
    // On success, only the PDF path is written to the output.
    ctx.out << args.pdf << "\n";
    return 0;
#endif
}

}  // namespace

void addPrintCommand(CLI::App& app, CommandBody& chosen) {
    auto args = std::make_shared<PrintArgs>();
    CLI::App* sub = addSubcommand(app, "print",
                                  "write a grid the grid command prints (same NAME, KEY and options) as a one-page "
                                  "PDF with the race's title, placed as the print preview's choices in the "
                                  "settings file say");
    addGridArguments(*sub, args->grid, false);
    sub->add_option("--pdf", args->pdf, "the PDF file to write (replaced whole, or left as it was)")
        ->required()
        ->type_name("FILE");
    sub->callback([&chosen, args] { chosen = [args](Context& ctx) { return runPrint(ctx, *args); }; });
}

}  // namespace velbrook::cli
