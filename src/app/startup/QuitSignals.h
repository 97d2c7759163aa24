#pragma once
// SIGTERM, SIGINT and SIGHUP end the player the way closing its window does: the event loop
// quits, the settings are written and the run's report too. A session that logs out, or a
// script that stops the player, loses nothing.

class QCoreApplication;

namespace kv::app {

// Call once, after the application object exists. False when the signals cannot be watched.
bool quitOnTerminationSignals(QCoreApplication& app);

}  // namespace kv::app
