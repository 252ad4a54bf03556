#pragma once
// The rules every resource table keeps, checked by the list reader on what it parsed and by the
// publisher before it writes anything.
#include "ResourceTable.h"

namespace bundles {

// Every name is clean text; group keys, unit names, dependencies and file names name files beside
// the list, so each is a plain file name; no group key, asset, unit or file comes twice; and no file
// record takes the list's own name. A broken rule raises a BundleListError naming the culprit.
void CheckTable(const ResourceTable& table);

}  // namespace bundles
