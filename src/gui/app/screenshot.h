#pragma once

#include <QString>

namespace velbrook::gui {

struct AppContext;
class frmMain;

// The screenshot run: the newest meeting day of the store and its first race picked in the main
// window, the windows that have a picture to show opened beside it (the bet list with the last
// bet file read in, the vote log with its balance), then every visible window
// saved as DIR/<window name>.png, the race window once more on each of its other filled tabs
// as DIR/frmRACE-<tab>.png (results, payouts, pedigree, owners), and the odds window, when the
// race has odds, on its trifecta matrix, trifecta popularity list and movement chart as
// DIR/frmODDS-<tab>.png (trifecta, popular, movement). Returns the exit code (1 when a picture
// could not be saved).
int TakeScreenshots(AppContext& ctx, frmMain& main, const QString& dir);

}  // namespace velbrook::gui
