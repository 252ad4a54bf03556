/*
 * Writes one log line per frame step.
 */
#include "LoadPanel.h"

#include "log/Log.h"

namespace host {

void LoadPanel::EachFrame() { Log::LogPrint("loading per "); }

}  // namespace host
