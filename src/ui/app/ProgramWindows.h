#pragma once

#include "shell/AppContext.h"

namespace zozir {

// The one list of windows in their creation order (after the login), and the one place where
// they are connected to each other: windows ask for other windows through signals and
// WindowIds; here each request meets the window that answers it.
void registerWindows(AppContext &context);

// What the operator is told once he is in: the products running low.
void startupChecks(AppContext &context);

} // namespace zozir
