/*
 * Records in the shared state whether the statistics transfer serves an add or an edit, then shows
 * that screen over the opener. The flag is written even when there is no host, or the host does
 * not know the screen; in that case nothing opens.
 */
#include "authoring/statistics_link.h"

#include "ui/screen.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

void openStatisticsTransfer(Screen& opener, bool forAdd) {
    AppContext& ctx = opener.ctx();
    ctx.state->stats_import_for_add = forAdd;
    if (ctx.host && ctx.host->knows(screens::statisticsTransfer))
        ctx.host->showOver(screens::statisticsTransfer, &opener);
}

}  // namespace velloq
