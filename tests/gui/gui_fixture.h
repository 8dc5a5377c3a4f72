#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QTreeWidget>
#include <memory>

#include "core/race/race_store_fixture.h"
#include "demo/demo_store.h"
#include "feed/feed_jv_link.h"
#include "gui/app/appcontext.h"
#include "gui/app/frmmain.h"
#include "scripted_dialogs.h"

namespace velbrook::gui::guitest {

// A store in a temporary program folder, its session (clock: 2024-05-26 12:00), scripted dialogs
// and the context a window is built with. Each window gets a stand-in control over the program
// folder's feed.
struct GuiStore {
    velbrook::testing::RaceStore store;
    ScriptedDialogs dialogs;
    AppContext ctx{store.session(), dialogs,
                   [this](QWidget*) -> std::unique_ptr<JvLink> {
                       return std::make_unique<FeedJvLink>(feedSettingsPath(store.root()));
                   },
                   false};

    // A day with races of these courses and race numbers (RA files only).
    void day(const std::string& date, const std::vector<std::pair<std::string, int>>& races, int tosu = 8) {
        for (const auto& [course, number] : races) {
            auto k = velbrook::testing::RaceStore::key(date, course, number);
            store.put(RaceArea::Race, "RA", k.key(), demo::buildRA(velbrook::testing::RaceStore::race(k, tosu)));
        }
    }

    // A real picture where the owner's colours of this owner belong.
    void colours(const std::string& ownerCode) {
        StorePath p = OwnerColoursPath(store.folders(), ownerCode);
        std::filesystem::create_directories(std::filesystem::path(p.path).parent_path());
        QImage img(24, 24, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(QString::fromStdString(p.path), "BMP");
    }
};

// A demo store in home for the weekend of 25/26 May 2024 (no earlier weeks), as `velbrook-cli demo`
// makes it; empty when made, else why not.
inline std::string MakeDemoStore(const QString& home) {
    qputenv("VELBROOK_CREDENTIAL_STORE", "memory");
    demo::DemoStoreOptions options;
    options.home = home.toStdString();
    options.now = LocalDateTime{2024, 5, 27, 0, 0, 0};
    options.world.weeks = 0;
    return demo::CreateDemoStore(options).error;
}

// Points the store's folder settings at the demo store in home.
inline void UseDemoStore(GuiStore& g, const QString& home) {
    Settings& s = g.store.settings();
    const QDir dir(home);
    s.Dir[0] = dir.filePath(QStringLiteral("JRA-VAN/RACE")).toStdString() + "/";
    s.Dir[1] = dir.filePath(QStringLiteral("JRA-VAN/MASTER")).toStdString() + "/";
    s.Dir[2] = dir.filePath(QStringLiteral("JRA-VAN/ODDS")).toStdString() + "/";
    g.store.session().refreshFolders();
}

// A main window on the demo store in home, its newest meeting day listed.
struct DemoMainWindow {
    std::unique_ptr<GuiStore> g = std::make_unique<GuiStore>();
    std::unique_ptr<frmMain> w;

    explicit DemoMainWindow(const QString& home) {
        UseDemoStore(*g, home);
        w = std::make_unique<frmMain>(g->ctx);
        w->show();
        w->showNewestRace();
    }

    int runners(int row) const { return w->raceList().topLevelItem(row)->text(4).toInt(); }
    QString keyOf(int row) const { return w->raceList().topLevelItem(row)->text(8); }
    // Rows of the race list with this many runners.
    QList<int> racesOf(int count) const {
        QList<int> rows;
        for (int r = 0; r < w->raceList().topLevelItemCount(); ++r) {
            if (runners(r) == count) rows << r;
        }
        return rows;
    }
};

}  // namespace velbrook::gui::guitest
