/*
 * Defines the entry's defaulted constructor and destructor out of line.
 */
#include "Exe/timeline/StatusItem.h"

StatusItem::StatusItem() = default;

StatusItem::~StatusItem() = default;
