// The ids of the repeatable message box's dialog template and of its controls, for the
// resource script and the layout code alike; macros, since the resource compiler reads them.
#pragma once

#define RPT_DIALOG_ID 101
#define RPT_MESSAGE_TEXT_ID 1001
#define RPT_DONT_SHOW_ID 1002
#define RPT_OK_ID 3
#define RPT_YES_ID 4
#define RPT_NO_ID 5
#define RPT_CANCEL_ID 6
#define RPT_STOP_ID 7
#define RPT_IGNORE_ID 8
#define RPT_RETRY_ID 1004
