#include "AppContext.h"
#include "TAboutBox.h"
#include "TMainForm.h"
#include "Tfrm_ayarlar.h"
#include "WindowRegistry.h"

namespace zozir {

// The windows in the order they are created after the login. Windows read each other and the
// data module's current rows as they are created, so a new window goes where its place is.
void registerWindows(AppContext &c)
{
    using P = WindowRegistry::Placement;
    c.windows.add(QStringLiteral("Tfrm_ayarlar"), P::Hidden,
                  [&c] { return new Tfrm_ayarlar(c.dm, c.session, &c.main); });
    c.windows.add(QStringLiteral("TAboutBox"), P::Hidden,
                  [&c] { return new TAboutBox(c.dm, c.main, &c.main); });
}

} // namespace zozir
