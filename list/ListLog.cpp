/*
 * Defines the Qt logging category relmap.list, whose name logging rules match.
 */
#include "list/ListLog.h"

Q_LOGGING_CATEGORY(lcList, "relmap.list")
