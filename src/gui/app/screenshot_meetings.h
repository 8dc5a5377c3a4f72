#pragma once

#include <QString>

namespace velbrook::gui {

class frmMain;

// The special registration, meeting information, payouts and owners' colours windows opened from
// the main window's buttons and filled as a user would leave them: the newest day with special
// registrations and its first race, the newest racing day's changes and payouts, every owner.
void OpenMeetingWindows(frmMain& main);
// Their other tabs, as DIR/<window>-<tab>.png. Returns the number of pictures not saved.
int MeetingWindowTabShots(frmMain& main, const QString& dir);

}  // namespace velbrook::gui
