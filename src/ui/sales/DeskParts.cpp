#include "DeskParts.h"

#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"


namespace zozir {

void makeCurrent(Database &dm, int aboneNo)
{
    try {
        dm.currentSubscriber().select(aboneNo);
    } catch (const DbError &) {
        // The previous subscriber stays current.
    }
}

} // namespace zozir
