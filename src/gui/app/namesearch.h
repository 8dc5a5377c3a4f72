#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "core/database/name_index.h"
#include "gui/widgets/snapshotjob.h"

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace velbrook::gui {

struct AppContext;
class GridView;

// The list a found name opens: a horse's all runs, a jockey's rides or a trainer's runners on the
// day of their latest race, with the profile above.
class frmNameRuns final : public QWidget {
    Q_OBJECT

  public:
    frmNameRuns(AppContext& ctx, QWidget* parent = nullptr);
    void show(const NameView& view);
    GridView& grid() { return *m_grid; }
    QLabel& profile() { return *m_profile; }

  private:
    AppContext& m_ctx;
    QLabel* m_profile = nullptr;
    GridView* m_grid = nullptr;
};

// The main window's search box: part of a horse's, jockey's, trainer's or owner's name (any width,
// hiragana or katakana) lists the matches under it with kind and latest race. The index is built
// on a worker from the store and built again by rebuild() (after downloads); until it is ready the
// box says so.
class NameSearchBox final : public QWidget {
    Q_OBJECT

  public:
    explicit NameSearchBox(AppContext& ctx, QWidget* parent = nullptr);
    ~NameSearchBox() override;

    // Reads the store again in the background; the box answers from the old index meanwhile.
    void rebuild();
    bool building() const { return m_job.busy(); }
    bool ready() const { return m_index != nullptr; }

    QLineEdit& edit() { return *m_edit; }
    // The matches listed for the text typed (kind, name, latest race, code).
    QStandardItemModel& results() { return *m_model; }
    // Opens match `row` of the list, as Enter or a double-click does.
    void open(int row);
    // The window open(row) showed for a horse, jockey or trainer (nullptr before).
    frmNameRuns* runsWindow() const { return m_runs; }

  Q_SIGNALS:
    // An owner was opened: the owners' colours window lists them.
    void ownerOpened(const QString& code);

  private:
    void search(const QString& text);

    AppContext& m_ctx;
    QLineEdit* m_edit = nullptr;
    QCompleter* m_completer = nullptr;
    QStandardItemModel* m_model = nullptr;
    std::shared_ptr<const NameIndex> m_index;
    std::vector<const NameEntry*> m_found;
    SnapshotJob<std::shared_ptr<const NameIndex>> m_job;
    // Set when the build running is no longer wanted (a newer one, or the box goes): it ends early.
    std::shared_ptr<std::atomic<bool>> m_stop;
    QPointer<frmNameRuns> m_runs;
};

// Pictures for the documentation: `window` with the box's list open on a part of the first
// horse's name typed in hiragana (frmMain-search.png), and the list that horse opens
// (frmNameRuns.png). The number of pictures that could not be made.
int NameSearchShots(NameSearchBox& box, QWidget& window, const QString& dir);

}  // namespace velbrook::gui
